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

/** Every stored key, in the store's own key order; none when the store is unreachable. */
export function listKeys(): string[] {
  const keys: string[] = [];
  try {
    const s = storage();
    if (!s) return keys;
    for (let i = 0; i < s.length; i++) {
      const key = s.key(i);
      if (key !== null) keys.push(key);
    }
  } catch {
    // As with a single read: what cannot be read counts as absent.
  }
  return keys;
}
