import { beforeEach, describe, expect, it, vi } from 'vitest';
import Dexie from 'dexie';
import { openBusinessStore, SCHEMA_VERSIONS, type BusinessStore } from '@/data/db';
import { firstRecord, getRecord, listAll, listCreatedBetween, listOrdered, listWhereEquals } from '@/data/queries';
import {
  addRecord,
  addRecords,
  clearStore,
  deleteRecord,
  deleteRecords,
  putRecords,
  replaceInvoice,
  replaceSale,
  updateRecord,
  writeSetting,
} from '@/data/commands';
import { liveQuery } from '@/data/live';
import type { NewPurchase, NewSale } from '@/data/records';
import { updateRegisterRecord } from '@/registers/commands';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { resetRegistryBindingForTests } from '@/data/branch-registry';

let storage: MemoryStorage;
let store: BusinessStore;

beforeEach(() => {
  storage = freshEnvironment();
  store = openBusinessStore('FishPondDB_U_1');
});

const purchase = (invoiceNumber: string, itemId: number, createdAt: number): NewPurchase => ({
  invoiceNumber,
  itemId,
  itemName: `Item ${itemId}`,
  unit: 'Kg',
  weight: 25,
  currency: 'USD',
  cost: 10,
  quantity: 2,
  sumCost: 20,
  sumWeight: 50,
  createdAt,
});

const sale = (salesId: string, productId: number, createdAt = 1000): NewSale => ({
  salesId,
  customerId: 1,
  customerName: 'Ada',
  pondId: 1,
  pondName: 'North',
  productId,
  productName: 'Tilapia',
  quantitySold: 10,
  salesPrice: 3,
  currency: 'USD',
  createdAt,
});

describe('the page’s bound store', () => {
  it.each([
    [{}, 'FishPondDB_pending'],
    [{ 'fp.currentBranchId': 'abc' }, 'FishPondDB_pending'],
    [{ 'fp.currentBranchId': '0' }, 'FishPondDB_pending'],
    [{ 'fp.currentBranchId': '4' }, 'FishPondDB_4'],
    [{ 'fp.activeUserId': 'U', 'fp.currentBranchId': '4' }, 'FishPondDB_pending'],
    [{ 'fp.activeUserId': 'U', 'fp.currentBranchId.U': '2' }, 'FishPondDB_U_2'],
  ])('with %j opens %s', async (entries, name) => {
    for (const [key, value] of Object.entries(entries)) storage.setItem(key, value);
    vi.resetModules();
    const { db } = await import('@/data/db');
    expect(db.name).toBe(name);
  });
});

describe('schema versions', () => {
  it('opens a version 1 database in place at the latest version and keeps every record', async () => {
    const v1 = new Dexie('FishPondDB_old');
    v1.version(1).stores({
      items: '++id, name, createdAt',
      vendors: '++id, name, createdAt',
      ponds: '++id, name, createdAt',
      purchases: '++id, itemId, createdAt',
      feed: '++id, purchaseId, createdAt',
      settings: '++id',
    });
    await v1.table('items').bulkAdd([
      { name: 'Feed 2mm', weight: 25, unit: 'Kg', createdAt: 10 },
      { name: 'Lime', weight: 50, unit: 'Kg', createdAt: 20 },
    ]);
    await v1.table('purchases').add({ ...purchase('INV-9', 1, 30) });
    await v1.table('feed').add({ purchaseId: 1, quantityUsed: 5, createdAt: 40 });
    await v1.table('settings').add({ companyName: 'Old Farm', address: '', phone: '', email: '' });
    v1.close();

    const upgraded = openBusinessStore('FishPondDB_old');
    await upgraded.open();
    expect(upgraded.verno).toBe(SCHEMA_VERSIONS.length);
    expect((await listAll('items', upgraded)).map((i) => i.name)).toEqual(['Feed 2mm', 'Lime']);
    expect(await listWhereEquals('purchases', 'invoiceNumber', 'INV-9', upgraded)).toHaveLength(1);
    expect(await listAll('feed', upgraded)).toEqual([{ id: 1, purchaseId: 1, quantityUsed: 5, createdAt: 40 }]);
    expect((await firstRecord('settings', upgraded))?.companyName).toBe('Old Farm');
    // The stores added later are there and usable.
    await addRecord('sales', sale('S-1', 1), upgraded);
    await addRecord('aiChats', { role: 'user', createdAt: 1 }, upgraded);
    await addRecord('samplings', { productId: 1, productName: 'Tilapia', fishCount: 30, totalWeight: 4.5, unit: 'Kg', note: '', createdAt: 50 }, upgraded);
    expect(await listAll('samplings', upgraded)).toHaveLength(1);
    expect(await listAll('sales', upgraded)).toHaveLength(1);
    expect((await upgraded.journal.toArray()).map((e) => e.store)).toEqual(['sales', 'aiChats', 'samplings']);
    upgraded.close();
  });
});

describe('ordered reads', () => {
  beforeEach(async () => {
    await addRecords(
      'items',
      [
        { name: 'banana', weight: 1, unit: 'Kg', createdAt: 200 },
        { name: 'Cherry', weight: 1, unit: 'Kg', createdAt: 100 },
        { name: 'apple', weight: 1, unit: 'Kg', createdAt: 200 },
        { name: 'Apple', weight: 1, unit: 'Kg', createdAt: 300 },
        { weight: 1, unit: 'Kg', createdAt: 50 } as never, // no name
        { name: 'Dill', weight: 1, unit: 'Kg' } as never, // no createdAt
      ],
      store,
    );
  });

  it.each([
    ['createdAt', 'desc', [4, 3, 1, 2, 5]],
    ['createdAt', 'asc', [5, 2, 1, 3, 4]],
    ['name', 'asc', [4, 2, 6, 3, 1]],
    ['name', 'desc', [1, 3, 6, 2, 4]],
  ] as const)('by %s %s gives ids %j, ties in id order, records lacking the field left out', async (index, direction, ids) => {
    expect((await listOrdered('items', index, direction, store)).map((i) => i.id)).toEqual(ids);
  });

  it('selects createdAt ranges with the lower bound in and the upper bound out', async () => {
    expect((await listCreatedBetween('items', 100, 300, store)).map((i) => i.id)).toEqual([2, 1, 3]);
    expect((await listCreatedBetween('items', 200, 201, store)).map((i) => i.id)).toEqual([1, 3]);
    expect(await listCreatedBetween('items', 300, 300, store)).toEqual([]);
    expect(await listCreatedBetween('items', 400, 100, store)).toEqual([]);
  });

  it('reads the first record by lowest id, and nothing from an empty store', async () => {
    expect((await firstRecord('items', store))?.name).toBe('banana');
    expect(await firstRecord('vendors', store)).toBeUndefined();
  });
});

describe('writes', () => {
  it('updates given fields, removes fields given without a value, keeps the rest', async () => {
    const id = await addRecord('feed', { itemId: 3, itemName: 'Feed', unit: 'Kg', quantityUsed: 5, pondId: 2, pondName: 'North', createdAt: 7 }, store);
    await updateRecord('feed', id, { quantityUsed: 8, pondId: undefined, pondName: undefined }, store);
    expect(await getRecord('feed', id, store)).toEqual({ id, itemId: 3, itemName: 'Feed', unit: 'Kg', quantityUsed: 8, createdAt: 7 });
  });

  it('refuses to update a record that does not exist rather than report success', async () => {
    await expect(updateRecord('items', 42, { name: 'x' }, store)).rejects.toThrow('No record 42 in items');
    await expect(updateRegisterRecord('items', 42, { name: 'x' }, 'This item no longer exists.', store)).rejects.toThrow('This item no longer exists.');
    expect(await listAll('items', store)).toEqual([]);
  });

  it('adds several records all or none', async () => {
    const good = purchase('A', 1, 1);
    const bad = { ...purchase('A', 2, 2), note: () => 'not storable' } as unknown as NewPurchase;
    await expect(addRecords('purchases', [good, bad], store)).rejects.toThrow();
    expect(await listAll('purchases', store)).toEqual([]);
    expect(await addRecords('purchases', [good, purchase('A', 2, 2)], store)).toEqual([1, 2]);
  });

  it('replaces an invoice’s lines, leaving other invoices alone', async () => {
    const [a1, a2] = await addRecords('purchases', [purchase('A', 1, 1), purchase('A', 2, 2)], store);
    await addRecord('purchases', purchase('B', 1, 3), store);
    const fresh = await replaceInvoice([a1, a2], [purchase('A', 3, 10), purchase('A', 4, 11), purchase('A', 5, 12)], store);
    expect(fresh).toEqual([4, 5, 6]);
    expect((await listWhereEquals('purchases', 'invoiceNumber', 'A', store)).map((p) => p.itemId)).toEqual([3, 4, 5]);
    expect(await listWhereEquals('purchases', 'invoiceNumber', 'B', store)).toHaveLength(1);
  });

  it.each(['purchases', 'sales'] as const)('leaves the old %s lines in place when adding the new ones fails', async (kind) => {
    const lines = kind === 'purchases' ? [purchase('A', 1, 1), purchase('A', 2, 2)] : [sale('A', 1), sale('A', 2)];
    const other = kind === 'purchases' ? purchase('B', 3, 3) : sale('B', 3);
    const oldIds = await addRecords(kind, lines as never, store);
    const [otherId] = await addRecords(kind, [other] as never, store);
    const before = await listAll(kind, store);
    // The second new line collides with the line of invoice B, which the replacement keeps,
    // so the add fails after the old lines were already deleted inside the transaction.
    const newLines = [{ ...lines[0], itemId: 8, productId: 8 }, { ...lines[1], id: otherId }];
    const replace = kind === 'purchases' ? replaceInvoice : replaceSale;
    await expect(replace(oldIds, newLines as never, store)).rejects.toThrow();
    expect(await listAll(kind, store)).toEqual(before);
  });

  it('deletes one or several records and never cascades', async () => {
    const itemId = await addRecord('items', { name: 'Feed', weight: 25, unit: 'Kg', createdAt: 1 }, store);
    const pondId = await addRecord('ponds', { name: 'North', length: 10, width: 5, unit: 'Feet', createdAt: 1 }, store);
    const productId = await addRecord('products', { name: 'Tilapia', quantity: 100, pondId, pondName: 'North', createdAt: 1 }, store);
    const customerId = await addRecord('customers', { name: 'Ada', address: '', phone: '1', email: '', createdAt: 1 }, store);
    await addRecord('purchases', purchase('A', itemId, 1), store);
    await addRecord('feed', { itemId, itemName: 'Feed', unit: 'Kg', quantityUsed: 5, pondId, pondName: 'North', createdAt: 2 }, store);
    await addRecord('sales', { ...sale('S', productId), customerId, pondId }, store);
    await addRecord('deaths', { productId, productName: 'Tilapia', quantity: 2, createdAt: 3 }, store);

    await deleteRecord('items', itemId, store);
    await deleteRecord('ponds', pondId, store);
    await deleteRecords('products', [productId], store);
    await deleteRecords('customers', [customerId, 999], store);

    expect((await listAll('purchases', store))[0]).toMatchObject({ itemId, itemName: 'Item 1' });
    expect((await listAll('feed', store))[0]).toMatchObject({ itemId, pondId, pondName: 'North' });
    expect((await listAll('sales', store))[0]).toMatchObject({ productId, customerId, customerName: 'Ada' });
    expect((await listAll('deaths', store))[0]).toMatchObject({ productId, productName: 'Tilapia' });
    expect(await listAll('items', store)).toEqual([]);
  });

  it('restores records with their own ids after a clear', async () => {
    await addRecords('items', [{ name: 'x', weight: 1, unit: 'Kg', createdAt: 1 }], store);
    await clearStore('items', store);
    await putRecords('items', [{ id: 7, name: 'Kept id', weight: 2, unit: 'g', createdAt: 5 }], store);
    expect(await listAll('items', store)).toEqual([{ id: 7, name: 'Kept id', weight: 2, unit: 'g', createdAt: 5 }]);
    expect(await addRecord('items', { name: 'next', weight: 1, unit: 'Kg', createdAt: 6 }, store)).toBe(8);
  });

  it('writes the company details into the first Setting record, adding it only once', async () => {
    const details = { companyName: 'Lakeside', address: 'A', phone: '1', email: 'e' };
    const id = await writeSetting(details, store);
    expect(await writeSetting({ ...details, companyName: 'Lakeside Fish' }, store)).toBe(id);
    expect(await listAll('settings', store)).toEqual([{ id, ...details, companyName: 'Lakeside Fish' }]);
  });
});

describe('separation', () => {
  it('keeps branches and owners in separate databases', async () => {
    const otherBranch = openBusinessStore('FishPondDB_U_2');
    const otherOwner = openBusinessStore('FishPondDB_V_1');
    await addRecord('items', { name: 'Only in U 1', weight: 1, unit: 'Kg', createdAt: 1 }, store);
    await addRecord('items', { name: 'Only in V 1', weight: 1, unit: 'Kg', createdAt: 1 }, otherOwner);
    expect((await listAll('items', store)).map((i) => i.name)).toEqual(['Only in U 1']);
    expect(await listAll('items', otherBranch)).toEqual([]);
    expect((await listAll('items', otherOwner)).map((i) => i.name)).toEqual(['Only in V 1']);
    resetRegistryBindingForTests();
  });
});

describe('live queries', () => {
  it('recompute after a committed write to a store they read, and not for other stores', async () => {
    const seen: number[] = [];
    const subscription = liveQuery(() => listOrdered('items', 'createdAt', 'desc', store)).subscribe({
      next: (rows) => seen.push(rows.length),
    });
    // Waits for the query's next result rather than a fixed time, so a slow machine does not fail it;
    // a rerun caused by the vendor write would still show up as an extra entry before the last one.
    const reach = (length: number) => vi.waitFor(() => expect(seen.at(-1)).toBe(length), { timeout: 10_000 });
    await reach(0);
    await addRecord('items', { name: 'a', weight: 1, unit: 'Kg', createdAt: 1 }, store);
    await reach(1);
    await addRecord('vendors', { name: 'v', address: '', phoneCode: '+1', phone: '', email: '', createdAt: 1 }, store);
    await addRecords('items', [1, 2].map((n) => ({ name: `b${n}`, weight: 1, unit: 'Kg', createdAt: n })), store);
    await reach(3);
    subscription.unsubscribe();
    expect(seen).toEqual([0, 1, 3]);
  });
});
