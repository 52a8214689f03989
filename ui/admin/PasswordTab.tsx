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
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  changed: { id: 'admin.password.changed', defaultMessage: 'Password changed' },
  title: { id: 'admin.password.title', defaultMessage: 'Change Password' },
  current: { id: 'admin.password.current', defaultMessage: 'Current Password' },
  next: { id: 'admin.password.new', defaultMessage: 'New Password' },
  hint: { id: 'admin.password.hint', defaultMessage: 'Minimum 6 characters.' },
  confirm: { id: 'admin.password.confirm', defaultMessage: 'Confirm New Password' },
  updating: { id: 'admin.password.updating', defaultMessage: 'Updating…' },
  update: { id: 'admin.password.update', defaultMessage: 'Update Password' },
});

const services = { fetchOwnerAccount, signInOwner, setOwnerPassword };

export function PasswordTab() {
  const { t } = useLanguage();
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
        toast.success(t(m.changed));
        setForm(EMPTY_PASSWORD_CHANGE);
      } else {
        toast.error(outcome.message);
      }
    });
  };

  return (
    <SectionCard title={t(m.title)} icon={<LockIcon aria-hidden className="size-5 text-primary" />}>
      <form className="grid max-w-md gap-4" onSubmit={submit}>
        <FormField id="current-password" label={t(m.current)}>
          <Input id="current-password" type="password" autoComplete="current-password" value={form.current} onChange={set('current')} />
        </FormField>
        <FormField id="new-password" label={t(m.next)} hint={t(m.hint)}>
          <Input
            id="new-password"
            type="password"
            autoComplete="new-password"
            aria-describedby="new-password-hint"
            value={form.next}
            onChange={set('next')}
          />
        </FormField>
        <FormField id="confirm-new-password" label={t(m.confirm)}>
          <Input id="confirm-new-password" type="password" autoComplete="new-password" value={form.confirm} onChange={set('confirm')} />
        </FormField>
        <div>
          <Button type="submit" disabled={busy || !canSubmitPasswordChange(form)}>
            {t(busy ? m.updating : m.update)}
          </Button>
        </div>
      </form>
    </SectionCard>
  );
}
