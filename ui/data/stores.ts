// Every store of a branch's database, in one list: its index line in each schema version, whether
// a backup archive carries it and the hosted cloud copy holds it (or why not), what the journal
// calls it and its records, which of its fields point into other stores, and the columns a
// register import reads into it. The schema, the backup writer and reader, the cloud copy, the
// journal's lines, "All branches" and the import all read this, so a new store is one entry
// here; the drift tests fail on a store declared without a place in the backup or the cloud copy
// and no reason given.
//
// The entries' order is the order a backup archive lists the stores in, which is fixed: archives
// already written compare equal byte for byte, and the hosted `pondwise.business_stores()` keeps
// the business stores in the same order. A new store goes at the end of the business stores.

import type { StoreName, StoreRecords } from './records';

/** A store left out of the backup or the cloud copy, with the reason. */
export interface LeftOut {
  leftOut: string;
}

/** A column a register import fills from a spreadsheet. */
export interface ImportField {
  key: string;
  /** The field's label in the register's dialog. */
  label: string;
  /** Further header texts that name it (compared without case, blanks and punctuation). */
  aliases: readonly string[];
  required?: boolean;
}

type Fields = Record<string, unknown>;

interface StoreEntry {
  /** The store's index line by the schema version that declared it; the first is when it appeared. */
  schema: Readonly<Record<number, string>>;
  /** Whether a backup archive carries the store's records. */
  backup: true | LeftOut;
  /** Whether the hosted cloud copy holds the store's records. */
  cloud: true | LeftOut;
  /**
   * Archives written before the store existed lack it: restoring one empties the store, as a
   * restore replaces everything on the device. Without it a missing store is left as it is.
   */
  emptiedWhenAbsent?: true;
  /** What the journal screen's store filter calls the store. */
  journalTitle?: string;
}

interface BusinessEntry<S extends StoreName> extends StoreEntry {
  /** What a record is called in a journal line, e.g. "Sale S-104", "Pond North". */
  journalLabel: (record: Partial<StoreRecords[S]> & Fields, id: number) => string;
  /** The fields that hold the id of a record in another store of the same branch (see all-branches.ts). */
  references?: readonly (keyof StoreRecords[S] & string)[];
  /** The columns of the register's import from a spreadsheet. */
  importFields?: readonly ImportField[];
}

const text = (value: unknown) => (typeof value === 'string' && value.trim() ? value.trim() : '');

/** "Pond North" by the record's name, "Pond #4" without one. */
const named =
  (noun: string, field = 'name') =>
  (record: Fields, id: number) =>
    text(record[field]) ? `${noun} ${text(record[field])}` : `${noun} #${id}`;

/** "Sale S-104 (Catfish)": the record's number, then what it is of. */
const numbered = (noun: string, field: string, of: string) => (record: Fields, id: number) =>
  named(noun, field)(record, id) + (text(record[of]) ? ` (${text(record[of])})` : '');

/** "Deaths of Catfish" by the product, "Deaths #3" without one. */
const ofProduct = (noun: string) => (record: Fields, id: number) => (text(record.productName) ? `${noun} of ${text(record.productName)}` : `${noun} #${id}`);

const EMAIL_ALIASES = ['e-mail', 'email address', 'mail'];
const UNIT_ALIASES = ['units', 'uom'];
const ADDRESS_ALIASES = ['street', 'location'];

/** The business stores: what the owner keeps in Pondwise. */
export const BUSINESS_STORES: { readonly [S in StoreName]: BusinessEntry<S> } = {
  items: {
    schema: { 1: '++id, name, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Items',
    journalLabel: named('Item'),
    importFields: [
      { key: 'name', label: 'Item Name', aliases: ['name', 'item'], required: true },
      { key: 'weight', label: 'Weight', aliases: ['weight per unit', 'unit weight', 'size'], required: true },
      { key: 'unit', label: 'Unit', aliases: UNIT_ALIASES },
    ],
  },
  vendors: {
    schema: { 1: '++id, name, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Vendors',
    journalLabel: named('Vendor'),
    importFields: [
      { key: 'name', label: 'Vendor Name', aliases: ['name', 'vendor', 'supplier', 'company'], required: true },
      { key: 'address', label: 'Address', aliases: ADDRESS_ALIASES, required: true },
      { key: 'phoneCode', label: 'Calling code', aliases: ['phone code', 'country code', 'dial code', 'code'] },
      { key: 'phone', label: 'Phone Number', aliases: ['phone', 'telephone', 'tel', 'mobile'], required: true },
      { key: 'email', label: 'Email', aliases: EMAIL_ALIASES, required: true },
    ],
  },
  ponds: {
    schema: { 1: '++id, name, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Ponds',
    journalLabel: named('Pond'),
    importFields: [
      { key: 'name', label: 'Pond Name', aliases: ['name', 'pond'], required: true },
      { key: 'length', label: 'Length', aliases: ['long'], required: true },
      { key: 'width', label: 'Width', aliases: ['breadth', 'wide'], required: true },
      { key: 'unit', label: 'Unit', aliases: UNIT_ALIASES },
    ],
  },
  purchases: {
    schema: { 1: '++id, itemId, createdAt', 2: '++id, itemId, invoiceNumber, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Purchases',
    journalLabel: numbered('Purchase', 'invoiceNumber', 'itemName'),
    references: ['itemId', 'vendorId'],
  },
  feed: {
    schema: { 1: '++id, purchaseId, createdAt', 2: '++id, purchaseId, pondId, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Feed allocations',
    journalLabel: (r, id) => `Feed allocation` + (text(r.itemName) ? ` of ${text(r.itemName)}` : ` #${id}`) + (text(r.pondName) ? ` to ${text(r.pondName)}` : ''),
    references: ['itemId', 'pondId', 'purchaseId'],
  },
  settings: {
    schema: { 1: '++id' },
    backup: true,
    cloud: true,
    journalTitle: 'Company settings',
    journalLabel: () => 'Company settings',
  },
  customers: {
    schema: { 3: '++id, name, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Customers',
    journalLabel: named('Customer'),
    importFields: [
      { key: 'name', label: 'Name', aliases: ['customer', 'customer name', 'full name', 'client'], required: true },
      { key: 'address', label: 'Address', aliases: ADDRESS_ALIASES },
      { key: 'phone', label: 'Phone', aliases: ['phone number', 'telephone', 'tel', 'mobile'], required: true },
      { key: 'email', label: 'Email', aliases: EMAIL_ALIASES },
      { key: 'date', label: 'Date', aliases: ['created', 'since', 'registered', 'date added'] },
    ],
  },
  products: {
    schema: { 3: '++id, name, pondId, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Products',
    journalLabel: named('Product'),
    references: ['pondId'],
    importFields: [
      { key: 'name', label: 'Product Name', aliases: ['name', 'product', 'fish', 'species'], required: true },
      { key: 'quantity', label: 'Quantity', aliases: ['initial stock', 'stock', 'count', 'number', 'qty'], required: true },
      { key: 'pond', label: 'Pond', aliases: ['pond name'] },
      { key: 'stockingWeight', label: 'Stocking weight', aliases: ['weight', 'grams', 'g per fish'] },
    ],
  },
  sales: {
    schema: { 3: '++id, salesId, customerId, productId, pondId, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Sales',
    journalLabel: numbered('Sale', 'salesId', 'productName'),
    references: ['customerId', 'pondId', 'productId'],
  },
  deaths: {
    schema: { 3: '++id, productId, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'Deaths',
    journalLabel: ofProduct('Deaths'),
    references: ['productId'],
  },
  aiChats: {
    schema: { 4: '++id, role, createdAt' },
    backup: true,
    cloud: true,
    journalTitle: 'AI chats',
    journalLabel: (_record, id) => `aiChats #${id}`,
  },
  samplings: {
    schema: { 5: '++id, productId, createdAt' },
    backup: true,
    cloud: true,
    emptiedWhenAbsent: true,
    journalTitle: 'Samplings',
    journalLabel: ofProduct('Sampling'),
    references: ['productId'],
  },
  expenses: {
    schema: { 8: '++id, category, pondId, productId, vendorId, createdAt' },
    backup: true,
    cloud: true,
    emptiedWhenAbsent: true,
    journalTitle: 'Expenses',
    journalLabel: (record, id) => (text(record.category) ? `Expense ${text(record.category)}` : `Expense #${id}`) + (text(record.reference) ? ` (${text(record.reference)})` : ''),
    references: ['vendorId', 'pondId', 'productId'],
    importFields: [
      { key: 'date', label: 'Date', aliases: ['day', 'paid on'] },
      { key: 'category', label: 'Category', aliases: ['type', 'kind', 'expense'], required: true },
      { key: 'for', label: 'For', aliases: ['pond', 'stock', 'fish stock', 'product'] },
      { key: 'vendor', label: 'Vendor', aliases: ['supplier', 'paid to', 'payee'] },
      { key: 'amount', label: 'Amount', aliases: ['cost', 'sum', 'total', 'price'], required: true },
      { key: 'currency', label: 'Currency', aliases: ['ccy'], required: true },
      { key: 'reference', label: 'Reference', aliases: ['ref', 'receipt', 'invoice', 'voucher'] },
      { key: 'note', label: 'Note', aliases: ['notes', 'memo', 'description', 'comment'] },
    ],
  },
  payments: {
    schema: { 9: '++id, kind, salesId, invoiceNumber, createdAt' },
    backup: true,
    cloud: true,
    emptiedWhenAbsent: true,
    journalTitle: 'Payments',
    journalLabel: (r, id) =>
      (r.kind === 'paid' ? 'Payment made' : 'Payment received') +
      (text(r.salesId) ? ` for ${text(r.salesId)}` : text(r.invoiceNumber) ? ` for ${text(r.invoiceNumber)}` : ` #${id}`),
  },
  waterReadings: {
    schema: { 10: '++id, pondId, createdAt' },
    backup: true,
    cloud: true,
    emptiedWhenAbsent: true,
    journalTitle: 'Water readings',
    journalLabel: (r, id) => (text(r.pondName) ? `Water reading of ${text(r.pondName)}` : `Water reading #${id}`),
    references: ['pondId'],
  },
};

export const JOURNAL_STORE = 'journal';
export const CLOUD_OUTBOX_STORE = 'cloudOutbox';

/** The stores that keep the program's own trail and queue, after the business stores. */
export const SERVICE_STORES: { readonly [name in typeof JOURNAL_STORE | typeof CLOUD_OUTBOX_STORE]: StoreEntry & { cloud: LeftOut } } = {
  /** The journal of changes: by moment, by the group one command wrote, and by each record touched. */
  journal: {
    schema: { 6: '++id, at, group, *refs' },
    backup: true,
    cloud: { leftOut: "the journal is this computer's trail of its own writes; the copy keeps each record's last state" },
    emptiedWhenAbsent: true,
    journalTitle: 'Journal',
  },
  /** The changes waiting to be sent to the branch's cloud copy, by sequence number. */
  cloudOutbox: {
    schema: { 7: '++seq' },
    backup: { leftOut: 'the changes waiting for the cloud copy belong to this computer and its copy, not to the business' },
    cloud: { leftOut: 'it is what is being sent, not something to keep' },
  },
};

export type CatalogueStore = StoreName | keyof typeof SERVICE_STORES;

/** Every store of the schema, business stores first, in backup order. */
export const STORES: { readonly [S in CatalogueStore]: StoreEntry } = { ...BUSINESS_STORES, ...SERVICE_STORES };

const names = <T extends string>(entries: { readonly [S in T]: StoreEntry }, keep: (entry: StoreEntry) => boolean): T[] =>
  (Object.keys(entries) as T[]).filter((name) => keep(entries[name]));

/** The business stores in the fixed order a backup walks them. */
export const STORE_NAMES: readonly StoreName[] = Object.keys(BUSINESS_STORES) as StoreName[];

/** The stores of a branch entry of a backup archive, in the order it holds them. */
export const BACKUP_STORES = names(STORES, (entry) => entry.backup === true);

/**
 * The stores the hosted cloud copy holds, business stores only; the hosted
 * `pondwise.business_stores()` names the same, in this order.
 */
export const CLOUD_STORES: readonly StoreName[] = names(BUSINESS_STORES, (entry) => entry.cloud === true);

/** The stores an archive written before they existed leaves empty on restore. */
export const STORES_EMPTIED_WHEN_ABSENT = new Set(names(STORES, (entry) => entry.emptiedWhenAbsent === true));

/** Each store's index lines in every schema version, oldest first: a version holds every store declared by then. */
export function schemaVersions(): Record<string, string>[] {
  const entries = Object.entries(STORES);
  const latest = Math.max(...entries.flatMap(([, entry]) => Object.keys(entry.schema).map(Number)));
  const versions: Record<string, string>[] = [];
  for (let version = 1; version <= latest; version++) {
    const stores: Record<string, string> = {};
    for (const [name, entry] of entries) {
      const declared = Object.keys(entry.schema).map(Number).filter((v) => v <= version);
      if (declared.length) stores[name] = entry.schema[Math.max(...declared)]!;
    }
    versions.push(stores);
  }
  return versions;
}

/** What a record of `store` is called in a journal line; a store without an entry by its name and id. */
export function journalLabel(store: string, record: Fields | null | undefined, id: number): string {
  const entry = Object.hasOwn(BUSINESS_STORES, store) ? BUSINESS_STORES[store as StoreName] : undefined;
  return entry ? (entry.journalLabel as (r: Fields, id: number) => string)(record ?? {}, id) : `${store} #${id}`;
}

/** What the journal screen's filter calls each store that writes journal entries. */
export const JOURNAL_TITLES: Readonly<Record<string, string>> = Object.fromEntries(
  Object.entries(STORES).flatMap(([name, entry]) => (entry.journalTitle ? [[name, entry.journalTitle]] : [])),
);

/** The columns a register import reads into `store`. */
export function importFields(store: StoreName): readonly ImportField[] {
  const fields = BUSINESS_STORES[store].importFields;
  if (!fields) throw new Error(`${store} has no import`);
  return fields;
}
