// The store catalogue against the database it declares: every store a branch's database really
// has must have a place in the backup and the cloud copy or a reason to be left out, and the
// schema versions already on users' computers never change.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { openBusinessStore, SCHEMA_VERSIONS, type BusinessStore } from './db';
import { BACKUP_STORES, BUSINESS_STORES, CLOUD_STORES, journalLabel, STORES, STORES_EMPTIED_WHEN_ABSENT, type CatalogueStore } from './stores';
import { freshEnvironment } from './test-support';

let database: BusinessStore;
beforeEach(async () => {
  freshEnvironment();
  database = openBusinessStore('FishPondDB_catalogue');
  await database.open();
});
afterEach(() => database.close());

const reasonOf = (place: true | { leftOut: string }) => (place === true ? null : place.leftOut.trim());

describe('the catalogue covers the schema', () => {
  it('gives every store of an opened database a place in the backup and the cloud copy, or a reason', () => {
    const tables = database.tables.map((t) => t.name).sort();
    expect(tables).toEqual(Object.keys(STORES).sort());
    for (const name of tables) {
      const entry = STORES[name as CatalogueStore];
      expect(BACKUP_STORES.includes(name as CatalogueStore) || reasonOf(entry.backup), `${name} in the backup`).toBeTruthy();
      expect(CLOUD_STORES.includes(name as never) || reasonOf(entry.cloud), `${name} in the cloud copy`).toBeTruthy();
    }
  });

  it('backs up and copies every business store, and keeps the archive order archives were written in', () => {
    expect(CLOUD_STORES).toEqual(Object.keys(BUSINESS_STORES));
    expect(BACKUP_STORES).toEqual([...Object.keys(BUSINESS_STORES), 'journal']);
    expect(BACKUP_STORES.slice(0, 12)).toEqual(['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings', 'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings']);
    expect([...STORES_EMPTIED_WHEN_ABSENT]).toEqual(['samplings', 'expenses', 'payments', 'waterReadings', 'journal']);
  });
});

describe('the schema versions', () => {
  // What databases on users' computers were created with: a version once shipped never changes.
  const V1 = { items: '++id, name, createdAt', vendors: '++id, name, createdAt', ponds: '++id, name, createdAt', purchases: '++id, itemId, createdAt', feed: '++id, purchaseId, createdAt', settings: '++id' };
  const V2 = { ...V1, purchases: '++id, itemId, invoiceNumber, createdAt', feed: '++id, purchaseId, pondId, createdAt' };
  const V3 = { ...V2, customers: '++id, name, createdAt', products: '++id, name, pondId, createdAt', sales: '++id, salesId, customerId, productId, pondId, createdAt', deaths: '++id, productId, createdAt' };
  const V4 = { ...V3, aiChats: '++id, role, createdAt' };
  const V5 = { ...V4, samplings: '++id, productId, createdAt' };
  const V6 = { ...V5, journal: '++id, at, group, *refs' };
  const V7 = { ...V6, cloudOutbox: '++seq' };

  it('repeats the shipped versions exactly, and a version only adds stores or indexes', () => {
    expect(SCHEMA_VERSIONS.slice(0, 7)).toEqual([V1, V2, V3, V4, V5, V6, V7]);
    expect(database.verno).toBe(SCHEMA_VERSIONS.length);
    SCHEMA_VERSIONS.slice(1).forEach((version, i) => {
      for (const store of Object.keys(SCHEMA_VERSIONS[i]!)) expect(Object.keys(version), `version ${i + 2} keeps ${store}`).toContain(store);
    });
  });
});

describe('journal labels', () => {
  it.each<[string, Record<string, unknown> | null, string]>([
    ['items', { name: ' Feed 2mm ' }, 'Item Feed 2mm'],
    ['items', { name: '' }, 'Item #7'],
    ['vendors', { name: 'Aqua' }, 'Vendor Aqua'],
    ['ponds', null, 'Pond #7'],
    ['customers', { name: 'Ada' }, 'Customer Ada'],
    ['products', { name: 'Tilapia' }, 'Product Tilapia'],
    ['purchases', { invoiceNumber: 'INV-9', itemName: 'Lime' }, 'Purchase INV-9 (Lime)'],
    ['purchases', { itemName: 'Lime' }, 'Purchase #7 (Lime)'],
    ['sales', { salesId: 'S-104', productName: 'Tilapia' }, 'Sale S-104 (Tilapia)'],
    ['sales', { salesId: 'S-104' }, 'Sale S-104'],
    ['feed', { itemName: 'Feed', pondName: 'North' }, 'Feed allocation of Feed to North'],
    ['feed', { pondName: 'North' }, 'Feed allocation #7 to North'],
    ['deaths', { productName: 'Tilapia' }, 'Deaths of Tilapia'],
    ['deaths', {}, 'Deaths #7'],
    ['samplings', { productName: 'Tilapia' }, 'Sampling of Tilapia'],
    ['samplings', {}, 'Sampling #7'],
    ['payments', { kind: 'received', salesId: 'S-104' }, 'Payment received for S-104'],
    ['payments', { kind: 'paid', invoiceNumber: 'INV-9' }, 'Payment made for INV-9'],
    ['payments', { kind: 'paid' }, 'Payment made #7'],
    ['waterReadings', { pondName: 'North' }, 'Water reading of North'],
    ['waterReadings', {}, 'Water reading #7'],
    ['settings', { companyName: 'Farm' }, 'Company settings'],
    ['aiChats', { name: 'not shown' }, 'aiChats #7'],
    ['journal', {}, 'journal #7'],
    ['toString', {}, 'toString #7'],
  ])('%s %j is %j', (store, record, label) => {
    expect(journalLabel(store, record, 7)).toBe(label);
  });
});
