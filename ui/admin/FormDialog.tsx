import * as React from 'react';
import { Button } from '@/components/button';
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from '@/components/dialog';
import { useLanguage } from '@/i18n/LanguageProvider';

interface FormDialogProps {
  open: boolean;
  /** Cancel, Escape, the close button and a click outside all end here; the caller clears its form. */
  onClose: () => void;
  title: React.ReactNode;
  submitText: string;
  busyText: string;
  busy: boolean;
  submitDisabled?: boolean;
  onSubmit: () => void;
  className?: string;
  children: React.ReactNode;
}

/** A modal form with Cancel and a submit button that shows its busy text while the action runs. */
export function FormDialog({ open, onClose, title, submitText, busyText, busy, submitDisabled = false, onSubmit, className, children }: FormDialogProps) {
  const { t } = useLanguage();
  const submit = (event: React.FormEvent) => {
    event.preventDefault();
    if (!busy && !submitDisabled) onSubmit();
  };
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent aria-describedby={undefined} className={className}>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
        </DialogHeader>
        {/* The program's own messages explain a refused form, not the browser's. */}
        <form className="grid gap-4" onSubmit={submit} noValidate>
          {children}
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose}>
              {t('Cancel')}
            </Button>
            <Button type="submit" disabled={busy || submitDisabled}>
              {busy ? busyText : submitText}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}

/** A busy flag and a runner that holds it for the length of one action, cleared however the action ends. */
export function useBusy(): [boolean, (action: () => Promise<void>) => Promise<void>] {
  const [busy, setBusy] = React.useState(false);
  const run = React.useCallback(async (action: () => Promise<void>) => {
    setBusy(true);
    try {
      await action();
    } finally {
      setBusy(false);
    }
  }, []);
  return [busy, run];
}
