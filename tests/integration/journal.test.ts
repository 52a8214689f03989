// The journal on fake-indexeddb: every command's write leaves entries naming who wrote it, an
// undo puts back exactly what one command changed and is refused once a later write touched the
// same records, and only the owner clears the journal.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { setChangeAuthor } from '@/data/change-capture';
import {
  addRecord,
  addRecords,
  clearStore,
  deleteRecord,
  deleteRecords,
  replaceSale,
  updateRecord,
  writeSetting,
} from '@/data/commands';
import { clearJournal, historyLines, JournalRefusal, lastGroup, recordHistory, undoGroup } from '@/data/journal';
import { journalLines } from '@/data/journal-lines';
import type { NewSale } from '@/data/records';
import { STORE_NAMES } from '@/data/stores';
import { freshEnvironment } from '@/data/test-support';

let store: BusinessStore;

beforeEach(async () => {
  freshEnvironment();
  setChangeAuthor(() => ({ who: 'owner@farm.test', branch: '1' }));
  store = openBusinessStore('FishPondDB_journal');
  await addRecords('ponds', [pond('North'), pond('South')], store);
  await addRecord('customers', { name: 'Ann', address: 'x', phone: '1', email: 'a@x', createdAt: 5 }, store);
  await replaceSale([], [sale('S-104', 120), sale('S-104', 30)], store);
  await writeSetting({ companyName: 'Farm', address: 'a', phone: 'p', email: 'e' }, store);
});
afterEach(() => {
  setChangeAuthor(() => ({ who: '', branch: '' }));
  store.close();
});

function pond(name: string) {
  return { name, length: 10, width: 5, unit: 'Feet', createdAt: 1 };
}

function sale(salesId: string, quantitySold: number): NewSale {
  return {
    salesId,
    customerId: 1,
    customerName: 'Ann',
    pondId: 1,
    pondName: 'North',
    productId: 1,
    productName: 'Tilapia',
    quantitySold,
    salesPrice: 5,
    currency: 'USD',
    createdAt: 1_700_000_000_000,
  };
}

async function everything(database: BusinessStore) {
  const all: Record<string, unknown[]> = {};
  for (const name of STORE_NAMES) all[name] = await database.table(name).toArray();
  return all;
}

describe('undo puts back exactly what one command changed', () => {
  const cases: { name: string; write: (db: BusinessStore) => Promise<unknown> }[] = [
    { name: 'add', write: (db) => addRecord('ponds', pond('East'), db) },
    { name: 'bulk add', write: (db) => addRecords('ponds', [pond('East'), pond('West')], db) },
    { name: 'edit', write: (db) => updateRecord('ponds', 1, { name: 'North 2', length: 12 }, db) },
    { name: 'edit removing a field', write: (db) => updateRecord('customers', 1, { email: undefined }, db) },
    { name: 'delete', write: (db) => deleteRecord('ponds', 2, db) },
    { name: 'bulk delete', write: (db) => deleteRecords('sales', [1, 2], db) },
    { name: 'sale replaced by new lines', write: (db) => replaceSale([1, 2], [sale('S-104', 100)], db) },
    { name: 'setting written', write: (db) => writeSetting({ companyName: 'Farm Ltd', address: 'a', phone: 'p', email: 'e' }, db) },
    { name: 'store cleared', write: (db) => clearStore('ponds', db) },
  ];

  it.each(cases)('$name', async ({ write }) => {
    const before = await everything(store);
    await write(store);
    expect(await everything(store)).not.toEqual(before);
    const group = (await lastGroup(store))!;
    await undoGroup(group, store);
    expect(await everything(store)).toEqual(before);
    const undoEntries = await store.journal.filter((e) => e.undoes === group).toArray();
    expect(undoEntries.length).toBeGreaterThan(0);
    expect(undoEntries.every((e) => e.kind === 'undo' && e.who === 'owner@farm.test')).toBe(true);
  });
});

describe('undo is refused when it would drop a later write', () => {
  it('after a later edit of the same record, with the record and the writer named', async () => {
    await updateRecord('sales', 1, { quantitySold: 100 }, store);
    const group = (await lastGroup(store))!;
    setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
    await updateRecord('sales', 1, { salesPrice: 6 }, store);
    const kept = await everything(store);
    await expect(undoGroup(group, store)).rejects.toThrow(/^Cannot undo: Sale S-104 \(Tilapia\) was changed later by mary at \d\d:\d\d\.$/);
    expect(await everything(store)).toEqual(kept);
  });

  it('a second undo of the same change', async () => {
    await deleteRecord('ponds', 1, store);
    const group = (await lastGroup(store))!;
    await undoGroup(group, store);
    await expect(undoGroup(group, store)).rejects.toThrow('Cannot undo: Pond North was already undone.');
  });

  it('a later change to another record does not stand in the way', async () => {
    await updateRecord('ponds', 1, { name: 'N' }, store);
    const group = (await lastGroup(store))!;
    await updateRecord('ponds', 2, { name: 'S' }, store);
    await undoGroup(group, store);
    expect((await store.ponds.get(1))!.name).toBe('North');
    expect((await store.ponds.get(2))!.name).toBe('S');
  });

  it('an unknown group', async () => {
    await expect(undoGroup('nope', store)).rejects.toBeInstanceOf(JournalRefusal);
  });
});

describe('entries say who wrote what', () => {
  it('owner and staff writes are journalled under their names, with a readable line', async () => {
    await updateRecord('sales', 1, { quantitySold: 100 }, store);
    setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
    await deleteRecord('customers', 1, store);
    const history = await recordHistory('sales', 1, store);
    expect(history.map((e) => [e.kind, e.who])).toEqual([
      ['save', 'owner@farm.test'],
      ['edit', 'owner@farm.test'],
    ]);
    expect(journalLines(history[1]!)[0]!.text).toMatch(/^Sale S-104 \(Tilapia\): quantity 120 → 100 by owner@farm\.test, \d\d:\d\d$/);
    const [deletion] = await recordHistory('customers', 1, store).then((h) => h.slice(-1));
    expect(deletion).toMatchObject({ kind: 'delete', who: 'mary', branch: '1', store: 'customers' });
    expect(journalLines(deletion!)[0]!.text).toMatch(/^Customer Ann deleted by mary, /);
  });

  it('only the owner clears the journal, leaving an entry that says so', async () => {
    const count = await store.journal.count();
    setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
    await expect(clearJournal(false, store)).rejects.toThrow('Only the owner can clear the journal.');
    expect(await store.journal.count()).toBe(count);
    setChangeAuthor(() => ({ who: 'owner@farm.test', branch: '1' }));
    await expect(clearJournal(true, store)).resolves.toEqual({ count });
    const left = await store.journal.toArray();
    expect(left).toHaveLength(1);
    expect(left[0]).toMatchObject({ kind: 'clear', who: 'owner@farm.test' });
    expect(journalLines(left[0]!)[0]!.text).toMatch(new RegExp(`^Journal cleared: ${count} entries from .+ by owner@farm\\.test, `));
  });
});

describe("a record's history", () => {
  const texts = async (...args: Parameters<typeof historyLines>) => (await historyLines(...args)).map((l) => l.text.replace(/ by (\S+), \d\d:\d\d$/, ' by $1'));

  it('tells only the changes of that record, newest first, though a write touched others too', async () => {
    await addRecords('customers', [{ name: 'Bo', address: '', phone: '2', email: '', createdAt: 6 }, { name: 'Cy', address: '', phone: '3', email: '', createdAt: 6 }], store);
    setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
    await updateRecord('customers', 3, { phone: '33' }, store);
    await undoGroup((await lastGroup(store))!, store);
    expect(await texts('customers', [3], false, store)).toEqual(['Customer Cy: phone 33 → 3 (undo) by mary', 'Customer Cy: phone 3 → 33 by mary', 'Customer Cy added by owner@farm.test']);
  });

  it("follows a sale through edits that replace its lines by new ones", async () => {
    const first = await replaceSale([1, 2], [sale('S-104', 100)], store);
    setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
    const current = await replaceSale(first, [sale('S-104', 90), sale('S-104', 5)], store);
    await replaceSale([], [sale('S-105', 1)], store);
    const lines = await texts('sales', current, true, store);
    expect(lines).toEqual([
      'Sale S-104 (Tilapia) added by mary',
      'Sale S-104 (Tilapia) added by mary',
      'Sale S-104 (Tilapia) deleted by mary',
      'Sale S-104 (Tilapia) added by owner@farm.test',
      'Sale S-104 (Tilapia) deleted by owner@farm.test',
      'Sale S-104 (Tilapia) deleted by owner@farm.test',
      'Sale S-104 (Tilapia) added by owner@farm.test',
      'Sale S-104 (Tilapia) added by owner@farm.test',
    ]);
    // Without following, only the lines as they are now.
    expect(await texts('sales', current, false, store)).toEqual(lines.slice(0, 2));
  });
});
