// Reads of the business store, as functions of the database so live queries and the backup can
// run them on any branch's store. Index order follows IndexedDB: equal index values come in `id`
// order (reversed for a descending list), and records lacking the indexed field are left out.

import type { IndexableType } from 'dexie';
import { db, type BusinessStore } from './db';
import type { StoreName, StoreRecords } from './records';

export type SortDirection = 'asc' | 'desc';

/** Every record of a store, in key order. */
export function listAll<S extends StoreName>(store: S, database: BusinessStore = db): Promise<StoreRecords[S][]> {
  return database.store(store).toArray();
}

/** Records ordered by an index; names compare by UTF-16 code units (upper case first). */
export function listOrdered<S extends StoreName>(
  store: S,
  index: string,
  direction: SortDirection = 'asc',
  database: BusinessStore = db,
): Promise<StoreRecords[S][]> {
  const ordered = database.store(store).orderBy(index);
  return (direction === 'desc' ? ordered.reverse() : ordered).toArray();
}

/** Records whose `createdAt` lies in [from, to), in `createdAt` order. */
export function listCreatedBetween<S extends StoreName>(
  store: S,
  from: number,
  to: number,
  database: BusinessStore = db,
): Promise<StoreRecords[S][]> {
  if (!(from < to)) return Promise.resolve([]);
  return database.store(store).where('createdAt').between(from, to, true, false).toArray();
}

/** Records whose index holds exactly `value`, in `id` order (e.g. the lines of one invoice). */
export function listWhereEquals<S extends StoreName>(
  store: S,
  index: string,
  value: IndexableType,
  database: BusinessStore = db,
): Promise<StoreRecords[S][]> {
  return database.store(store).where(index).equals(value).toArray();
}

/** The record with the lowest `id`, if any. */
export function firstRecord<S extends StoreName>(
  store: S,
  database: BusinessStore = db,
): Promise<StoreRecords[S] | undefined> {
  return database.store(store).orderBy(':id').first();
}

export function getRecord<S extends StoreName>(
  store: S,
  id: number,
  database: BusinessStore = db,
): Promise<StoreRecords[S] | undefined> {
  return database.store(store).get(id);
}
