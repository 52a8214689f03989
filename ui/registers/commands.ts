// Writes of the registers, on top of the store's own commands. An edit first checks that the
// record still exists, inside the same transaction, so a record deleted meanwhile (in another
// window of the app, or by a restore) is reported in the user's words rather than re-created.

import { addRecord, deleteRecord, updateRecord, type RecordChanges } from '@/data/commands';
import { db, type BusinessStore } from '@/data/db';
import type { NewDeath, NewRecord, NewSampling, NewWaterReading, StoreRecords } from '@/data/records';
import { WATER_PARAMETERS } from '@/data/water';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

/** What an edit says when its record was deleted meanwhile. */
const m = defineMessages({
  goneSampling: { id: 'reg.samplings.gone', defaultMessage: 'This sampling no longer exists; it was deleted meanwhile.' },
  goneProduct: { id: 'reg.products.gone', defaultMessage: 'This product no longer exists; it was deleted meanwhile.' },
  goneReading: { id: 'reg.water.gone', defaultMessage: 'This water reading no longer exists; it was deleted meanwhile.' },
});

export const GONE_TEXTS = m;

export type RegisterStore = 'items' | 'vendors' | 'ponds' | 'customers' | 'products';

/** Fields given as undefined (a product without a pond) are left out of a new record. */
const definedFields = <T extends object>(record: T): T =>
  Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;

export function addRegisterRecord<S extends RegisterStore>(
  store: S,
  record: NewRecord<StoreRecords[S]>,
  database: BusinessStore = db,
): Promise<number> {
  return addRecord(store, definedFields(record), database);
}

/** Replaces the record's fields; fails with `goneText` when the record no longer exists. */
export async function updateRegisterRecord<S extends RegisterStore>(
  store: S,
  id: number,
  changes: RecordChanges<S>,
  goneText: string,
  database: BusinessStore = db,
): Promise<void> {
  await updateRecord(store, id, changes, database, goneText);
}

export function deleteRegisterRecord(store: RegisterStore, id: number, database: BusinessStore = db): Promise<void> {
  return deleteRecord(store, id, database);
}


export function recordDeath(death: NewDeath, database: BusinessStore = db): Promise<number> {
  return addRecord('deaths', death, database);
}

export function addSampling(sampling: NewSampling, database: BusinessStore = db): Promise<number> {
  return addRecord('samplings', sampling, database);
}

/** Replaces a sampling's fields; fails in the user's words when it was deleted meanwhile. */
export async function updateSampling(id: number, sampling: NewSampling, database: BusinessStore = db): Promise<void> {
  await updateRecord('samplings', id, sampling, database, formatMessage(m.goneSampling));
}

export function deleteSampling(id: number, database: BusinessStore = db): Promise<void> {
  return deleteRecord('samplings', id, database);
}

/** Marks a fish stock harvested on `closedAt`, closing its cycle. */
export function closeStocking(id: number, closedAt: number, database: BusinessStore = db): Promise<void> {
  return updateRecord('products', id, { closedAt }, database, formatMessage(m.goneProduct));
}

/** Opens a harvested stock again: its cycle runs on to today. */
export function reopenStocking(id: number, database: BusinessStore = db): Promise<void> {
  return updateRecord('products', id, { closedAt: undefined }, database, formatMessage(m.goneProduct));
}

export function addWaterReading(reading: NewWaterReading, database: BusinessStore = db): Promise<number> {
  return addRecord('waterReadings', reading, database);
}

/** Replaces a reading's figures, dropping those left blank; fails in the user's words when it was deleted meanwhile. */
export async function updateWaterReading(id: number, reading: NewWaterReading, database: BusinessStore = db): Promise<void> {
  const cleared = Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, undefined]));
  await updateRecord('waterReadings', id, { ...cleared, ...reading }, database, formatMessage(m.goneReading));
}

export function deleteWaterReading(id: number, database: BusinessStore = db): Promise<void> {
  return deleteRecord('waterReadings', id, database);
}
