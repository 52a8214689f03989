// A record's history, opened from its row's actions: every journalled change of the record (or
// of a sale's or invoice's lines) as a line a person reads, newest first, kept live while open.

import { HistoryIcon } from 'lucide-react';
import { historyLines } from '@/data/journal';
import { mediumDate } from '@/data/date-format';
import { useLiveRows } from '@/data/live';
import { Button } from './button';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from './dialog';

export interface HistoryTarget {
  /** What the record is called, e.g. "Customer Ada Foods" or "Sales #S-104". */
  title: string;
  store: string;
  ids: readonly number[];
  /** Lines an edit replaces by new ones count as the same record (sales, purchase invoices). */
  followReplaced?: boolean;
}

const NO_LINES: never[] = [];

const m = defineMessages({
  history: { id: 'kit.history', defaultMessage: 'History' },
  changes: { id: 'kit.history.changes', defaultMessage: 'Changes' },
  none: { id: 'kit.history.none', defaultMessage: 'No changes recorded for this record.' },
});

export function HistoryDialog({ target, onClose }: { target: HistoryTarget | null; onClose: () => void }) {
  const { t } = useLanguage();
  const { rows: lines, loading } = useLiveRows(
    () => (target ? historyLines(target.store, target.ids, target.followReplaced) : NO_LINES),
    [target],
  );
  return (
    <Dialog open={target !== null} onOpenChange={(open) => (open ? undefined : onClose())}>
      <DialogContent className="max-h-[85vh] overflow-y-auto sm:max-w-2xl">
        <DialogHeader>
          <DialogTitle>{t(m.history)}</DialogTitle>
          <DialogDescription>{target?.title}</DialogDescription>
        </DialogHeader>
        {loading ? null : lines.length ? (
          <ol className="grid gap-2 text-sm" aria-label={t(m.changes)}>
            {lines.map((line) => (
              <li key={line.key} className="grid grid-cols-[7rem_1fr] gap-3 border-b pb-2 last:border-b-0">
                <span className="text-muted-foreground">{mediumDate(line.entry.at)}</span>
                <span className="break-words">{line.text}</span>
              </li>
            ))}
          </ol>
        ) : (
          <p className="text-sm text-muted-foreground">{t(m.none)}</p>
        )}
      </DialogContent>
    </Dialog>
  );
}

/** The row action that opens a record's history. */
export function HistoryButton({ onClick, className }: { onClick: () => void; className?: string }) {
  const { t } = useLanguage();
  return (
    <Button variant="ghost" size="icon-sm" aria-label={t(m.history)} title={t(m.history)} className={className} onClick={onClick}>
      <HistoryIcon aria-hidden />
    </Button>
  );
}
