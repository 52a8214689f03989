// The business store of one branch. The schema versions only ever add stores and indexes, with
// no upgrade step, so a database written by any older version opens in place with its records.

import Dexie, { type Table } from 'dexie';
import { currentBusinessStoreName } from './branch-registry';
import type { StoreName, StoreRecords } from './records';
import { captureChanges, registerRecorder } from './change-capture';
import { journalRecorder, type JournalEntry } from './journal-recorder';
import { followRows } from './row-cache';

type StoreTable<S extends StoreName> = Table<StoreRecords[S], number, Omit<StoreRecords[S], 'id'>>;

const VERSION_1 = {
  items: '++id, name, createdAt',
  vendors: '++id, name, createdAt',
  ponds: '++id, name, createdAt',
  purchases: '++id, itemId, createdAt',
  feed: '++id, purchaseId, createdAt',
  settings: '++id',
};

const VERSION_2 = {
  ...VERSION_1,
  purchases: '++id, itemId, invoiceNumber, createdAt',
  feed: '++id, purchaseId, pondId, createdAt',
};

const VERSION_3 = {
  ...VERSION_2,
  customers: '++id, name, createdAt',
  products: '++id, name, pondId, createdAt',
  sales: '++id, salesId, customerId, productId, pondId, createdAt',
  deaths: '++id, productId, createdAt',
};

const VERSION_4 = {
  ...VERSION_3,
  aiChats: '++id, role, createdAt',
};

const VERSION_5 = {
  ...VERSION_4,
  samplings: '++id, productId, createdAt',
};

/** The journal of changes: by moment, by the group one command wrote, and by each record touched. */
const VERSION_6 = {
  ...VERSION_5,
  journal: '++id, at, group, *refs',
};

/** The changes waiting to be sent to the branch's cloud copy, by sequence number. */
const VERSION_7 = {
  ...VERSION_6,
  cloudOutbox: '++seq',
};

/** Every schema version as declared, oldest first; exported so tests can write old databases. */
export const SCHEMA_VERSIONS: readonly Record<string, string>[] = [VERSION_1, VERSION_2, VERSION_3, VERSION_4, VERSION_5, VERSION_6, VERSION_7];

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
