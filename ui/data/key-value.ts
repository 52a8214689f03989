// The web view's key-value store. Storage can be missing (Node) or throw (storage disabled,
// quota full); a preference that cannot be read counts as absent rather than breaking start-up.

function storage(): Storage | null {
  try {
    return typeof globalThis.localStorage === 'undefined' ? null : globalThis.localStorage;
  } catch {
    return null;
  }
}

export function readKey(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Writes a key; a storage failure is passed on, because the caller's choice would be lost. */
export function writeKey(key: string, value: string): void {
  const s = storage();
  if (!s) throw new Error('The key-value store is not available');
  s.setItem(key, value);
}

export function removeKey(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // Nothing stored can be left behind when the store itself is unreachable.
  }
}
