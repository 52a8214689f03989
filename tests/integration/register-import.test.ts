// Importing a register on fake-indexeddb: the rows go in together as one journalled import, one
// undo takes all of them back with the store as it was (ids included), and a failing row leaves
// the store untouched.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { strToU8 } from 'fflate';
import { setChangeAuthor } from '@/data/change-capture';
import { addRecord } from '@/data/commands';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { JournalRefusal, lastGroup, undoGroup } from '@/data/journal';
import { journalLines } from '@/data/journal-lines';
import { freshEnvironment } from '@/data/test-support';
import { importRecords } from '@/data/commands';
import { guessMapping, previewImport } from '@/components/import/import-kit';
import { CUSTOMERS_IMPORT } from '@/registers/import-rules';
import { readSheetBytes } from '@/components/import/sheet-file';

let store: BusinessStore;

beforeEach(async () => {
  freshEnvironment();
  setChangeAuthor(() => ({ who: 'mary', branch: '1' }));
  store = openBusinessStore('FishPondDB_import');
  await addRecord('customers', { name: 'Ann', address: 'x', phone: '1', email: '', createdAt: 5 }, store);
});
afterEach(() => {
  setChangeAuthor(() => ({ who: '', branch: '' }));
  store.close();
});

async function previewOf(csv: string) {
  const sheet = await readSheetBytes(strToU8(csv));
  return previewImport(CUSTOMERS_IMPORT, sheet.rows, guessMapping(sheet.headers, CUSTOMERS_IMPORT.fields), { now: 100, ponds: [] });
}

describe('importing customers', () => {
  it('adds the rows as one import entry that one undo takes back, ids included', async () => {
    const before = await store.customers.toArray();
    const preview = await previewOf('Name,Phone,Date\nAda Foods,555,2025-03-05\nBo,556,\n');
    const ids = await importRecords('customers', preview.records, store);
    expect(ids).toEqual([2, 3]);
    expect(await store.customers.bulkGet(ids)).toEqual([
      { id: 2, name: 'Ada Foods', address: '', phone: '555', email: '', createdAt: new Date(2025, 2, 5).getTime() },
      { id: 3, name: 'Bo', address: '', phone: '556', email: '', createdAt: 100 },
    ]);

    const journal = await store.journal.toArray();
    const entry = journal[journal.length - 1]!;
    expect([entry.kind, entry.who, entry.refs]).toEqual(['import', 'mary', ['customers:2', 'customers:3']]);
    expect(journalLines(entry).map((l) => l.text.replace(/, \d\d:\d\d$/, ''))).toEqual(['Customer Ada Foods imported by mary', 'Customer Bo imported by mary']);

    await undoGroup(entry.group, store);
    expect(await store.customers.toArray()).toEqual(before);
    // A new record after the undo does not take an id the import had.
    expect(await addRecord('customers', { name: 'Cy', address: '', phone: '2', email: '', createdAt: 6 }, store)).toBe(4);
  });

  it('is refused an undo once an imported customer was edited', async () => {
    const preview = await previewOf('Name,Phone\nAda,555\nBo,556\n');
    await importRecords('customers', preview.records, store);
    const group = (await lastGroup(store))!;
    await store.customers.update(3, { phone: '999' });
    const undo = undoGroup(group, store);
    await expect(undo).rejects.toBeInstanceOf(JournalRefusal);
    await expect(undo).rejects.toThrow(/^Cannot undo: Customer Bo was changed later by mary at \d\d:\d\d\.$/);
    expect(await store.customers.count()).toBe(3);
  });

  it('writes nothing when one record fails', async () => {
    const before = await store.customers.toArray();
    const journal = await store.journal.count();
    // A record that clashes with a stored id fails the whole add.
    const records = [{ name: 'Ada', address: '', phone: '1', email: '', createdAt: 1 }, { id: 1, name: 'Clash', address: '', phone: '2', email: '', createdAt: 1 }];
    await expect(importRecords('customers', records, store)).rejects.toThrow();
    expect(await store.customers.toArray()).toEqual(before);
    expect(await store.journal.count()).toBe(journal);
  });
});
