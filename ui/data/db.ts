// The business store of one branch. The schema versions only ever add stores and indexes, with
// no upgrade step, so a database written by any older version opens in place with its records.
// Each store's index lines by version are in the store catalogue (stores.ts).

import Dexie, { type Table } from 'dexie';
import { currentBusinessStoreName } from './branch-registry';
import type { StoreName, StoreRecords } from './records';
import { captureChanges, registerRecorder } from './change-capture';
import { journalRecorder, type JournalEntry } from './journal-recorder';
import { followRows } from './row-cache';
import { schemaVersions } from './stores';

type StoreTable<S extends StoreName> = Table<StoreRecords[S], number, Omit<StoreRecords[S], 'id'>>;

/** Every schema version as the store catalogue declares it, oldest first; exported so tests can write old databases. */
export const SCHEMA_VERSIONS: readonly Record<string, string>[] = schemaVersions();

registerRecorder(journalRecorder);

export type DexieOptions = ConstructorParameters<typeof Dexie>[1];

export class BusinessStore extends Dexie {
  items!: StoreTable<'items'>;
  vendors!: StoreTable<'vendors'>;
  ponds!: StoreTable<'ponds'>;
  purchases!: StoreTable<'purchases'>;
  feed!: StoreTable<'feed'>;
  settings!: StoreTable<'settings'>;
  customers!: StoreTable<'customers'>;
  products!: StoreTable<'products'>;
  sales!: StoreTable<'sales'>;
  deaths!: StoreTable<'deaths'>;
  aiChats!: StoreTable<'aiChats'>;
  samplings!: StoreTable<'samplings'>;
  payments!: StoreTable<'payments'>;
  waterReadings!: StoreTable<'waterReadings'>;
  journal!: Table<JournalEntry, number, Omit<JournalEntry, 'id'>>;

  constructor(name: string, options?: DexieOptions) {
    super(name, options);
    SCHEMA_VERSIONS.forEach((stores, index) => this.version(index + 1).stores(stores));
    followRows(this);
    captureChanges(this);
  }

  store<S extends StoreName>(name: S): StoreTable<S> {
    return this.table(name) as unknown as StoreTable<S>;
  }
}

/** A business store by database name; opened on first use, created or upgraded to the latest version. */
export function openBusinessStore(name: string, options?: DexieOptions): BusinessStore {
  return new BusinessStore(name, options);
}

/** The store of this page load, named from the current branch when the module is first loaded. */
export const db: BusinessStore = openBusinessStore(currentBusinessStoreName());
