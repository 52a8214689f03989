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

/** The owner's branch staff accounts; the owner's id comes from the account service each time the tab opens. */
export function StaffTab() {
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
          <p className="text-sm text-muted-foreground">Sign in as the business owner to manage branch staff accounts.</p>
        </CardContent>
      </Card>
    );
  }

  return (
    <SectionCard
      title="Branch Staff Accounts"
      description="Staff sign in with a username + password and only see data for their assigned branch."
      action={
        <Button size="sm" onClick={() => setAdding(true)}>
          <UserPlusIcon aria-hidden />
          Add Staff
        </Button>
      }
    >
      {staff === null ? null : staff.length === 0 ? (
        <p className="text-sm text-muted-foreground">No staff accounts yet.</p>
      ) : (
        <ul aria-label="Staff accounts" className="divide-y rounded-lg border">
          {staff.map((account) => (
            <li key={account.id} className="flex items-center gap-3 px-4 py-3">
              <div className="min-w-0 flex-1">
                <p className="font-semibold break-words">{account.username}</p>
                <p className="text-sm break-words text-muted-foreground">Branch: {account.branchName}</p>
              </div>
              <Button variant="ghost" size="sm" onClick={() => setResetting(account)} aria-label={`Reset password of ${account.username}`}>
                <KeyRoundIcon aria-hidden />
                Reset password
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
        toast.success('Staff account created');
        close();
        onCreated();
      } catch (err) {
        toast.error(failureText(err, 'Failed to create staff'));
      }
    });
  };

  return (
    <FormDialog
      open={open}
      onClose={close}
      title="Add Branch Staff"
      submitText="Create Staff"
      busyText="Creating…"
      busy={busy}
      onSubmit={submit}
    >
      <FormField id="staff-username" label="Username" hint="Use letters, numbers, or symbols only — no spaces.">
        <Input
          id="staff-username"
          autoComplete="username"
          placeholder="e.g. OhioBranchManager"
          aria-describedby="staff-username-hint"
          value={form.username}
          onChange={(event) => setForm((f) => ({ ...f, username: withoutWhitespace(event.target.value) }))}
        />
      </FormField>
      <FormField id="staff-password" label="Password">
        <Input
          id="staff-password"
          type="password"
          autoComplete="new-password"
          value={form.password}
          onChange={(event) => setForm((f) => ({ ...f, password: event.target.value }))}
        />
      </FormField>
      <FormField id="staff-branch" label="Assign to Branch" hint={hint}>
        <Select value={form.branchId} onValueChange={(branchId) => setForm((f) => ({ ...f, branchId }))} disabled={free.length === 0}>
          <SelectTrigger id="staff-branch" aria-describedby={hint ? 'staff-branch-hint' : undefined}>
            <SelectValue placeholder="Choose a branch" />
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
        toast.success('Password reset');
        close();
      } catch (err) {
        toast.error(failureText(err, 'Failed'));
      }
    });
  };

  return (
    <FormDialog
      open={account !== null}
      onClose={close}
      title={account ? resetPasswordTitle(account.username) : null}
      submitText="Update"
      busyText="Updating…"
      busy={busy}
      submitDisabled={password === ''}
      onSubmit={submit}
    >
      <FormField id="staff-new-password" label="New Password">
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
