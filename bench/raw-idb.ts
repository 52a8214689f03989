// Plain IndexedDB, without the program's store code, for the floors of the data benchmarks: a
// database with the business store's object stores and indexes, and puts in one transaction.

import { SCHEMA_VERSIONS } from '@/data/db';

export function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

/** Dexie opens schema version N as IndexedDB version 10·N; a database the program also opens is made at that. */
export const PROGRAM_IDB_VERSION = SCHEMA_VERSIONS.length * 10;

/** Opens (creating when needed) a database with the latest stores and indexes of the business store. */
export function openRaw(name: string, version = 1): Promise<IDBDatabase> {
  const latest = SCHEMA_VERSIONS[SCHEMA_VERSIONS.length - 1];
  const open = indexedDB.open(name, version);
  open.onupgradeneeded = () => {
    for (const [store, spec] of Object.entries(latest)) {
      if (open.result.objectStoreNames.contains(store)) continue;
      const [primary, ...indexes] = spec.split(',').map((s) => s.trim());
      const os = open.result.createObjectStore(store, { keyPath: primary!.replace(/^\+\+/, ''), autoIncrement: true });
      // Dexie's marks: `*` a multi-entry index (a record is found by each value of its array), `&` a unique one.
      for (const index of indexes.filter(Boolean)) {
        const name = index.replace(/^[*&]/, '');
        os.createIndex(name, name, { multiEntry: index.startsWith('*'), unique: index.startsWith('&') });
      }
    }
  };
  return request(open);
}

/** Puts every record in one read-write transaction, resolving when it commits. */
export function putAll(db: IDBDatabase, store: string, records: readonly object[]): Promise<void> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(store, 'readwrite');
    const os = tx.objectStore(store);
    for (const record of records) os.put(record);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

export function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.deleteDatabase(name);
    req.onsuccess = () => resolve();
    req.onerror = () => reject(req.error);
  });
}
