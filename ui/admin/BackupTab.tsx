// The "Local Backup" tab of the settings screen: the owner writes every local database to a ZIP archive and
// restores one.

import { format } from 'date-fns';
import { ArchiveRestoreIcon, DownloadIcon, Loader2Icon, UploadIcon } from 'lucide-react';
import * as React from 'react';
import { toast } from 'sonner';
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from '@/components/alert-dialog';
import { Button } from '@/components/button';
import { Card, CardContent } from '@/components/card';
import { mediumDate, mediumDateTime } from '@/data/date-format';
import { readKey } from '@/data/key-value';
import { reloadPage } from '@/data/navigation';
import type { Progress } from '@/backup/backup-commands';
import { CloudCopyCard } from './CloudCopyCard';
import { ProgressBar } from './ProgressBar';
import { BACKUP_EVENT, backupTime, LAST_BACKUP_KEY, type BackupContent } from '@/backup/backup-format';
import { WriteButton } from '@/components/write-gate';
import { Sentence, useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  saved: { id: 'admin.backup.saved', defaultMessage: 'Backup saved: {file}' },
  savedDetail: {
    id: 'admin.backup.savedDetail',
    defaultMessage: '{records, plural, one {# record} other {# records}} from {accounts, plural, one {# account} other {# accounts}}.',
  },
  failed: { id: 'admin.backup.failed', defaultMessage: 'Backup failed' },
  checking: { id: 'admin.backup.checking', defaultMessage: 'Checking backup…' },
  invalid: { id: 'admin.backup.invalid', defaultMessage: 'Invalid backup file' },
  restored: { id: 'admin.backup.restored', defaultMessage: 'Restore complete. Reloading…' },
  restoreFailed: { id: 'admin.backup.restoreFailed', defaultMessage: 'Restore failed' },
  backupTitle: { id: 'admin.backup.backupTitle', defaultMessage: 'Backup' },
  backupText: {
    id: 'admin.backup.backupText',
    defaultMessage:
      'Compiles everything on this software — inventory, purchases, feed allocations, sales, customers, products, ponds, mortality, reports data and company settings for your main account and every branch account — into one zip file saved to this computer.',
  },
  compiling: { id: 'admin.backup.compiling', defaultMessage: 'Compiling…' },
  backUp: { id: 'admin.backup.backUp', defaultMessage: 'Backup Files' },
  last: { id: 'admin.backup.last', defaultMessage: 'Last backup: {when}' },
  never: { id: 'admin.backup.never', defaultMessage: 'Never' },
  at: { id: 'admin.backup.at', defaultMessage: '{date} at {time}' },
  restoreTitle: { id: 'admin.backup.restoreTitle', defaultMessage: 'Restore' },
  restoreText: {
    id: 'admin.backup.restoreText',
    defaultMessage:
      'Select an Pondwise backup zip from this computer. Every record and branch in it is restored exactly as it was when the backup was made. Restoring overwrites the data currently on this device.',
  },
  restoring: { id: 'admin.backup.restoring', defaultMessage: 'Restoring…' },
  restore: { id: 'admin.backup.restore', defaultMessage: 'Restore Files' },
  file: { id: 'admin.backup.file', defaultMessage: 'Backup file' },
  overwrite: { id: 'admin.backup.overwrite', defaultMessage: 'Overwrite data on this device?' },
  overwriteText: {
    id: 'admin.backup.overwriteText',
    defaultMessage:
      'This backup was created on {date} and contains {records, plural, one {# record} other {# records}} across {accounts, plural, one {# account} other {# accounts}}. Everything currently stored on this device will be replaced.',
  },
  unknownDate: { id: 'admin.backup.unknownDate', defaultMessage: 'an unknown date' },
  cancel: { id: 'admin.backup.cancel', defaultMessage: 'Cancel' },
  restoreNow: { id: 'admin.backup.restoreNow', defaultMessage: 'Restore now' },
});

// The archive code and its ZIP library load when a backup or restore starts, not with the tab.
const commands = () => import('@/backup/backup-commands');
const lastBackupTime = () => backupTime(readKey(LAST_BACKUP_KEY));

const RELOAD_DELAY_MS = 900;

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : typeof error === 'string' ? error : '';
}

function useLastBackup(): number | null {
  const [time, setTime] = React.useState(lastBackupTime);
  React.useEffect(() => {
    const update = () => setTime(lastBackupTime());
    window.addEventListener(BACKUP_EVENT, update);
    return () => window.removeEventListener(BACKUP_EVENT, update);
  }, []);
  return time;
}

export function BackupTab() {
  const { t } = useLanguage();
  const lastBackup = useLastBackup();
  const [backingUp, setBackingUp] = React.useState(false);
  const [opening, setOpening] = React.useState(false);
  const [restoring, setRestoring] = React.useState(false);
  const [progress, setProgress] = React.useState<Progress | null>(null);
  const [pending, setPending] = React.useState<BackupContent | null>(null);
  const chooser = React.useRef<HTMLInputElement>(null);
  const busy = backingUp || opening || restoring;

  const backUp = async () => {
    setBackingUp(true);
    try {
      const { runBackup } = await commands();
      const archive = await runBackup({ onProgress: setProgress });
      toast.success(t(m.saved, { file: archive.fileName }), {
        description: t(m.savedDetail, { records: archive.recordCount, accounts: archive.branchCount }),
      });
    } catch (error) {
      toast.error(messageOf(error) || t(m.failed));
    } finally {
      setBackingUp(false);
      setProgress(null);
    }
  };

  const open = async (event: React.ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    // Reset, so that choosing the same file again is a change too.
    input.value = '';
    if (!file) return;
    setOpening(true);
    try {
      const [{ openBackupArchive }, { pacer }] = await Promise.all([import('@/backup/backup-archive'), commands()]);
      const opened = await openBackupArchive(file.name, async () => new Uint8Array(await file.arrayBuffer()), {
        pause: pacer(),
        onProgress: (fraction) => setProgress({ label: t(m.checking), fraction }),
      });
      if (opened.ok) setPending(opened.content);
      else toast.error(t(opened.message));
    } catch (error) {
      toast.error(messageOf(error) || t(m.invalid));
    } finally {
      setOpening(false);
      setProgress(null);
    }
  };

  const restore = async () => {
    const content = pending;
    setPending(null);
    if (!content) return;
    setRestoring(true);
    try {
      const { restoreBackup } = await commands();
      await restoreBackup(content, setProgress);
      toast.success(t(m.restored));
      // The button stays busy: the page is about to load afresh on the restored data.
      setTimeout(reloadPage, RELOAD_DELAY_MS);
    } catch (error) {
      toast.error(messageOf(error) || t(m.restoreFailed));
      setRestoring(false);
      setProgress(null);
    }
  };

  return (
    <div className="grid gap-4">
      <CloudCopyCard />
      <Card>
        <CardContent className="grid gap-4">
          <div className="grid gap-1">
            <h3 className="text-sm font-semibold">{t(m.backupTitle)}</h3>
            <p className="text-sm text-muted-foreground">{t(m.backupText)}</p>
          </div>
          <div className="flex flex-wrap items-center gap-x-4 gap-y-2">
            <Button onClick={backUp} disabled={busy}>
              {backingUp ? <Loader2Icon className="animate-spin" aria-hidden /> : <DownloadIcon aria-hidden />}
              {t(backingUp ? m.compiling : m.backUp)}
            </Button>
            <p className="text-sm text-muted-foreground">
              <Sentence
                message={m.last}
                values={{
                  when: (
                    <strong className="font-medium text-foreground">
                      {lastBackup === null ? t(m.never) : t(m.at, { date: mediumDate(lastBackup), time: format(lastBackup, 'h:mm a') })}
                    </strong>
                  ),
                }}
              />
            </p>
          </div>
          {backingUp && progress && <ProgressBar progress={progress} />}
        </CardContent>
      </Card>

      <Card className="border-2 border-primary/40 bg-primary/5">
        <CardContent className="grid gap-4">
          <div className="flex items-start gap-3">
            <ArchiveRestoreIcon className="mt-0.5 size-5 shrink-0 text-primary" aria-hidden />
            <div className="grid gap-1">
              <h3 className="text-sm font-semibold">{t(m.restoreTitle)}</h3>
              <p className="text-sm text-muted-foreground">{t(m.restoreText)}</p>
            </div>
          </div>
          <div>
            <WriteButton size="lg" onClick={() => chooser.current?.click()} disabled={busy}>
              {restoring ? <Loader2Icon className="animate-spin" aria-hidden /> : <UploadIcon aria-hidden />}
              {t(restoring ? m.restoring : m.restore)}
            </WriteButton>
            <input
              ref={chooser}
              type="file"
              accept=".zip,application/zip"
              className="hidden"
              aria-label={t(m.file)}
              data-testid="backup-file"
              onChange={open}
            />
          </div>
          {(opening || restoring) && progress && <ProgressBar progress={progress} />}
        </CardContent>
      </Card>

      <AlertDialog open={pending !== null} onOpenChange={(next) => !next && setPending(null)}>
        <AlertDialogContent className="border-destructive">
          <AlertDialogHeader>
            <AlertDialogTitle className="text-destructive">{t(m.overwrite)}</AlertDialogTitle>
            <AlertDialogDescription>
              <Sentence
                message={m.overwriteText}
                values={{
                  date: (
                    <strong className="text-foreground">
                      {pending?.summary.exportedAt == null ? t(m.unknownDate) : mediumDateTime(pending.summary.exportedAt)}
                    </strong>
                  ),
                  records: pending?.summary.recordCount ?? 0,
                  accounts: pending?.summary.branchCount ?? 0,
                }}
              />
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>{t(m.cancel)}</AlertDialogCancel>
            <WriteButton variant="destructive" onClick={restore}>
              {t(m.restoreNow)}
            </WriteButton>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
