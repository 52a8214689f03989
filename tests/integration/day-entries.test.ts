// A day's entries against a real store: one transaction, one journal group, one undo.
import { beforeEach, describe, expect, it } from 'vitest';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { inChangeGroup } from '@/data/change-capture';
import { undoGroup } from '@/data/journal';
import { freshEnvironment } from '@/data/test-support';
import { saveDayEntries } from '@/operations/commands';
import type { DayRecords } from '@/operations/day-entries';

let store: BusinessStore;
beforeEach(async () => {
  freshEnvironment();
  store = openBusinessStore('FishPondDB_U_1');
  await store.items.add({ name: 'Pellets', weight: 25, unit: 'Kg', createdAt: 1 });
  await store.products.bulkAdd([
    { name: 'Tilapia', quantity: 500, pondId: 1, pondName: 'North', createdAt: 1 },
    { name: 'Catfish', quantity: 300, pondId: 2, pondName: 'South', createdAt: 1 },
  ]);
});

const AT = 1_750_000_000_000;
const day = (productId = 2): DayRecords => ({
  rows: 3,
  feed: [1, 2, 3].map((pondId) => ({ itemId: 1, itemName: 'Pellets', unit: 'Kg', quantityUsed: pondId, pondId, pondName: `P${pondId}`, createdAt: AT })),
  deaths: [
    { productId: 1, productName: 'Tilapia', quantity: 4, cause: 'lowOxygen', createdAt: AT },
    { productId, productName: 'Catfish', quantity: 2, createdAt: AT },
  ],
  readings: [{ pondId: 1, pondName: 'North', oxygen: 2.5, note: '', createdAt: AT }],
});

describe("a day's entries in the store", () => {
  it('are journalled as one group that one undo takes back whole', async () => {
    const { group } = await inChangeGroup(() => saveDayEntries(day(), store));
    expect([await store.feed.count(), await store.deaths.count(), await store.waterReadings.count()]).toEqual([3, 2, 1]);
    const entries = await store.journal.where('group').equals(group).toArray();
    expect(entries.map((e) => e.store).sort()).toEqual(['deaths', 'feed', 'waterReadings']);
    await undoGroup(group, store);
    expect([await store.feed.count(), await store.deaths.count(), await store.waterReadings.count()]).toEqual([0, 0, 0]);
  });

  it('write nothing when a stock was deleted meanwhile', async () => {
    await expect(saveDayEntries(day(9), store)).rejects.toThrow('Catfish no longer exists; nothing was saved.');
    expect([await store.feed.count(), await store.deaths.count(), await store.waterReadings.count()]).toEqual([0, 0, 0]);
  });
});
