// Writes of the operation screens, each one named for what it does. Invoices and sales are
// replaced in one transaction, so an edit never leaves half the old lines or half the new ones.

import {
  addRecord,
  addRecords,
  deleteRecord,
  deleteRecords,
  replaceInvoice,
  replaceSale,
  updateRecord,
  type RecordChanges,
} from '@/data/commands';
import { db } from '@/data/db';
import type { NewFeedAllocation, NewPurchase, NewSale } from '@/data/records';
import { missingItemMessage } from './purchase-invoices';

/**
 * Adds a new invoice's lines, or replaces the stored lines `oldIds` of an edited one. The items
 * are looked up in the same transaction, so when any line's item has been deleted meanwhile the
 * whole invoice fails with that line's message and nothing is written.
 */
export function saveInvoice(oldIds: readonly number[] | null, lines: readonly NewPurchase[]): Promise<number[]> {
  return db.transaction('rw', db.items, db.purchases, async () => {
    const items = await db.items.bulkGet(lines.map((line) => line.itemId));
    const missing = items.findIndex((item) => item === undefined);
    if (missing !== -1) throw new Error(missingItemMessage(missing));
    return oldIds === null ? addRecords('purchases', lines) : replaceInvoice(oldIds, lines);
  });
}

export function deleteInvoice(ids: readonly number[]): Promise<void> {
  return deleteRecords('purchases', ids);
}

export function addAllocation(allocation: NewFeedAllocation): Promise<number> {
  return addRecord('feed', allocation);
}

/** Changes the fields the form writes; a field given as undefined (the pond) is removed. */
export function updateAllocation(id: number, changes: RecordChanges<'feed'>): Promise<void> {
  return updateRecord('feed', id, changes);
}

export function deleteAllocation(id: number): Promise<void> {
  return deleteRecord('feed', id);
}

/** Adds a new sale's lines, or replaces the stored lines `oldIds` of an edited one. */
export function saveSale(oldIds: readonly number[] | null, lines: readonly NewSale[]): Promise<number[]> {
  return oldIds === null ? addRecords('sales', lines) : replaceSale(oldIds, lines);
}

export function deleteSale(ids: readonly number[]): Promise<void> {
  return deleteRecords('sales', ids);
}
