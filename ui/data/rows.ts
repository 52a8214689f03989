// Live rows for screens: every record of one store of the page's business store, kept in memory
// and patched by each committed write (see row-cache.ts). The array is replaced only when its store
// changed, so figures memoised on it recompute exactly after a write. Until the first read has
// finished `loading` is true and the rows are empty.

import * as React from 'react';
import { db, type BusinessStore } from './db';
import type { StoreName, StoreRecords } from './records';
import { storeRows } from './row-cache';

export function useStoreRows<S extends StoreName>(
  store: S,
  database: BusinessStore = db,
): { rows: readonly StoreRecords[S][]; loading: boolean } {
  const cache = storeRows(database, store);
  const subscribe = React.useCallback((listener: () => void) => cache.subscribe(listener), [cache]);
  const rows = React.useSyncExternalStore(subscribe, () => cache.rows) as readonly StoreRecords[S][];
  return { rows, loading: !cache.loaded };
}

/** The same rows outside React: resolves once they reflect every committed write. */
export async function readStoreRows<S extends StoreName>(store: S, database: BusinessStore = db): Promise<readonly StoreRecords[S][]> {
  const cache = storeRows(database, store);
  await cache.ready();
  return cache.rows as readonly StoreRecords[S][];
}
