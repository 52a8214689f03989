// The owner's "Cloud copy" switch on the backup tab, with the copy's status while it is on, this
// computer's name as the copy shows it, and bringing branches of the copy back to this computer.

import * as React from 'react';
import { toast } from 'sonner';
import {
  branchesToRestore,
  cloudCopyOn,
  machineHere,
  renameThisMachine,
  restoreFromCopy,
  setCloudCopy,
  useCloudCopyStatus,
} from '@/cloud/cloud-copy-service';
import { Button } from '@/components/button';
import { Card, CardContent } from '@/components/card';
import { Checkbox } from '@/components/checkbox';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { switchBranch, type Branch } from '@/data/branch-registry';
import type { CopiedBranch } from '@/cloud/cloud-restore';
import { copyStatusText } from '@/cloud/cloud-sync';
import { MACHINE_NAME_MAX } from '@/data/machine';
import { ProgressBar } from './ProgressBar';

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function CloudCopyCard() {
  const [on, setOn] = React.useState(cloudCopyOn);
  const [changing, setChanging] = React.useState(false);
  const status = useCloudCopyStatus();

  const change = async (next: boolean) => {
    setChanging(true);
    try {
      await setCloudCopy(next);
      setOn(next);
    } catch (error) {
      toast.error(messageOf(error, 'The cloud copy could not be changed'));
    } finally {
      setChanging(false);
    }
  };

  return (
    <Card>
      <CardContent className="grid gap-3">
        <div className="grid gap-1">
          <h3 className="text-sm font-semibold">Cloud copy</h3>
          <p className="text-sm text-muted-foreground">
            Keep a copy of this computer's branches in your account, updated as you work, so the books outlive this
            computer. While it is off, nothing leaves this computer.
          </p>
        </div>
        <div className="flex items-center gap-2">
          <Checkbox id="cloud-copy-switch" checked={on} disabled={changing} onCheckedChange={(value) => void change(value === true)} />
          <Label htmlFor="cloud-copy-switch">Cloud copy</Label>
        </div>
        {on && status ? (
          <p className="text-sm" aria-live="polite" data-testid="cloud-copy-status">
            {copyStatusText(status)}
          </p>
        ) : null}
        <MachineName />
        <RestoreFromCopy />
      </CardContent>
    </Card>
  );
}

/** This computer's name as the copy shows it to the owner's other computers. */
function MachineName() {
  const [name, setName] = React.useState<string | null>(null);
  const [saved, setSaved] = React.useState('');
  React.useEffect(() => {
    let active = true;
    void machineHere().then((m) => {
      if (!active) return;
      setName(m.name);
      setSaved(m.name);
    });
    return () => {
      active = false;
    };
  }, []);
  if (name === null) return null;

  const save = (event: React.FormEvent) => {
    event.preventDefault();
    try {
      const renamed = renameThisMachine(name);
      setName(renamed.name);
      setSaved(renamed.name);
      toast.success('The computer was renamed');
    } catch (error) {
      toast.error(messageOf(error, 'The computer could not be renamed'));
    }
  };

  return (
    <form className="grid gap-1.5" onSubmit={save}>
      <Label htmlFor="cloud-machine-name">Name of this computer</Label>
      <div className="flex flex-wrap items-center gap-2">
        <Input
          id="cloud-machine-name"
          className="max-w-xs"
          value={name}
          maxLength={MACHINE_NAME_MAX}
          onChange={(event) => setName(event.target.value)}
        />
        <Button type="submit" variant="outline" disabled={name.trim() === saved}>
          Save name
        </Button>
      </div>
    </form>
  );
}

type RestoreView =
  | { step: 'idle' }
  | { step: 'listing' }
  | { step: 'listed'; branches: CopiedBranch[] }
  | { step: 'restoring'; branch: CopiedBranch; written: number; total: number }
  | { step: 'restored'; branch: Branch };

/** Lists the account's branches that this computer lacks and brings the chosen one home. */
function RestoreFromCopy() {
  const [view, setView] = React.useState<RestoreView>({ step: 'idle' });

  const list = async () => {
    setView({ step: 'listing' });
    try {
      setView({ step: 'listed', branches: await branchesToRestore() });
    } catch (error) {
      toast.error(messageOf(error, 'The cloud copy could not be read'));
      setView({ step: 'idle' });
    }
  };

  const restore = async (branch: CopiedBranch) => {
    setView({ step: 'restoring', branch, written: 0, total: branch.records });
    try {
      const restored = await restoreFromCopy(branch, (p) => setView({ step: 'restoring', branch, ...p }));
      toast.success(`"${restored.name}" is back on this computer`);
      setView({ step: 'restored', branch: restored });
    } catch (error) {
      toast.error(messageOf(error, 'The branch could not be restored'));
      await list();
    }
  };

  return (
    <section aria-labelledby="cloud-restore-heading" className="grid gap-2 border-t pt-3">
      <h4 id="cloud-restore-heading" className="text-sm font-semibold">
        Restore from the cloud copy
      </h4>
      <p className="text-sm text-muted-foreground">
        Bring a branch of your account's copy back to this computer, every record as the copy holds it. It is then kept
        by this computer.
      </p>
      {view.step === 'idle' || view.step === 'listing' ? (
        <div>
          <Button variant="outline" disabled={view.step === 'listing'} onClick={() => void list()}>
            Show branches in the copy
          </Button>
        </div>
      ) : null}
      {view.step === 'listed' ? (
        view.branches.length === 0 ? (
          <p className="text-sm">Every branch of the copy is on this computer.</p>
        ) : (
          <ul aria-label="Branches in the copy" className="divide-y rounded-lg border">
            {view.branches.map((branch) => (
              <li key={branch.branch} className="flex flex-wrap items-center gap-3 px-3 py-2">
                <div className="min-w-0 flex-1">
                  <p className="font-medium break-words">{branch.name || 'Unnamed branch'}</p>
                  <p className="text-xs text-muted-foreground">
                    Kept on {branch.machineName} · {branch.records.toLocaleString()} {branch.records === 1 ? 'record' : 'records'}
                  </p>
                </div>
                <Button
                  size="sm"
                  disabled={!branch.complete}
                  title={branch.complete ? undefined : 'The first copy of this branch has not been completed'}
                  aria-label={`Restore ${branch.name} here`}
                  onClick={() => void restore(branch)}
                >
                  Restore here
                </Button>
              </li>
            ))}
          </ul>
        )
      ) : null}
      {view.step === 'restoring' ? (
        <ProgressBar
          progress={{
            label: `Restoring ${view.branch.name}: ${view.written.toLocaleString()} of ${view.total.toLocaleString()} records…`,
            fraction: view.total ? view.written / view.total : 1,
          }}
        />
      ) : null}
      {view.step === 'restored' ? (
        <div className="flex flex-wrap items-center gap-2">
          <p className="text-sm">"{view.branch.name}" is back on this computer.</p>
          <Button size="sm" onClick={() => switchBranch(view.branch.id)}>
            Open {view.branch.name}
          </Button>
          <Button size="sm" variant="outline" onClick={() => void list()}>
            Restore another
          </Button>
        </div>
      ) : null}
    </section>
  );
}
