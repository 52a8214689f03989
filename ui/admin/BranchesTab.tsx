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

/** The owner's branches as they were when the tab opened (and after each creation). */
export function BranchesTab() {
  const [branches, setBranches] = React.useState<Branch[] | null>(null);
  const [creating, setCreating] = React.useState(false);
  const currentId = React.useMemo(() => getCurrentBranchId(), []);

  const readBranches = React.useCallback(() => listBranches().then(setBranches), []);
  React.useEffect(() => {
    void readBranches();
  }, [readBranches]);

  return (
    <SectionCard
      title="Branch Management"
      description="Each branch has its own isolated data."
      action={
        <Button onClick={() => setCreating(true)}>
          <PlusIcon aria-hidden />
          Create New Branch
        </Button>
      }
    >
      {branches === null ? null : branches.length === 0 ? (
        <p className="text-sm text-muted-foreground">No branches yet.</p>
      ) : (
        <ul aria-label="Branches" className="divide-y rounded-lg border">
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
  const row = branchRow(branch, currentId);
  return (
    <li className="flex items-center gap-3 px-4 py-3" aria-current={row.active ? 'true' : undefined}>
      <Building2Icon aria-hidden className="size-5 shrink-0 text-primary" />
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-medium break-words">{branch.name}</span>
          {row.primary ? <Badge variant="secondary">Primary</Badge> : null}
          {row.active ? (
            <Badge variant="success">
              <CheckIcon aria-hidden />
              Active
            </Badge>
          ) : null}
        </div>
        <p className="text-sm break-words text-muted-foreground">{row.contact}</p>
      </div>
      {row.active ? null : (
        <Button variant="outline" size="sm" onClick={() => switchBranch(branch.id)} aria-label={`Switch to ${branch.name}`}>
          Switch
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
      title="Create New Branch"
      submitText="Create New Branch"
      busyText="Creating…"
      busy={busy}
      onSubmit={submit}
    >
      <FormField id="branch-name" label="Branch Company Name *">
        <Input id="branch-name" value={form.name} onChange={set('name')} autoComplete="organization" />
      </FormField>
      <FormField id="branch-address" label="Branch Address">
        <Textarea id="branch-address" rows={2} value={form.address} onChange={set('address')} />
      </FormField>
      <FormField id="branch-phone" label="Branch Phone Number">
        <Input id="branch-phone" type="tel" value={form.phone} onChange={set('phone')} />
      </FormField>
      <FormField id="branch-email" label="Branch Email Address">
        <Input id="branch-email" type="email" value={form.email} onChange={set('email')} />
      </FormField>
    </FormDialog>
  );
}
