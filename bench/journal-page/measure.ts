// Loaded into the app page by the journal and import benchmark, in the desktop window and in
// Chromium alike, and timed with the page's own clock. Each measure works on databases of its own
// (removed afterwards) and measures its floor in the same run, alternating which goes first:
//  - a save and an edit through the register commands, journalled and queued for the cloud copy,
//    against the same three writes raw in one IndexedDB transaction; beside them the record alone
//    raw, through a bare Dexie store (no change capture) and journalled with the copy off, to
//    tell where the rest of the time goes;
//  - the journal screen's data over 200,000 entries: reading them and turning them into the
//    screen's lines, against a raw getAll of the journal store; then each filter alone;
//  - a 5,000-row import: reading the file and checking every row (CSV and .xlsx), and writing the
//    records as one journalled import, against a raw put of the same records in one transaction.

import Dexie from 'dexie';
import ExcelJS from 'exceljs';
import { filterJournal, indexJournal } from '@/admin/journal-view';
import { openBusinessStore, SCHEMA_VERSIONS, type BusinessStore } from '@/data/db';
import { listJournal } from '@/data/journal';
import type { NewJournalEntry } from '@/data/journal-recorder';
import type { NewCustomer } from '@/data/records';
import { importRecords } from '@/data/commands';
import { registerRecorder } from '@/data/change-capture';
import { JOURNAL_STORE } from '@/data/journal-recorder';
import { CLOUD_OUTBOX_STORE } from '@/data/stores';
import { cloudOutboxRecorder } from '@/cloud/cloud-copy';
import { addRegisterRecord, updateRegisterRecord } from '@/registers/commands';
import { guessMapping, previewImport } from '@/components/import/import-kit';
import { CUSTOMERS_IMPORT } from '@/registers/import-rules';
import { readSheetBytes } from '@/components/import/sheet-file';
import { deleteDatabase, openRaw, putAll, request } from '../raw-idb';

const now = () => performance.now();

async function fresh(name: string): Promise<BusinessStore> {
  await deleteDatabase(name);
  const store = openBusinessStore(name);
  await store.open();
  return store;
}

function committed(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = tx.onabort = () => reject(tx.error);
  });
}

const customer = (i: number): NewCustomer => ({
  name: `Buyer ${i}`,
  address: `${i} Market Street`,
  phone: `0803${String(i).padStart(7, '0')}`,
  email: `buyer${i}@shop.example`,
  createdAt: 1_700_000_000_000 + i * 60_000,
});

/**
 * One save and one edit of a customer, each alone, journalled and queued for the cloud copy (as
 * with the copy on), against the same three writes (record, journal entry, outbox entry) raw in
 * one IndexedDB transaction. Beside them, to tell where the rest goes: one raw write of the record
 * alone, the record through a bare Dexie store of the same schema (no change capture), and the
 * journalled write with the copy off (journal entry, no outbox entry).
 */
export async function saveCost(runs: number) {
  const store = await fresh('FishPondDB_bench_journal_save');
  const raw = await openRaw('bench_journal_save_floor');
  const bare = new Dexie('bench_journal_save_bare');
  SCHEMA_VERSIONS.forEach((stores, index) => bare.version(index + 1).stores(stores));
  await bare.open();
  const times = () => ({ save: [] as number[], edit: [] as number[] });
  const result = { full: times(), floor: times(), one: times(), bare: times(), journal: times() };
  const program = (into: { save: number[]; edit: number[] }) => async (i: number) => {
    let started = now();
    const id = await addRegisterRecord('customers', customer(i), store);
    into.save.push(now() - started);
    started = now();
    await updateRegisterRecord('customers', id, { phone: `0700${i}` }, 'gone', store);
    into.edit.push(now() - started);
  };
  const copied = async (i: number) => {
    const stop = registerRecorder(cloudOutboxRecorder);
    try {
      await program(result.full)(i);
    } finally {
      stop();
    }
  };
  const entry = (id: number, before: object | null, after: object) => ({
    at: Date.now(),
    who: 'owner@farm.example',
    branch: '1',
    store: 'customers',
    kind: before ? 'edit' : 'save',
    group: `g${id}`,
    refs: [`customers:${id}`],
    changes: [{ id, before, after }],
  });
  const floor = async (i: number) => {
    let started = now();
    let tx = raw.transaction(['customers', JOURNAL_STORE, CLOUD_OUTBOX_STORE], 'readwrite');
    const id = (await request(tx.objectStore('customers').add(customer(i)))) as number;
    const added = { ...customer(i), id };
    tx.objectStore(JOURNAL_STORE).add(entry(id, null, added));
    tx.objectStore(CLOUD_OUTBOX_STORE).add({ store: 'customers', id, data: added });
    await committed(tx);
    result.floor.save.push(now() - started);
    started = now();
    tx = raw.transaction(['customers', JOURNAL_STORE, CLOUD_OUTBOX_STORE], 'readwrite');
    const edited = { ...added, phone: `0700${i}` };
    tx.objectStore('customers').put(edited);
    tx.objectStore(JOURNAL_STORE).add(entry(id, added, edited));
    tx.objectStore(CLOUD_OUTBOX_STORE).add({ store: 'customers', id, data: edited });
    await committed(tx);
    result.floor.edit.push(now() - started);
  };
  const oneWrite = async (i: number) => {
    let started = now();
    let tx = raw.transaction('customers', 'readwrite');
    const id = await request(tx.objectStore('customers').add(customer(i)));
    await committed(tx);
    result.one.save.push(now() - started);
    started = now();
    tx = raw.transaction('customers', 'readwrite');
    tx.objectStore('customers').put({ ...customer(i), id, phone: `0700${i}` });
    await committed(tx);
    result.one.edit.push(now() - started);
  };
  const withoutJournal = async (i: number) => {
    const table = bare.table('customers');
    let started = now();
    const id = (await table.add(customer(i))) as number;
    result.bare.save.push(now() - started);
    started = now();
    await bare.transaction('rw', table, async () => {
      const existing = await table.get(id);
      await table.put({ ...existing, phone: `0700${i}` });
    });
    result.bare.edit.push(now() - started);
  };
  try {
    const measures = [copied, floor, oneWrite, withoutJournal, program(result.journal)];
    for (let i = 0; i < runs; i++) {
      for (const measure of i % 2 === 0 ? measures : [...measures].reverse()) await measure(i);
    }
  } finally {
    store.close();
    raw.close();
    bare.close();
    await Dexie.delete('bench_journal_save_bare');
    await deleteDatabase('FishPondDB_bench_journal_save');
    await deleteDatabase('bench_journal_save_floor');
  }
  return result;
}

const WHO = ['owner@farm.example', 'mary', 'tunde'];
const KINDS = ['save', 'edit', 'delete'] as const;
const STORES = ['sales', 'feed', 'purchases', 'customers'];

function journalEntry(i: number): NewJournalEntry {
  const store = STORES[i % STORES.length]!;
  const kind = KINDS[i % 3]!;
  const record = { id: i, salesId: `S-${i >> 1}`, productName: 'Tilapia', pondName: 'North', customerName: 'Ada Foods', quantitySold: 100 + (i % 50), salesPrice: 2.5, currency: 'USD', createdAt: 1_700_000_000_000 + i * 60_000 };
  return {
    at: 1_700_000_000_000 + i * 150_000,
    who: WHO[i % 7 === 0 ? 1 : i % 11 === 0 ? 2 : 0]!,
    branch: '1',
    store,
    kind,
    group: `g${i >> 1}`,
    refs: [`${store}:${i}`],
    changes: [{ id: i, before: kind === 'save' ? null : { ...record, quantitySold: 90 }, after: kind === 'delete' ? null : record }],
  };
}

const JOURNAL_DB = 'FishPondDB_bench_journal_big';

/**
 * Adds entries `from` … `from + count - 1` to the journal (a new one when `from` is 0), in pieces
 * the window's driver waits for; returns how long that took (not a measure, for the log).
 */
export async function seedJournal(from: number, count: number) {
  const store = from === 0 ? await fresh(JOURNAL_DB) : openBusinessStore(JOURNAL_DB);
  const started = now();
  try {
    for (let at = from; at < from + count; at += 10_000) {
      await store.journal.bulkAdd(Array.from({ length: Math.min(10_000, from + count - at) }, (_, k) => journalEntry(at + k)));
    }
  } finally {
    store.close();
  }
  return now() - started;
}

export function dropJournal() {
  return deleteDatabase(JOURNAL_DB);
}

/** Opening the journal screen's data, and each filter, over the seeded journal. */
/** `first` is the number of the first run, so runs split over several calls still alternate. */
export async function journalOpen(runs: number, first = 0) {
  const result = { open: [] as number[], read: [] as number[], view: [] as number[], floor: [] as number[], filters: {} as Record<string, number[]>, lines: 0 };
  const filters = {
    who: { who: 'mary' },
    kind: { kind: 'delete' },
    store: { store: 'sales' },
    period: { from: 1_700_000_000_000 + 50_000 * 150_000, to: 1_700_000_000_000 + 60_000 * 150_000 },
  };
  for (const name of Object.keys(filters)) result.filters[name] = [];
  for (let run = 0; run < runs; run++) {
    const program = async () => {
      const store = openBusinessStore(JOURNAL_DB);
      await store.open();
      try {
        const started = now();
        const entries = await listJournal(store);
        const read = now();
        const index = indexJournal(entries);
        const lines = filterJournal(index, {});
        const done = now();
        result.read.push(read - started);
        result.view.push(done - read);
        result.open.push(done - started);
        result.lines = lines.length;
        for (const [name, filter] of Object.entries(filters)) {
          const at = now();
          filterJournal(index, filter);
          result.filters[name]!.push(now() - at);
        }
      } finally {
        store.close();
      }
    };
    const floor = async () => {
      const raw = await request(indexedDB.open(JOURNAL_DB));
      try {
        const started = now();
        await request(raw.transaction('journal').objectStore('journal').getAll());
        result.floor.push(now() - started);
      } finally {
        raw.close();
      }
    };
    if ((run + first) % 2 === 0) {
      await program();
      await floor();
    } else {
      await floor();
      await program();
    }
  }
  return result;
}

function customersCsv(rows: number): Uint8Array {
  const lines = ['Name,Address,Phone,Email,Date'];
  for (let i = 0; i < rows; i++) {
    const c = customer(i);
    lines.push(`"${c.name}","${c.address}",${c.phone},${c.email},2025-03-${String(1 + (i % 28)).padStart(2, '0')}`);
  }
  return new TextEncoder().encode(lines.join('\r\n'));
}

async function customersXlsx(rows: number): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Customers');
  sheet.addRow(['Name', 'Address', 'Phone', 'Email', 'Date']);
  for (let i = 0; i < rows; i++) {
    const c = customer(i);
    sheet.addRow([c.name, c.address, c.phone, c.email, new Date(Date.UTC(2025, 2, 1 + (i % 28)))]);
  }
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}

async function preview(file: Uint8Array) {
  const sheet = await readSheetBytes(file);
  return previewImport(CUSTOMERS_IMPORT, sheet.rows, guessMapping(sheet.headers, CUSTOMERS_IMPORT.fields), { now: Date.now(), ponds: [] });
}

/** Previewing a `rows`-row CSV and .xlsx, and committing the rows, against raw puts. */
export async function importCost(rows: number, runs: number) {
  const csv = customersCsv(rows);
  const xlsx = await customersXlsx(rows);
  const result = { csvPreview: [] as number[], xlsxPreview: [] as number[], commit: [] as number[], floor: [] as number[], records: 0 };
  for (let run = 0; run < runs; run++) {
    let started = now();
    const checked = await preview(csv);
    result.csvPreview.push(now() - started);
    started = now();
    await preview(xlsx);
    result.xlsxPreview.push(now() - started);
    result.records = checked.records.length;

    const program = async () => {
      const store = await fresh('FishPondDB_bench_import');
      try {
        const at = now();
        await importRecords('customers', checked.records, store);
        result.commit.push(now() - at);
      } finally {
        store.close();
        await deleteDatabase('FishPondDB_bench_import');
      }
    };
    const floor = async () => {
      const raw = await openRaw('bench_import_floor');
      try {
        const at = now();
        await putAll(raw, 'customers', checked.records);
        result.floor.push(now() - at);
      } finally {
        raw.close();
        await deleteDatabase('bench_import_floor');
      }
    };
    if (run % 2 === 0) {
      await program();
      await floor();
    } else {
      await floor();
      await program();
    }
  }
  return result;
}
