import * as React from 'react';
import { KeyRoundIcon, UserPlusIcon } from 'lucide-react';
import { toast } from 'sonner';
import { fetchOwnerAccount } from '@/accounts/owner';
import { createStaff, listStaff, setStaffPassword, type StaffAccount } from '@/accounts/staff';
import { Button } from '@/components/button';
import { Card, CardContent } from '@/components/card';
import { Input } from '@/components/input';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { listBranches, type Branch } from '@/data/branch-registry';
import { failureText } from './failure-text';
import { FormDialog, useBusy } from './FormDialog';
import { FormField, SectionCard } from './SectionCard';
import {
  branchChoiceHint,
  branchOptionLabel,
  EMPTY_STAFF_FORM,
  freeBranches,
  resetPasswordTitle,
  staffRequest,
  withoutWhitespace,
  type StaffForm,
} from './staff-rules';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  signInFirst: { id: 'admin.staff.signInFirst', defaultMessage: 'Sign in as the business owner to manage branch staff accounts.' },
  title: { id: 'admin.staff.title', defaultMessage: 'Branch Staff Accounts' },
  description: {
    id: 'admin.staff.description',
    defaultMessage: 'Staff sign in with a username + password and only see data for their assigned branch.',
  },
  add: { id: 'admin.staff.add', defaultMessage: 'Add Staff' },
  none: { id: 'admin.staff.none', defaultMessage: 'No staff accounts yet.' },
  list: { id: 'admin.staff.list', defaultMessage: 'Staff accounts' },
  branch: { id: 'admin.staff.branch', defaultMessage: 'Branch: {name}' },
  resetOf: { id: 'admin.staff.resetOf', defaultMessage: 'Reset password of {username}' },
  reset: { id: 'admin.staff.reset', defaultMessage: 'Reset password' },
  created: { id: 'admin.staff.created', defaultMessage: 'Staff account created' },
  createFailed: { id: 'admin.staff.createFailed', defaultMessage: 'Failed to create staff' },
  addTitle: { id: 'admin.staff.addTitle', defaultMessage: 'Add Branch Staff' },
  create: { id: 'admin.staff.create', defaultMessage: 'Create Staff' },
  creating: { id: 'admin.staff.creating', defaultMessage: 'Creating…' },
  username: { id: 'admin.staff.username', defaultMessage: 'Username' },
  usernameHint: { id: 'admin.staff.usernameHint', defaultMessage: 'Use letters, numbers, or symbols only — no spaces.' },
  usernameExample: { id: 'admin.staff.usernameExample', defaultMessage: 'e.g. OhioBranchManager' },
  password: { id: 'admin.staff.password', defaultMessage: 'Password' },
  assign: { id: 'admin.staff.assign', defaultMessage: 'Assign to Branch' },
  choose: { id: 'admin.staff.choose', defaultMessage: 'Choose a branch' },
  wasReset: { id: 'admin.staff.wasReset', defaultMessage: 'Password reset' },
  failed: { id: 'admin.staff.failed', defaultMessage: 'Failed' },
  update: { id: 'admin.staff.update', defaultMessage: 'Update' },
  updating: { id: 'admin.staff.updating', defaultMessage: 'Updating…' },
  newPassword: { id: 'admin.staff.newPassword', defaultMessage: 'New Password' },
});

/** The owner's branch staff accounts; the owner's id comes from the account service each time the tab opens. */
export function StaffTab() {
  const { t } = useLanguage();
  const [ownerId, setOwnerId] = React.useState<string | null>(null);
  const [branches, setBranches] = React.useState<Branch[]>([]);
  const [staff, setStaff] = React.useState<StaffAccount[] | null>(null);
  const [adding, setAdding] = React.useState(false);
  const [resetting, setResetting] = React.useState<StaffAccount | null>(null);

  React.useEffect(() => {
    let open = true;
    void listBranches().then((list) => open && setBranches(list));
    void fetchOwnerAccount().then((account) => open && account && setOwnerId(account.id));
    return () => {
      open = false;
    };
  }, []);

  const readStaff = React.useCallback(async () => {
    if (ownerId !== null) setStaff(await listStaff(ownerId));
  }, [ownerId]);
  React.useEffect(() => {
    void readStaff();
  }, [readStaff]);

  if (ownerId === null) {
    return (
      <Card>
        <CardContent>
          <p className="text-sm text-muted-foreground">{t(m.signInFirst)}</p>
        </CardContent>
      </Card>
    );
  }

  return (
    <SectionCard
      title={t(m.title)}
      description={t(m.description)}
      action={
        <Button size="sm" onClick={() => setAdding(true)}>
          <UserPlusIcon aria-hidden />
          {t(m.add)}
        </Button>
      }
    >
      {staff === null ? null : staff.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t(m.none)}</p>
      ) : (
        <ul aria-label={t(m.list)} className="divide-y rounded-lg border">
          {staff.map((account) => (
            <li key={account.id} className="flex items-center gap-3 px-4 py-3">
              <div className="min-w-0 flex-1">
                <p className="font-semibold break-words">{account.username}</p>
                <p className="text-sm break-words text-muted-foreground">{t(m.branch, { name: account.branchName })}</p>
              </div>
              <Button variant="ghost" size="sm" onClick={() => setResetting(account)} aria-label={t(m.resetOf, { username: account.username })}>
                <KeyRoundIcon aria-hidden />
                {t(m.reset)}
              </Button>
            </li>
          ))}
        </ul>
      )}
      <AddStaffDialog
        open={adding}
        onOpenChange={setAdding}
        ownerId={ownerId}
        branches={branches}
        free={freeBranches(branches, staff ?? [])}
        onCreated={readStaff}
      />
      <ResetPasswordDialog account={resetting} onClose={() => setResetting(null)} />
    </SectionCard>
  );
}

interface AddStaffDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  ownerId: string;
  branches: Branch[];
  free: Branch[];
  onCreated: () => void;
}

function AddStaffDialog({ open, onOpenChange, ownerId, branches, free, onCreated }: AddStaffDialogProps) {
  const { t } = useLanguage();
  const [form, setForm] = React.useState<StaffForm>(EMPTY_STAFF_FORM);
  const [busy, run] = useBusy();
  const hint = branchChoiceHint(branches.length, free.length);

  const close = () => {
    setForm(EMPTY_STAFF_FORM);
    onOpenChange(false);
  };

  const submit = () => {
    const outcome = staffRequest(form, branches);
    if (!outcome.ok) {
      toast.error(outcome.message);
      return;
    }
    const { username, password, branchId, branchName } = outcome.request;
    void run(async () => {
      try {
        await createStaff(ownerId, username, password, branchId, branchName);
        toast.success(t(m.created));
        close();
        onCreated();
      } catch (err) {
        toast.error(failureText(err, t(m.createFailed)));
      }
    });
  };

  return (
    <FormDialog
      open={open}
      onClose={close}
      title={t(m.addTitle)}
      submitText={t(m.create)}
      busyText={t(m.creating)}
      busy={busy}
      onSubmit={submit}
    >
      <FormField id="staff-username" label={t(m.username)} hint={t(m.usernameHint)}>
        <Input
          id="staff-username"
          autoComplete="username"
          placeholder={t(m.usernameExample)}
          aria-describedby="staff-username-hint"
          value={form.username}
          onChange={(event) => setForm((f) => ({ ...f, username: withoutWhitespace(event.target.value) }))}
        />
      </FormField>
      <FormField id="staff-password" label={t(m.password)}>
        <Input
          id="staff-password"
          type="password"
          autoComplete="new-password"
          value={form.password}
          onChange={(event) => setForm((f) => ({ ...f, password: event.target.value }))}
        />
      </FormField>
      <FormField id="staff-branch" label={t(m.assign)} hint={hint}>
        <Select value={form.branchId} onValueChange={(branchId) => setForm((f) => ({ ...f, branchId }))} disabled={free.length === 0}>
          <SelectTrigger id="staff-branch" aria-describedby={hint ? 'staff-branch-hint' : undefined}>
            <SelectValue placeholder={t(m.choose)} />
          </SelectTrigger>
          <SelectContent>
            {free.map((branch) => (
              <SelectItem key={branch.id} value={String(branch.id)}>
                {branchOptionLabel(branch)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </FormField>
    </FormDialog>
  );
}

function ResetPasswordDialog({ account, onClose }: { account: StaffAccount | null; onClose: () => void }) {
  const { t } = useLanguage();
  const [password, setPassword] = React.useState('');
  const [busy, run] = useBusy();

  const close = () => {
    setPassword('');
    onClose();
  };

  const submit = () => {
    if (!account) return;
    void run(async () => {
      try {
        await setStaffPassword(account.id, password);
        toast.success(t(m.wasReset));
        close();
      } catch (err) {
        toast.error(failureText(err, t(m.failed)));
      }
    });
  };

  return (
    <FormDialog
      open={account !== null}
      onClose={close}
      title={account ? resetPasswordTitle(account.username) : null}
      submitText={t(m.update)}
      busyText={t(m.updating)}
      busy={busy}
      submitDisabled={password === ''}
      onSubmit={submit}
    >
      <FormField id="staff-new-password" label={t(m.newPassword)}>
        <Input
          id="staff-new-password"
          type="password"
          autoComplete="new-password"
          value={password}
          onChange={(event) => setPassword(event.target.value)}
        />
      </FormField>
    </FormDialog>
  );
}
