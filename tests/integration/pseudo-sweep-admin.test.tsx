// @vitest-environment jsdom
// The settings' tabs opened in the pseudo-language (harness in pseudo-sweep-kit.tsx).
import 'fake-indexeddb/auto';
import { beforeAll, describe } from 'vitest';
import { screen } from '@testing-library/react';
import { BackupTab } from '@/admin/BackupTab';
import { BranchesTab } from '@/admin/BranchesTab';
import { CompanyProfileCard } from '@/admin/CompanyProfileCard';
import { JournalScreen } from '@/admin/JournalScreen';
import { LanguageTab } from '@/admin/LanguageTab';
import { PasswordTab } from '@/admin/PasswordTab';
import { PaymentTermsCard } from '@/admin/PaymentTermsCard';
import { StaffTab } from '@/admin/StaffTab';
import { createBranch, createPrimaryBranch, resetRegistryBindingForTests, setCurrentBranchId } from '@/data/branch-registry';
import { freshEnvironment } from '@/data/test-support';
import { accent } from '@/i18n/pseudo';
import { LANGUAGES } from '@/i18n/languages';
import { sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

// The language list names each language in English beside its own name, so an owner finds theirs either way.
const LANGUAGE_NAMES = LANGUAGES.flatMap((language) => [language.label, language.native]);

// A primary branch worked in and a second one with an address and phone, so the list shows its
// badges, the contact line and a Switch button; the first has no address.
const BRANCHES = ['Blue Lagoon', 'Harbour Ponds', '12 Reed Lane', '0100'];

const SCREENS: SweptScreen[] = [
  { name: 'company profile', render: () => <CompanyProfileCard /> },
  {
    name: 'company profile editor',
    render: () => <CompanyProfileCard />,
    before: async (user) => {
      await user.click(await screen.findByRole('button', { name: new RegExp(accent('Edit Profile')) }));
      await screen.findByRole('dialog');
    },
  },
  { name: 'payment terms', render: () => <PaymentTermsCard /> },
  { name: 'password tab', render: () => <PasswordTab /> },
  { name: 'language tab', render: () => <LanguageTab />, records: LANGUAGE_NAMES },
  // Without an owner's session the tab says what it needs; its list and dialogs are run in the window.
  { name: 'staff tab signed out', render: () => <StaffTab /> },
  // Its lines and store names are still written in English by the data code, so the empty journal only.
  { name: 'empty journal', render: () => <JournalScreen /> },
  // With the cloud copy's card above it; the copy is off, so nothing is asked of the service.
  { name: 'local backup tab', render: () => <BackupTab /> },
  {
    // The list stays in the page behind the dialog, so both are looked at.
    name: 'branches tab with the create dialog',
    render: () => <BranchesTab />,
    records: BRANCHES,
    before: async (user) => {
      await user.click(screen.getAllByRole('button', { name: new RegExp(accent('Create New Branch')) })[0]!);
      await screen.findByRole('dialog');
      await screen.findByText('Harbour Ponds');
    },
  },
];

describe('the settings in the pseudo-language', () => {
  usePseudoLanguage();
  beforeAll(async () => {
    freshEnvironment().setItem('fp.activeUserId', 'owner-1');
    resetRegistryBindingForTests();
    const primary = await createPrimaryBranch('Blue Lagoon', '', '', '');
    await createBranch('Harbour Ponds', '12 Reed Lane', '0100', '');
    setCurrentBranchId(primary.id);
  });
  sweepEach(SCREENS);
});
