// The modal dialog every register and operation uses to create and edit records, and the hook that
// holds its state. The closing rules live here once: the close control, Escape and a click outside
// close the dialog and clear the form; "Cancel" only closes it; opening for a new record always
// starts from a clear form. Saving disables the button while the write runs; a failed write shows
// a red notification with the reason and leaves the dialog open with everything typed.

import * as React from 'react';
import { toast } from 'sonner';
import { Button } from './button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from './dialog';
import { cn } from './utils';
import { noticeWithUndo, writeAsGroup } from './undo-notice';
import { writeFailureReason } from './write-failure';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

export interface RecordForm<F> {
  open: boolean;
  /** The id of the record being edited; null for a new record. */
  editingId: number | null;
  form: F;
  setField: <K extends keyof F>(field: K, value: F[K]) => void;
  setForm: (update: (form: F) => F) => void;
  /** Opens a clear form for a new record. */
  openNew: () => void;
  /** Opens the form filled afresh for the record with this id. */
  openEdit: (id: number, form: F) => void;
  /** Close control, Escape, click outside, or after a save: close and clear. */
  dismiss: () => void;
  /** "Cancel": close and keep what was typed. */
  cancel: () => void;
}

/** State of one record dialog; `clear` makes the clear form (called afresh, e.g. for "now"). */
export function useRecordForm<F>(clear: () => F): RecordForm<F> {
  const clearRef = React.useRef(clear);
  clearRef.current = clear;
  const [state, setState] = React.useState(() => ({ open: false, editingId: null as number | null, form: clear() }));

  return React.useMemo<RecordForm<F>>(
    () => ({
      ...state,
      setField: (field, value) => setState((s) => ({ ...s, form: { ...s.form, [field]: value } })),
      setForm: (update) => setState((s) => ({ ...s, form: update(s.form) })),
      openNew: () => setState({ open: true, editingId: null, form: clearRef.current() }),
      openEdit: (id, form) => setState({ open: true, editingId: id, form }),
      dismiss: () => setState({ open: false, editingId: null, form: clearRef.current() }),
      cancel: () => setState((s) => ({ ...s, open: false })),
    }),
    [state],
  );
}

/**
 * Runs a write; on success shows `success` with "Undo" for what it changed, on failure a red
 * notification with the reason.
 */
export async function runWrite(write: () => Promise<unknown>, success: string): Promise<boolean> {
  let group: string;
  try {
    group = await writeAsGroup(write);
  } catch (error) {
    console.error(error);
    toast.error(writeFailureReason(error));
    return false;
  }
  // The dialog closes with the write's commit, in the frame that shows the changed rows; the notice
  // first reads the journal (whether "Undo" can be offered) and follows on its own.
  void noticeWithUndo(success, group);
  return true;
}

const m = defineMessages({ saving: { id: 'kit.saving', defaultMessage: 'Saving…' } });

export interface RecordDialogProps<F> {
  dialog: RecordForm<F>;
  title: string;
  description?: React.ReactNode;
  /** The save button's label, e.g. "Save" or "Update". */
  saveLabel: string;
  /** The enabling rule of the save button. */
  canSave: boolean;
  /** The write; the dialog closes and clears only after it succeeded. */
  onSave: () => Promise<unknown>;
  /** The success notification of the write. */
  successText: string;
  className?: string;
  children: React.ReactNode;
}

export function RecordDialog<F>({
  dialog,
  title,
  description,
  saveLabel,
  canSave,
  onSave,
  successText,
  className,
  children,
}: RecordDialogProps<F>) {
  const [saving, setSaving] = React.useState(false);
  const { t } = useLanguage();

  const save = async (event: React.FormEvent) => {
    event.preventDefault();
    if (!canSave || saving) return;
    setSaving(true);
    const saved = await runWrite(onSave, successText);
    setSaving(false);
    if (saved) dialog.dismiss();
  };

  return (
    <Dialog
      open={dialog.open}
      onOpenChange={(open) => {
        if (!open && !saving) dialog.dismiss();
      }}
    >
      <DialogContent className={cn('sm:max-w-lg', className)} {...(description ? {} : { 'aria-describedby': undefined })}>
        <form onSubmit={save} className="grid gap-4" noValidate>
          <DialogHeader>
            <DialogTitle>{title}</DialogTitle>
            {description ? <DialogDescription>{description}</DialogDescription> : null}
          </DialogHeader>
          {children}
          <DialogFooter>
            <Button type="button" variant="outline" onClick={dialog.cancel} disabled={saving}>
              {t('Cancel')}
            </Button>
            <Button type="submit" disabled={!canSave || saving}>
              {saving ? t(m.saving) : saveLabel}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
