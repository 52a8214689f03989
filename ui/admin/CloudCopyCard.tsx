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
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  changeFailed: { id: 'admin.cloud.changeFailed', defaultMessage: 'The cloud copy could not be changed' },
  title: { id: 'admin.cloud.title', defaultMessage: 'Cloud copy' },
  description: {
    id: 'admin.cloud.description',
    defaultMessage:
      "Keep a copy of this computer's branches in your account, updated as you work, so the books outlive this computer. While it is off, nothing leaves this computer.",
  },
  renamed: { id: 'admin.cloud.renamed', defaultMessage: 'The computer was renamed' },
  renameFailed: { id: 'admin.cloud.renameFailed', defaultMessage: 'The computer could not be renamed' },
  machineName: { id: 'admin.cloud.machineName', defaultMessage: 'Name of this computer' },
  saveName: { id: 'admin.cloud.saveName', defaultMessage: 'Save name' },
  readFailed: { id: 'admin.cloud.readFailed', defaultMessage: 'The cloud copy could not be read' },
  back: { id: 'admin.cloud.back', defaultMessage: '"{name}" is back on this computer' },
  backSentence: { id: 'admin.cloud.backSentence', defaultMessage: '"{name}" is back on this computer.' },
  restoreFailed: { id: 'admin.cloud.restoreFailed', defaultMessage: 'The branch could not be restored' },
  restoreTitle: { id: 'admin.cloud.restoreTitle', defaultMessage: 'Restore from the cloud copy' },
  restoreText: {
    id: 'admin.cloud.restoreText',
    defaultMessage:
      "Bring a branch of your account's copy back to this computer, every record as the copy holds it. It is then kept by this computer.",
  },
  show: { id: 'admin.cloud.show', defaultMessage: 'Show branches in the copy' },
  allHere: { id: 'admin.cloud.allHere', defaultMessage: 'Every branch of the copy is on this computer.' },
  list: { id: 'admin.cloud.list', defaultMessage: 'Branches in the copy' },
  unnamed: { id: 'admin.cloud.unnamed', defaultMessage: 'Unnamed branch' },
  keptOn: {
    id: 'admin.cloud.keptOn',
    defaultMessage: 'Kept on {machine} · {records, plural, one {# record} other {# records}}',
  },
  incomplete: { id: 'admin.cloud.incomplete', defaultMessage: 'The first copy of this branch has not been completed' },
  restoreNamed: { id: 'admin.cloud.restoreNamed', defaultMessage: 'Restore {name} here' },
  restoreHere: { id: 'admin.cloud.restoreHere', defaultMessage: 'Restore here' },
  restoring: { id: 'admin.cloud.restoring', defaultMessage: 'Restoring {name}: {written, number} of {total, number} records…' },
  open: { id: 'admin.cloud.open', defaultMessage: 'Open {name}' },
  another: { id: 'admin.cloud.another', defaultMessage: 'Restore another' },
});

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function CloudCopyCard() {
  const { t } = useLanguage();
  const [on, setOn] = React.useState(cloudCopyOn);
  const [changing, setChanging] = React.useState(false);
  const status = useCloudCopyStatus();

  const change = async (next: boolean) => {
    setChanging(true);
    try {
      await setCloudCopy(next);
      setOn(next);
    } catch (error) {
      toast.error(messageOf(error, t(m.changeFailed)));
    } finally {
      setChanging(false);
    }
  };

  return (
    <Card>
      <CardContent className="grid gap-3">
        <div className="grid gap-1">
          <h3 className="text-sm font-semibold">{t(m.title)}</h3>
          <p className="text-sm text-muted-foreground">{t(m.description)}</p>
        </div>
        <div className="flex items-center gap-2">
          <Checkbox id="cloud-copy-switch" checked={on} disabled={changing} onCheckedChange={(value) => void change(value === true)} />
          <Label htmlFor="cloud-copy-switch">{t(m.title)}</Label>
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
  const { t } = useLanguage();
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
      toast.success(t(m.renamed));
    } catch (error) {
      toast.error(messageOf(error, t(m.renameFailed)));
    }
  };

  return (
    <form className="grid gap-1.5" onSubmit={save}>
      <Label htmlFor="cloud-machine-name">{t(m.machineName)}</Label>
      <div className="flex flex-wrap items-center gap-2">
        <Input
          id="cloud-machine-name"
          className="max-w-xs"
          value={name}
          maxLength={MACHINE_NAME_MAX}
          onChange={(event) => setName(event.target.value)}
        />
        <Button type="submit" variant="outline" disabled={name.trim() === saved}>
          {t(m.saveName)}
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
  const { t } = useLanguage();
  const [view, setView] = React.useState<RestoreView>({ step: 'idle' });

  const list = async () => {
    setView({ step: 'listing' });
    try {
      setView({ step: 'listed', branches: await branchesToRestore() });
    } catch (error) {
      toast.error(messageOf(error, t(m.readFailed)));
      setView({ step: 'idle' });
    }
  };

  const restore = async (branch: CopiedBranch) => {
    setView({ step: 'restoring', branch, written: 0, total: branch.records });
    try {
      const restored = await restoreFromCopy(branch, (p) => setView({ step: 'restoring', branch, ...p }));
      toast.success(t(m.back, { name: restored.name }));
      setView({ step: 'restored', branch: restored });
    } catch (error) {
      toast.error(messageOf(error, t(m.restoreFailed)));
      await list();
    }
  };

  return (
    <section aria-labelledby="cloud-restore-heading" className="grid gap-2 border-t pt-3">
      <h4 id="cloud-restore-heading" className="text-sm font-semibold">
        {t(m.restoreTitle)}
      </h4>
      <p className="text-sm text-muted-foreground">{t(m.restoreText)}</p>
      {view.step === 'idle' || view.step === 'listing' ? (
        <div>
          <Button variant="outline" disabled={view.step === 'listing'} onClick={() => void list()}>
            {t(m.show)}
          </Button>
        </div>
      ) : null}
      {view.step === 'listed' ? (
        view.branches.length === 0 ? (
          <p className="text-sm">{t(m.allHere)}</p>
        ) : (
          <ul aria-label={t(m.list)} className="divide-y rounded-lg border">
            {view.branches.map((branch) => (
              <li key={branch.branch} className="flex flex-wrap items-center gap-3 px-3 py-2">
                <div className="min-w-0 flex-1">
                  <p className="font-medium break-words">{branch.name || t(m.unnamed)}</p>
                  <p className="text-xs text-muted-foreground">
                    {t(m.keptOn, { machine: branch.machineName, records: branch.records })}
                  </p>
                </div>
                <Button
                  size="sm"
                  disabled={!branch.complete}
                  title={branch.complete ? undefined : t(m.incomplete)}
                  aria-label={t(m.restoreNamed, { name: branch.name })}
                  onClick={() => void restore(branch)}
                >
                  {t(m.restoreHere)}
                </Button>
              </li>
            ))}
          </ul>
        )
      ) : null}
      {view.step === 'restoring' ? (
        <ProgressBar
          progress={{
            label: t(m.restoring, { name: view.branch.name, written: view.written, total: view.total }),
            fraction: view.total ? view.written / view.total : 1,
          }}
        />
      ) : null}
      {view.step === 'restored' ? (
        <div className="flex flex-wrap items-center gap-2">
          <p className="text-sm">{t(m.backSentence, { name: view.branch.name })}</p>
          <Button size="sm" onClick={() => switchBranch(view.branch.id)}>
            {t(m.open, { name: view.branch.name })}
          </Button>
          <Button size="sm" variant="outline" onClick={() => void list()}>
            {t(m.another)}
          </Button>
        </div>
      ) : null}
    </section>
  );
}
