// Choices that must outlive a crash. The web view's key-value store reaches the disk some time
// after setItem returns (seconds, in Chromium and in WebKit), so a choice made just before the
// program is killed can come back as it was before. These keys are written, and awaited, in an
// IndexedDB database of their own, which is what counts at the next start; the key-value store
// keeps a copy for the screens that read them synchronously.
import Dexie, { type Table } from 'dexie';
import { readKey, writeKey } from './key-value';

let kept: { table: Table<string, string>; factory: unknown } | null = null;

function keys(): Table<string, string> {
  // Opened again when the IndexedDB factory was replaced (each unit test gets a fresh one).
  if (kept?.factory !== Dexie.dependencies.indexedDB) {
    const db = new Dexie('PondwiseKeys');
    db.version(1).stores({ keys: '' });
    kept = { table: db.table('keys'), factory: Dexie.dependencies.indexedDB };
  }
  return kept.table;
}

/** Writes a key and resolves once IndexedDB committed it. */
export async function writeDurableKey(key: string, value: string): Promise<void> {
  writeKey(key, value);
  await keys().put(value, key);
}

/**
 * The committed value of a key, or undefined when it was never written here (a value from before
 * these keys existed may then still be in the key-value store). The key-value store's copy is
 * brought in line with a committed value.
 */
export async function readDurableKey(key: string): Promise<string | undefined> {
  const value = await keys().get(key);
  if (value !== undefined && value !== readKey(key)) {
    try {
      writeKey(key, value);
    } catch {
      // The synchronous copy is only a convenience; the committed value stands.
    }
  }
  return value;
}
