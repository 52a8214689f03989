import * as React from 'react';
import { Building2Icon, CheckIcon, PlusIcon } from 'lucide-react';
import { toast } from 'sonner';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { Textarea } from '@/components/textarea';
import { createBranch, getCurrentBranchId, listBranches, switchBranch, type Branch } from '@/data/branch-registry';
import { branchCreatedMessage, branchRow, EMPTY_NEW_BRANCH, newBranchRequest, type NewBranchForm } from './branch-list';
import { FormDialog, useBusy } from './FormDialog';
import { FormField, SectionCard } from './SectionCard';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'admin.branches.title', defaultMessage: 'Branch Management' },
  description: { id: 'admin.branches.description', defaultMessage: 'Each branch has its own isolated data.' },
  create: { id: 'admin.branches.create', defaultMessage: 'Create New Branch' },
  none: { id: 'admin.branches.none', defaultMessage: 'No branches yet.' },
  list: { id: 'admin.branches.list', defaultMessage: 'Branches' },
  primary: { id: 'admin.branches.primary', defaultMessage: 'Primary' },
  active: { id: 'admin.branches.active', defaultMessage: 'Active' },
  switchTo: { id: 'admin.branches.switchTo', defaultMessage: 'Switch to {name}' },
  switch: { id: 'admin.branches.switch', defaultMessage: 'Switch' },
  creating: { id: 'admin.branches.creating', defaultMessage: 'Creating…' },
  name: { id: 'admin.branches.name', defaultMessage: 'Branch Company Name *' },
  address: { id: 'admin.branches.address', defaultMessage: 'Branch Address' },
  phone: { id: 'admin.branches.phone', defaultMessage: 'Branch Phone Number' },
  email: { id: 'admin.branches.email', defaultMessage: 'Branch Email Address' },
});

/** The owner's branches as they were when the tab opened (and after each creation). */
export function BranchesTab() {
  const { t } = useLanguage();
  const [branches, setBranches] = React.useState<Branch[] | null>(null);
  const [creating, setCreating] = React.useState(false);
  const currentId = React.useMemo(() => getCurrentBranchId(), []);

  const readBranches = React.useCallback(() => listBranches().then(setBranches), []);
  React.useEffect(() => {
    void readBranches();
  }, [readBranches]);

  return (
    <SectionCard
      title={t(m.title)}
      description={t(m.description)}
      action={
        <Button onClick={() => setCreating(true)}>
          <PlusIcon aria-hidden />
          {t(m.create)}
        </Button>
      }
    >
      {branches === null ? null : branches.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t(m.none)}</p>
      ) : (
        <ul aria-label={t(m.list)} className="divide-y rounded-lg border">
          {branches.map((branch) => (
            <BranchItem key={branch.id} branch={branch} currentId={currentId} />
          ))}
        </ul>
      )}
      <CreateBranchDialog open={creating} onOpenChange={setCreating} onCreated={readBranches} />
    </SectionCard>
  );
}

function BranchItem({ branch, currentId }: { branch: Branch; currentId: number | null }) {
  const { t } = useLanguage();
  const row = branchRow(branch, currentId);
  return (
    <li className="flex items-center gap-3 px-4 py-3" aria-current={row.active ? 'true' : undefined}>
      <Building2Icon aria-hidden className="size-5 shrink-0 text-primary" />
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-medium break-words">{branch.name}</span>
          {row.primary ? <Badge variant="secondary">{t(m.primary)}</Badge> : null}
          {row.active ? (
            <Badge variant="success">
              <CheckIcon aria-hidden />
              {t(m.active)}
            </Badge>
          ) : null}
        </div>
        <p className="text-sm break-words text-muted-foreground">{row.contact}</p>
      </div>
      {row.active ? null : (
        <Button variant="outline" size="sm" onClick={() => switchBranch(branch.id)} aria-label={t(m.switchTo, { name: branch.name })}>
          {t(m.switch)}
        </Button>
      )}
    </li>
  );
}

interface CreateBranchDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onCreated: () => void;
}

function CreateBranchDialog({ open, onOpenChange, onCreated }: CreateBranchDialogProps) {
  const { t } = useLanguage();
  const [form, setForm] = React.useState<NewBranchForm>(EMPTY_NEW_BRANCH);
  const [busy, run] = useBusy();
  const set = (field: keyof NewBranchForm) => (event: React.ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) =>
    setForm((previous) => ({ ...previous, [field]: event.target.value }));

  const close = () => {
    setForm(EMPTY_NEW_BRANCH);
    onOpenChange(false);
  };

  const submit = () => {
    const request = newBranchRequest(form);
    if (!request.ok) {
      toast.error(request.message);
      return;
    }
    void run(async () => {
      try {
        const { name, address, phone, email } = request.branch;
        const created = await createBranch(name, address, phone, email);
        toast.success(branchCreatedMessage(created.name));
        close();
        onCreated();
      } catch (err) {
        // The dialog stays open with what was typed; the registry's own error goes to the console.
        console.error(err);
      }
    });
  };

  return (
    <FormDialog
      open={open}
      onClose={close}
      title={t(m.create)}
      submitText={t(m.create)}
      busyText={t(m.creating)}
      busy={busy}
      onSubmit={submit}
    >
      <FormField id="branch-name" label={t(m.name)}>
        <Input id="branch-name" value={form.name} onChange={set('name')} autoComplete="organization" />
      </FormField>
      <FormField id="branch-address" label={t(m.address)}>
        <Textarea id="branch-address" rows={2} value={form.address} onChange={set('address')} />
      </FormField>
      <FormField id="branch-phone" label={t(m.phone)}>
        <Input id="branch-phone" type="tel" value={form.phone} onChange={set('phone')} />
      </FormField>
      <FormField id="branch-email" label={t(m.email)}>
        <Input id="branch-email" type="email" value={form.email} onChange={set('email')} />
      </FormField>
    </FormDialog>
  );
}
