import { beforeEach, describe, expect, it } from 'vitest';
import { fillBranch, generateBranch, GENERATED_STORES, SCALES } from '../../bench/generator';
import { openBusinessStore } from '@/data/db';
import { listAll } from '@/data/queries';
import { itemFigures, productStocks } from '@/data/stock';
import { freshEnvironment } from '@/data/test-support';

beforeEach(() => {
  freshEnvironment();
});

describe('bench data generator', () => {
  it('gives the same records for the same seed and others for another seed', () => {
    const a = generateBranch('typical', 7);
    expect(generateBranch('typical', 7)).toEqual(a);
    expect(generateBranch('typical', 8).purchases).not.toEqual(a.purchases);
  });

  it('produces the typical scale with the awkward cases real data has', () => {
    const data = generateBranch('typical', 1);
    const size = SCALES.typical;
    expect(data.purchases).toHaveLength(size.purchaseLines);
    expect(new Set(data.purchases.map((p) => p.invoiceNumber)).size).toBe(size.invoices);
    expect(new Set(data.sales.map((s) => s.salesId)).size).toBe(size.sales);
    expect(data.feed).toHaveLength(size.allocations);
    expect(data.samplings).toHaveLength(size.samplings);
    expect(data.feed.some((f) => f.itemId === undefined && f.purchaseId !== undefined)).toBe(true);
    expect(data.purchases.some((p) => p.itemId > size.items)).toBe(true);
    expect(data.sales.some((s) => s.customerId > size.customers)).toBe(true);
    const foreign = data.purchases.filter((p) => p.currency !== 'USD').length;
    expect(foreign).toBeGreaterThan(0);
    expect(foreign).toBeLessThan(data.purchases.length / 4);
    // Every line of a sale shares its customer, currency and date.
    const firstLine = new Map(data.sales.map((s) => [s.salesId, s]));
    for (const s of data.sales) {
      expect([s.customerId, s.currency, s.createdAt]).toEqual([
        firstLine.get(s.salesId)!.customerId,
        firstLine.get(s.salesId)!.currency,
        firstLine.get(s.salesId)!.createdAt,
      ]);
    }
  });

  it('fills an empty store through its bulk writes, ids matching the generated references', async () => {
    const data = generateBranch('typical', 3);
    const store = openBusinessStore('FishPondDB_bench_1');
    await fillBranch(store, data);
    for (const name of GENERATED_STORES) expect(await listAll(name, store)).toEqual(data[name]);
    const [items, purchases, feed] = await Promise.all([listAll('items', store), listAll('purchases', store), listAll('feed', store)]);
    expect(itemFigures(items, purchases, feed)).toEqual(itemFigures(data.items, data.purchases, data.feed));
    expect(productStocks(data.products, await listAll('sales', store), await listAll('deaths', store))).toEqual(
      productStocks(data.products, data.sales, data.deaths),
    );
    await expect(fillBranch(store, data)).rejects.toThrow('was not empty');
  });
});
