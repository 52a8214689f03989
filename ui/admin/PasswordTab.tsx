import * as React from 'react';
import { LockIcon } from 'lucide-react';
import { toast } from 'sonner';
import { fetchOwnerAccount, setOwnerPassword, signInOwner } from '@/accounts/owner';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import {
  canSubmitPasswordChange,
  changeOwnerPassword,
  EMPTY_PASSWORD_CHANGE,
  passwordChangeRefusal,
  type PasswordChangeForm,
} from './password-change';
import { useBusy } from './FormDialog';
import { FormField, SectionCard } from './SectionCard';

const services = { fetchOwnerAccount, signInOwner, setOwnerPassword };

export function PasswordTab() {
  const [form, setForm] = React.useState<PasswordChangeForm>(EMPTY_PASSWORD_CHANGE);
  const [busy, run] = useBusy();
  const set = (field: keyof PasswordChangeForm) => (event: React.ChangeEvent<HTMLInputElement>) =>
    setForm((previous) => ({ ...previous, [field]: event.target.value }));

  const submit = async (event: React.FormEvent) => {
    event.preventDefault();
    if (busy || !canSubmitPasswordChange(form)) return;
    const refusal = passwordChangeRefusal(form);
    if (refusal) {
      toast.error(refusal);
      return;
    }
    await run(async () => {
      const outcome = await changeOwnerPassword(form, services);
      if (outcome.ok) {
        toast.success('Password changed');
        setForm(EMPTY_PASSWORD_CHANGE);
      } else {
        toast.error(outcome.message);
      }
    });
  };

  return (
    <SectionCard title="Change Password" icon={<LockIcon aria-hidden className="size-5 text-primary" />}>
      <form className="grid max-w-md gap-4" onSubmit={submit}>
        <FormField id="current-password" label="Current Password">
          <Input id="current-password" type="password" autoComplete="current-password" value={form.current} onChange={set('current')} />
        </FormField>
        <FormField id="new-password" label="New Password" hint="Minimum 6 characters.">
          <Input
            id="new-password"
            type="password"
            autoComplete="new-password"
            aria-describedby="new-password-hint"
            value={form.next}
            onChange={set('next')}
          />
        </FormField>
        <FormField id="confirm-new-password" label="Confirm New Password">
          <Input id="confirm-new-password" type="password" autoComplete="new-password" value={form.confirm} onChange={set('confirm')} />
        </FormField>
        <div>
          <Button type="submit" disabled={busy || !canSubmitPasswordChange(form)}>
            {busy ? 'Updating…' : 'Update Password'}
          </Button>
        </div>
      </form>
    </SectionCard>
  );
}
