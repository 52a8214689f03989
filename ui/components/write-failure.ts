// The sentence a red notification shows when a write to the business store fails. IndexedDB and
// Dexie name their failures; the common ones get a sentence a user can act on, any other keeps
// its own message so the cause is never hidden.

const BY_NAME: Record<string, string> = {
  QuotaExceededError: 'There is no space left on this computer to store the change.',
  DatabaseClosedError: 'The business data is closed. Reload Pondwise and try again.',
  InvalidStateError: 'The business data is closed. Reload Pondwise and try again.',
  ReadOnlyError: 'The business data cannot be changed right now.',
  ConstraintError: 'A record with the same key already exists.',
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
  const { name, message } = nameAndMessage(error);
  const known = BY_NAME[name];
  if (known) return known;
  return message.trim() || 'The change could not be stored.';
}
