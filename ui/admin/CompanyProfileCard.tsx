import * as React from 'react';
import { toast } from 'sonner';
import { fetchOwnerAccount, updateOwnerProfile, type OwnerAccount } from '@/accounts/owner';
import { Input } from '@/components/input';
import { Textarea } from '@/components/textarea';
import { writeSetting } from '@/data/commands';
import { useLiveValue } from '@/data/live';
import { firstRecord } from '@/data/queries';
import type { Setting } from '@/data/records';
import { isBlank, NO_PROFILE, PROFILE_FIELDS, PROFILE_LABELS, saveCompanyProfile, shownProfile, type ProfileValues } from './company-profile';
import { FormDialog, useBusy } from './FormDialog';
import { FormField, SectionCard } from './SectionCard';
import { WriteButton } from '@/components/write-gate';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'admin.profile.title', defaultMessage: 'Company Profile' },
  description: { id: 'admin.profile.description', defaultMessage: 'Details captured at signup. Email cannot be changed.' },
  edit: { id: 'admin.profile.edit', defaultMessage: 'Edit Profile' },
  updated: { id: 'admin.profile.updated', defaultMessage: 'Profile updated' },
  editTitle: { id: 'admin.profile.editTitle', defaultMessage: 'Edit Company Profile' },
  saveChanges: { id: 'admin.profile.saveChanges', defaultMessage: 'Save Changes' },
  saving: { id: 'admin.profile.saving', defaultMessage: 'Saving…' },
  emailReadOnly: { id: 'admin.profile.emailReadOnly', defaultMessage: 'Email (read-only)' },
});

/**
 * The company profile of the owner account. It asks the account service when it opens and again
 * once the branch's Setting record is first found, whose copy fills a missing name, phone or address.
 */
export function CompanyProfileCard() {
  const { t } = useLanguage();
  // null once read and absent; undefined while loading.
  const setting = useLiveValue(async () => (await firstRecord('settings')) ?? null, []);
  const settingNow = React.useRef<Setting | null | undefined>(setting);
  settingNow.current = setting;
  const [account, setAccount] = React.useState<OwnerAccount | null>(null);
  const [shown, setShown] = React.useState<ProfileValues>(NO_PROFILE);
  const [editing, setEditing] = React.useState(false);
  const settingFound = setting !== undefined && setting !== null;

  React.useEffect(() => {
    let current = true;
    void fetchOwnerAccount().then((fetched) => {
      if (!current) return;
      setAccount(fetched);
      setShown(shownProfile(fetched, settingNow.current));
    });
    return () => {
      current = false;
    };
  }, [settingFound]);

  return (
    <SectionCard
      title={t(m.title)}
      description={t(m.description)}
      action={<WriteButton onClick={() => setEditing(true)}>{t(m.edit)}</WriteButton>}
    >
      <dl className="grid gap-x-8 gap-y-4 sm:grid-cols-2">
        {PROFILE_FIELDS.map((key) => (
          <div key={key} className="min-w-0">
            <dt className="text-xs font-medium tracking-wide text-muted-foreground uppercase">{t(PROFILE_LABELS[key])}</dt>
            <dd className="mt-1 text-sm break-words whitespace-pre-line">
              {isBlank(shown[key]) ? <span className="text-muted-foreground">—</span> : shown[key]}
            </dd>
          </div>
        ))}
      </dl>
      {editing ? (
        <EditProfileDialog
          initial={shown}
          accountEmail={account?.email ?? ''}
          onSaved={setShown}
          onClose={() => setEditing(false)}
        />
      ) : null}
    </SectionCard>
  );
}

interface EditProfileDialogProps {
  initial: ProfileValues;
  accountEmail: string;
  onSaved: (shown: ProfileValues) => void;
  onClose: () => void;
}

const services = { updateOwnerProfile, writeSetting };

/** Mounted only while open, so every opening starts from the values shown. */
function EditProfileDialog({ initial, accountEmail, onSaved, onClose }: EditProfileDialogProps) {
  const { t } = useLanguage();
  const [form, setForm] = React.useState<ProfileValues>(initial);
  const [busy, run] = useBusy();
  const set = (field: keyof ProfileValues) => (event: React.ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) =>
    setForm((previous) => ({ ...previous, [field]: event.target.value }));

  const submit = () =>
    void run(async () => {
      const outcome = await saveCompanyProfile(form, accountEmail, services);
      if (outcome.shown) onSaved(outcome.shown);
      if (outcome.error) {
        toast.error(outcome.error);
        return;
      }
      toast.success(t(m.updated));
      onClose();
    });

  const text = (field: keyof ProfileValues, autoComplete?: string) => (
    <FormField id={`profile-${field}`} label={t(PROFILE_LABELS[field])}>
      <Input id={`profile-${field}`} value={form[field]} onChange={set(field)} autoComplete={autoComplete} />
    </FormField>
  );

  return (
    <FormDialog
      open
      onClose={onClose}
      title={t(m.editTitle)}
      submitText={t(m.saveChanges)}
      busyText={t(m.saving)}
      busy={busy}
      onSubmit={submit}
      className="max-h-[90vh] overflow-y-auto"
    >
      {text('representative_name', 'name')}
      {text('company_name', 'organization')}
      <FormField id="profile-email" label={t(m.emailReadOnly)}>
        <Input id="profile-email" type="email" value={form.email} disabled readOnly />
      </FormField>
      {text('contact_phone', 'tel')}
      {text('country', 'country-name')}
      {text('role', 'organization-title')}
      {text('annual_gross_revenue')}
      <FormField id="profile-address" label={t(PROFILE_LABELS.address)}>
        <Textarea id="profile-address" rows={2} value={form.address} onChange={set('address')} autoComplete="street-address" />
      </FormField>
    </FormDialog>
  );
}
