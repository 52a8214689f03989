// The success notice of a save, edit or delete offers "Undo" for ten seconds: the writes the
// command made are taken back together, or the notice says plainly why they cannot be.

import { toast } from 'sonner';
import { inChangeGroup } from '@/data/change-capture';
import { hasGroup, undoGroup } from '@/data/journal';
import { Refusal } from '@/data/wording';
import { writeFailureReason } from './write-failure';
import { formatMessage, formatWording } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

export const UNDO_SECONDS = 10;
const m = defineMessages({
  undo: { id: 'kit.undo', defaultMessage: 'Undo' },
  undone: { id: 'kit.undone', defaultMessage: 'Change undone' },
});

/** Runs `write` as one undoable group; returns the group. */
export async function writeAsGroup(write: () => Promise<unknown>): Promise<string> {
  return (await inChangeGroup(write)).group;
}

export async function undoWrites(group: string): Promise<boolean> {
  try {
    await undoGroup(group);
  } catch (error) {
    if (!(error instanceof Refusal)) console.error(error);
    toast.error(error instanceof Refusal ? formatWording(error.wording) : writeFailureReason(error));
    return false;
  }
  toast.success(formatMessage(m.undone));
  return true;
}

/** The success notice, with "Undo" when the journal holds what the write changed. */
export async function noticeWithUndo(success: string, group: string): Promise<void> {
  let undoable = false;
  try {
    undoable = await hasGroup(group);
  } catch {
    // Without a readable journal the notice goes out without the offer.
  }
  if (!undoable) {
    toast.success(success);
    return;
  }
  toast.success(success, {
    duration: UNDO_SECONDS * 1000,
    action: { label: formatMessage(m.undo), onClick: () => void undoWrites(group) },
  });
}
