// Writes to the business store. Several records always change inside one read-write
// transaction, so a failure part-way leaves the store as it was: a bulk add is all or nothing,
// and replacing an invoice or a sale never leaves it half replaced.

import { changeWith } from './change-capture';
import { db, type BusinessStore } from './db';
import type { NewPurchase, NewRecord, NewSale, NewSetting, StoreName, StoreRecords } from './records';

type Insert<S extends StoreName> = NewRecord<StoreRecords[S]>;
/** Fields to change; a field given as `undefined` is removed from the record. */
export type RecordChanges<S extends StoreName> = { [K in keyof Insert<S>]?: Insert<S>[K] | undefined };

export function addRecord<S extends StoreName>(store: S, record: Insert<S>, database: BusinessStore = db): Promise<number> {
  return database.store(store).add(record);
}

/** Adds all records or none; returns their new ids in the order given. */
export function addRecords<S extends StoreName>(
  store: S,
  records: readonly Insert<S>[],
  database: BusinessStore = db,
): Promise<number[]> {
  const table = database.store(store);
  return database.transaction('rw', table, () => table.bulkAdd(records as Insert<S>[], { allKeys: true }));
}

/** Replaces the given fields of a stored record; fails (with `missingText` when given) when no record has that `id`. */
export async function updateRecord<S extends StoreName>(
  store: S,
  id: number,
  changes: RecordChanges<S>,
  database: BusinessStore = db,
  missingText?: string,
): Promise<void> {
  if ('id' in changes) throw new Error('The id of a record cannot be changed');
  const table = database.store(store);
  await database.transaction('rw', table, async () => {
    const existing = await table.get(id);
    if (!existing) throw new Error(missingText ?? `No record ${id} in ${store}`);
    const next: Record<string, unknown> = { ...existing };
    for (const [field, value] of Object.entries(changes)) {
      if (value === undefined) delete next[field];
      else next[field] = value;
    }
    await table.put(next as StoreRecords[S]);
  });
}

export function deleteRecord(store: StoreName, id: number, database: BusinessStore = db): Promise<void> {
  return database.store(store).delete(id);
}

export function deleteRecords(store: StoreName, ids: readonly number[], database: BusinessStore = db): Promise<void> {
  const table = database.store(store);
  return database.transaction('rw', table, () => table.bulkDelete([...ids]));
}

export function clearStore(store: StoreName, database: BusinessStore = db): Promise<void> {
  return database.store(store).clear();
}

/** Writes records with their own ids (restore); all or none. */
export function putRecords<S extends StoreName>(
  store: S,
  records: readonly StoreRecords[S][],
  database: BusinessStore = db,
): Promise<void> {
  const table = database.store(store);
  return database.transaction('rw', table, async () => {
    await table.bulkPut(records as StoreRecords[S][]);
  });
}

async function replaceLines<S extends 'purchases' | 'sales'>(
  store: S,
  oldIds: readonly number[],
  lines: readonly Insert<S>[],
  database: BusinessStore,
): Promise<number[]> {
  const table = database.store(store);
  return database.transaction('rw', table, async () => {
    await table.bulkDelete([...oldIds]);
    return table.bulkAdd(lines as Insert<S>[], { allKeys: true });
  });
}

/** Deletes an invoice's old lines and adds its new ones in one transaction; returns the new ids. */
export function replaceInvoice(
  oldIds: readonly number[],
  lines: readonly NewPurchase[],
  database: BusinessStore = db,
): Promise<number[]> {
  return replaceLines('purchases', oldIds, lines, database);
}

/** Deletes a sale's old lines and adds its new ones in one transaction; returns the new ids. */
export function replaceSale(oldIds: readonly number[], lines: readonly NewSale[], database: BusinessStore = db): Promise<number[]> {
  return replaceLines('sales', oldIds, lines, database);
}

/** Merges `fields` into the first (lowest id) Setting record, or adds `fresh` to an empty store. */
function mergeFirstSetting(fields: Partial<NewSetting>, fresh: NewSetting, database: BusinessStore): Promise<number> {
  const table = database.settings;
  return database.transaction('rw', table, async () => {
    const first = await table.orderBy(':id').first();
    if (!first) return table.add(fresh);
    await table.put({ ...first, ...fields });
    return first.id;
  });
}

/** Updates the first (lowest id) Setting record, or adds it to an empty store. */
export function writeSetting(fields: NewSetting, database: BusinessStore = db): Promise<number> {
  return mergeFirstSetting(fields, fields, database);
}

/** Sets the days from an invoice on credit to its due date; an empty store gets a Setting record with blank texts. */
export function writeDueDays(days: number, database: BusinessStore = db): Promise<number> {
  return mergeFirstSetting({ dueDays: days }, { companyName: '', address: '', phone: '', email: '', dueDays: days }, database);
}

/** Fields given as undefined (a product without a pond) are left out of a new record. */
const withoutUndefined = <T extends object>(record: T): T =>
  Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;

/**
 * Adds imported records all together or not at all, journalled as one import (one entry, so one
 * undo takes them all back); returns their ids in the order given.
 */
export function importRecords<S extends StoreName>(
  store: S,
  records: readonly NewRecord<StoreRecords[S]>[],
  database: BusinessStore = db,
): Promise<number[]> {
  const table = database.store(store);
  return changeWith(database, [store], { kind: 'import' }, () => table.bulkAdd(records.map(withoutUndefined), { allKeys: true }));
}

/** Sets the farm's own water ranges or feeding rates on its Setting record (added when there is none yet). */
export function writeFarmGuides(fields: Pick<NewSetting, 'waterRanges' | 'feedingRates'>, database: BusinessStore = db): Promise<number> {
  return mergeFirstSetting(fields, { companyName: '', address: '', phone: '', email: '', ...fields }, database);
}
