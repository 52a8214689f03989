// The sentence a red notification shows when a write to the business store fails. IndexedDB and
// Dexie name their failures; the common ones get a sentence a user can act on, any other keeps
// its own message so the cause is never hidden.

import { Refusal } from '@/data/wording';
import { formatMessage, formatWording } from '@/i18n/catalogue';
import { defineMessages, type Message } from '@/i18n/messages';

const m = defineMessages({
  noSpace: { id: 'kit.writeFailure.noSpace', defaultMessage: 'There is no space left on this computer to store the change.' },
  closed: { id: 'kit.writeFailure.closed', defaultMessage: 'The business data is closed. Reload Pondwise and try again.' },
  readOnly: { id: 'kit.writeFailure.readOnly', defaultMessage: 'The business data cannot be changed right now.' },
  sameKey: { id: 'kit.writeFailure.sameKey', defaultMessage: 'A record with the same key already exists.' },
  unknown: { id: 'kit.writeFailure.unknown', defaultMessage: 'The change could not be stored.' },
});

const BY_NAME: Record<string, Message> = {
  QuotaExceededError: m.noSpace,
  DatabaseClosedError: m.closed,
  InvalidStateError: m.closed,
  ReadOnlyError: m.readOnly,
  ConstraintError: m.sameKey,
};

function nameAndMessage(error: unknown): { name: string; message: string } {
  if (error && typeof error === 'object') {
    const { name, message, inner } = error as { name?: unknown; message?: unknown; inner?: unknown };
    // Dexie wraps a failure of the underlying store; its inner error carries the real name.
    if (inner && typeof inner === 'object' && typeof (inner as { name?: unknown }).name === 'string') {
      const innerName = (inner as { name: string }).name;
      if (innerName in BY_NAME) return { name: innerName, message: String((inner as { message?: unknown }).message ?? '') };
    }
    return { name: typeof name === 'string' ? name : '', message: typeof message === 'string' ? message : '' };
  }
  return { name: '', message: error === undefined || error === null ? '' : String(error) };
}

export function writeFailureReason(error: unknown): string {
  if (error instanceof Refusal) return formatWording(error.wording);
  const { name, message } = nameAndMessage(error);
  const known = BY_NAME[name];
  if (known) return formatMessage(known);
  return message.trim() || formatMessage(m.unknown);
}
