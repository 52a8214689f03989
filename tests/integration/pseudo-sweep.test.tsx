// @vitest-environment jsdom
// The frame, the component kit and the sign-in screens opened in the pseudo-language (harness in
// pseudo-sweep-kit.tsx; each area keeps its own sweep file beside this one). To sweep another
// screen, add an entry to SCREENS: its name, what to render (with the records it needs) and, when
// the screen has several states, what to do before looking.
import * as React from 'react';
import { describe, expect, it } from 'vitest';
import { render } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { NotFoundPage } from '@/frame/NotFoundPage';
import { AppSidebar } from '@/frame/AppSidebar';
import { LoadingPlaceholder } from '@/frame/LoadingPlaceholder';
import { SidebarProvider } from '@/components/sidebar';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { RecordDialog, useRecordForm } from '@/components/record-dialog';
import { RowActions } from '@/components/register-table';
import { EmptyState } from '@/components/pending-screen';
import { TextField } from '@/components/form-fields';
import { emptyProblem, notAboveZeroProblem } from '@/components/decimal-entry';
import { writeFailureReason } from '@/components/write-failure';
import { AuthCard } from '@/accounts/sign-in/AuthCard';
import { ResetPasswordCard, type ResetStep } from '@/accounts/sign-in/ResetPasswordCard';
import { VerifyEmailPanel } from '@/accounts/sign-in/VerifyEmailPanel';
import { UnansweredNotice } from '@/accounts/sign-in/UnansweredNotice';
import { COUNTRIES, REVENUE_RANGES, ROLES } from '@/accounts/sign-in/choices';
import { EMPTY_SIGN_UP, newPasswordRefusal, signUpRefusal } from '@/accounts/sign-in/form-rules';
import { EMPTY_CODE, resendStatus } from '@/accounts/sign-in/code-cells';
import { englishLeftovers, sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

const noop = () => {};
const ownerEmail = 'owner@example.com';

function authCard(tab: 'sign-in' | 'sign-up', kind: 'owner' | 'staff') {
  return (
    <AuthCard
      busy={false}
      tab={tab}
      onTabChange={noop}
      kind={kind}
      onKindChange={noop}
      owner={{ email: ownerEmail, password: '', shown: false }}
      onOwnerChange={noop}
      staff={{ username: '', password: '', shown: false }}
      onStaffChange={noop}
      signUp={{ ...EMPTY_SIGN_UP, password: 'secret1', confirmPassword: 'secret2' }}
      onSignUpChange={noop}
      signUpShown={{ password: false, confirm: false }}
      onToggleSignUpShown={noop}
      onOwnerSignIn={noop}
      onStaffSignIn={noop}
      onForgotPassword={noop}
      onCreateAccount={noop}
      notice={<UnansweredNotice retrying={false} onRetry={noop} />}
    />
  );
}

function resetCard(step: ResetStep) {
  return (
    <ResetPasswordCard
      step={step}
      busy={false}
      form={{ email: ownerEmail, code: '', password: '', confirmPassword: '', shown: false }}
      onChange={noop}
      onSendCode={noop}
      onVerifyCode={noop}
      onUpdatePassword={noop}
      onBack={noop}
    />
  );
}

function RecordDialogOpen() {
  const dialog = useRecordForm(() => ({ name: '' }));
  React.useEffect(() => dialog.openNew(), []); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <RecordDialog dialog={dialog} title="Tilapia" saveLabel="Tilapia" canSave onSave={async () => {}} successText="">
      <TextField label="Tilapia" type="number" value="" onValueChange={noop} />
      <RowActions onEdit={noop} onDelete={noop} onHistory={noop} />
      <EmptyState />
      <p>{[emptyProblem('Tilapia'), notAboveZeroProblem('Tilapia'), writeFailureReason({ name: 'QuotaExceededError' })].join(' ')}</p>
      <p>{[signUpRefusal(EMPTY_SIGN_UP), newPasswordRefusal('a', 'b'), resendStatus(9), resendStatus(0)].join(' ')}</p>
    </RecordDialog>
  );
}

const SCREENS: SweptScreen[] = [
  { name: '404 page', render: () => <MemoryRouter><NotFoundPage /></MemoryRouter> },
  { name: 'loading placeholder', render: () => <LoadingPlaceholder /> },
  {
    name: 'sidebar',
    render: () => (
      <MemoryRouter initialEntries={['/register/items']}>
        <SidebarProvider>
          <AppSidebar isStaff={false} />
        </SidebarProvider>
      </MemoryRouter>
    ),
    records: ['Pondwise'],
  },
  { name: 'sign-in, owner', render: () => authCard('sign-in', 'owner'), records: ['Pondwise', ownerEmail] },
  { name: 'sign-in, staff', render: () => authCard('sign-in', 'staff'), records: ['Pondwise'] },
  {
    name: 'sign-up',
    render: () => authCard('sign-up', 'owner'),
    // The pick lists' entries are stored in the company profile as these English texts; they
    // still show in English until each gets a display text of its own.
    records: ['Pondwise', ...ROLES, ...REVENUE_RANGES, ...COUNTRIES],
  },
  { name: 'reset password, email', render: () => resetCard('forgot-email'), records: ['Pondwise', ownerEmail] },
  { name: 'reset password, code', render: () => resetCard('forgot-code'), records: ['Pondwise', ownerEmail] },
  { name: 'reset password, new password', render: () => resetCard('forgot-reset'), records: ['Pondwise', ownerEmail] },
  {
    name: 'verify email',
    render: () => (
      <VerifyEmailPanel
        email={ownerEmail}
        busy={false}
        cells={EMPTY_CODE}
        onCellsChange={noop}
        focusFirstKey={0}
        onVerify={noop}
        onResend={async () => false}
        onUseDifferentEmail={noop}
      />
    ),
    records: ['Pondwise', ownerEmail],
  },
  {
    name: 'delete question',
    render: () => <ConfirmDelete question="Tilapia?" onConfirm={async () => {}} successText="" onClose={noop} />,
    records: ['Tilapia'],
  },
  { name: 'record dialog with the kit inside', render: () => <RecordDialogOpen />, records: ['Tilapia'] },
];

describe('the pseudo-language sweep', () => {
  usePseudoLanguage();
  sweepEach(SCREENS);

  it('catches a text that skipped the catalogues', () => {
    render(<p>Nothing to show here yet.</p>);
    expect(englishLeftovers([])).toEqual(['Nothing to show here yet.']);
  });
});
