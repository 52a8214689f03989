// A labelled progress bar with its percentage, for long work such as a backup or a restore.

import type { Progress } from '@/backup/backup-commands';

export function ProgressBar({ progress }: { progress: Progress }) {
  const percent = Math.round(Math.min(Math.max(progress.fraction, 0), 1) * 100);
  return (
    <div className="grid gap-1.5" aria-live="polite">
      <div
        role="progressbar"
        aria-label={progress.label}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        className="h-2 w-full overflow-hidden rounded-full bg-muted"
      >
        <div className="h-full bg-primary transition-[width] duration-200" style={{ width: `${percent}%` }} />
      </div>
      <p className="text-xs text-muted-foreground">
        {progress.label} {percent}%
      </p>
    </div>
  );
}
