// The modal question every delete asks first. The action runs only on "Delete"; while it runs both
// buttons are disabled, and a failure shows a red notification and keeps the question open.

import * as React from 'react';
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from './alert-dialog';
import { Button } from './button';
import { runWrite } from './record-dialog';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({ deleting: { id: 'kit.deleting', defaultMessage: 'Deleting…' } });

export interface ConfirmDeleteProps {
  /** The question, e.g. "Delete this item?"; the dialog is shown while it is not null. */
  question: string | null;
  description?: string;
  onConfirm: () => Promise<unknown>;
  successText: string;
  onClose: () => void;
  confirmLabel?: string;
  /** What the confirming button says while the action runs. */
  runningLabel?: string;
  /** A question that removes nothing confirms with the plain button. */
  destructive?: boolean;
}

export function ConfirmDelete({
  question,
  description,
  onConfirm,
  successText,
  onClose,
  confirmLabel,
  runningLabel,
  destructive = true,
}: ConfirmDeleteProps) {
  const [running, setRunning] = React.useState(false);
  const { t } = useLanguage();
  const confirm = async () => {
    setRunning(true);
    const done = await runWrite(onConfirm, successText);
    setRunning(false);
    if (done) onClose();
  };
  return (
    <AlertDialog
      open={question !== null}
      onOpenChange={(open) => {
        if (!open && !running) onClose();
      }}
    >
      <AlertDialogContent {...(description ? {} : { 'aria-describedby': undefined })}>
        <AlertDialogHeader>
          <AlertDialogTitle>{question}</AlertDialogTitle>
          {description ? <AlertDialogDescription>{description}</AlertDialogDescription> : null}
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel disabled={running}>{t('Cancel')}</AlertDialogCancel>
          {/* A plain button rather than the dialog's own action, which would close before the write ends. */}
          <Button variant={destructive ? 'destructive' : 'default'} disabled={running} onClick={confirm}>
            {running ? (runningLabel ?? t(m.deleting)) : (confirmLabel ?? t('Delete'))}
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
