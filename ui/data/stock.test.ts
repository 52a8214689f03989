import { describe, expect, it } from 'vitest';
import type { FeedAllocation, Item, Product, Purchase } from './records';
import { itemOfAllocation, itemStock, itemStocks, productStock, productStocks, purchaseTotals, purchasesById } from './stock';

const item = (id: number, weight = 25): Item => ({ id, name: `Item ${id}`, weight, unit: 'Kg', createdAt: 0 });

function line(id: number, itemId: number, quantity: number, cost: number, currency = 'USD', createdAt = id): Purchase {
  return {
    id,
    invoiceNumber: `INV-${id}`,
    itemId,
    itemName: `Item ${itemId}`,
    unit: 'Kg',
    weight: 25,
    currency,
    cost,
    quantity,
    sumCost: cost * quantity,
    sumWeight: 25 * quantity,
    createdAt,
  };
}

const feed = (id: number, quantityUsed: number, ref: { itemId?: number; purchaseId?: number }): FeedAllocation => ({
  id,
  quantityUsed,
  createdAt: id,
  ...ref,
});

describe('purchaseTotals', () => {
  it('adds costs across currencies and keeps the currency of the latest line by date', () => {
    // Store order differs from date order: the NGN line is newer by date than the USD line.
    const lines = [line(1, 7, 2, 1000, 'NGN', 500), line(2, 7, 1, 10, 'USD', 100), line(3, 7, 1, 30, 'USD', 800)];
    expect(purchaseTotals(lines).get(7)).toEqual({ itemId: 7, totalQty: 4, totalCost: 2040, avgCost: 510, currency: 'USD' });
    expect(purchaseTotals([line(1, 7, 1, 10, 'USD', 100), line(2, 7, 1, 20, 'NGN', 500)]).get(7)!.currency).toBe('NGN');
  });

  it('keeps store order for equal times, so the later-stored line names the currency', () => {
    const totals = purchaseTotals([line(1, 3, 1, 5, 'EUR', 100), line(2, 3, 1, 5, 'GBP', 100)]);
    expect(totals.get(3)!.currency).toBe('GBP');
  });

  it('has entries only for items with lines, deleted items included, and avgCost 0 without quantity', () => {
    const noQty = { ...line(4, 99, 0, 10), sumCost: 0 };
    const totals = purchaseTotals([line(1, 1, 3, 2), noQty]);
    expect([...totals.keys()].sort()).toEqual([1, 99]);
    expect(totals.get(99)!.avgCost).toBe(0);
    expect(totals.has(2)).toBe(false);
  });
});

describe('itemOfAllocation', () => {
  const byId = purchasesById([line(10, 4, 1, 1)]);
  it.each([
    [{ itemId: 2, purchaseId: 10 }, 2],
    [{ purchaseId: 10 }, 4],
    [{ purchaseId: 11 }, undefined],
    [{}, undefined],
  ])('%j belongs to item %j', (ref, expected) => {
    expect(itemOfAllocation(ref, byId)).toBe(expected);
  });
});

describe('itemStock', () => {
  const purchases = [line(1, 1, 4, 10), line(2, 2, 2, 10), line(3, 1, 2, 10)]; // item 1: 150 Kg, item 2: 50 Kg
  it.each([
    ['no allocations', item(1), [], { totalWeight: 150, allocatedWeight: 0, remainingWeight: 150, remainingQty: 6 }],
    ['by itemId', item(1), [feed(1, 50, { itemId: 1 })], { totalWeight: 150, allocatedWeight: 50, remainingWeight: 100, remainingQty: 4 }],
    ['through purchaseId', item(2), [feed(1, 20, { purchaseId: 2 })], { totalWeight: 50, allocatedWeight: 20, remainingWeight: 30, remainingQty: 1.2 }],
    ['purchase line gone', item(2), [feed(1, 20, { purchaseId: 77 })], { totalWeight: 50, allocatedWeight: 0, remainingWeight: 50, remainingQty: 2 }],
    ['itemId wins over purchaseId', item(2), [feed(1, 20, { itemId: 1, purchaseId: 2 })], { totalWeight: 50, allocatedWeight: 0, remainingWeight: 50, remainingQty: 2 }],
    ['unit weight 0', item(1, 0), [feed(1, 10, { itemId: 1 })], { totalWeight: 150, allocatedWeight: 10, remainingWeight: 140, remainingQty: 0 }],
    ['negative, not clamped', item(2), [feed(1, 80, { itemId: 2 })], { totalWeight: 50, allocatedWeight: 80, remainingWeight: -30, remainingQty: -1.2 }],
    ['no purchase lines', item(3), [], { totalWeight: 0, allocatedWeight: 0, remainingWeight: 0, remainingQty: 0 }],
  ] as const)('%s', (_, it_, allocations, expected) => {
    expect(itemStock(it_, purchases, [...allocations])).toEqual(expected);
  });

  it('computes all items at once the same as one at a time', () => {
    const items = [item(1), item(2), item(3, 0)];
    const allocations = [feed(1, 5, { itemId: 1 }), feed(2, 7, { purchaseId: 2 }), feed(3, 1, { purchaseId: 3 }), feed(4, 9, { itemId: 3 })];
    const all = itemStocks(items, purchases, allocations);
    for (const it_ of items) expect(all.get(it_.id)).toEqual(itemStock(it_, purchases, allocations));
    expect(all.get(1)!.allocatedWeight).toBe(6);
  });

  it('treats absent weights and quantities as 0', () => {
    const partial = { ...line(1, 1, 1, 1), sumWeight: undefined } as unknown as Purchase;
    const noQty = { id: 1, itemId: 1, createdAt: 0 } as FeedAllocation;
    expect(itemStock(item(1), [partial], [noQty])).toEqual({ totalWeight: 0, allocatedWeight: 0, remainingWeight: 0, remainingQty: 0 });
  });
});

describe('productStock', () => {
  const product = (id: number, quantity?: number): Product => ({ id, name: `P${id}`, quantity, createdAt: 0 });
  const sale = (productId: number, quantitySold?: number) => ({ productId, quantitySold });
  const death = (productId: number, quantity?: number) => ({ productId, quantity });

  it.each([
    ['nothing sold', product(1, 500), [], [], { total: 500, sold: 0, dead: 0, remaining: 500 }],
    ['sales and deaths of this product only', product(1, 500), [sale(1, 120), sale(2, 999), sale(1, 30)], [death(1, 10), death(2, 5)], { total: 500, sold: 150, dead: 10, remaining: 340 }],
    ['oversold, not clamped', product(1, 100), [sale(1, 90)], [death(1, 20)], { total: 100, sold: 90, dead: 20, remaining: -10 }],
    ['absent numbers count 0', product(1), [sale(1)], [death(1)], { total: 0, sold: 0, dead: 0, remaining: 0 }],
  ] as const)('%s', (_, p, sales, deaths, expected) => {
    expect(productStock(p, [...sales], [...deaths])).toEqual(expected);
    expect(productStocks([p], [...sales], [...deaths]).get(p.id)).toEqual(expected);
  });
});

describe('figures for all items and products agree with a line-by-line count', () => {
  // Ids far apart exercise both the array-indexed and the Map-backed sums.
  const ids = [1, 2, 300, 70_000, 2 ** 25, 2 ** 40];
  const items = ids.map((id, i) => item(id, i % 3 === 0 ? 0 : 10 + i));
  const purchases = Array.from({ length: 60 }, (_, n) =>
    line(n < 50 ? n + 1 : 2 ** 30 + n, ids[(n * 7) % ids.length], 1 + (n % 5), 3 + (n % 4), ['USD', 'NGN', 'EUR'][n % 3], 1000 - ((n * 37) % 90)),
  );
  const allocations = Array.from({ length: 40 }, (_, n) =>
    n % 4 === 0 ? feed(n + 1, 2 + n, { purchaseId: purchases[(n * 3) % 60].id }) : feed(n + 1, 1 + n, { itemId: ids[n % ids.length] }),
  );
  allocations.push(feed(99, 5, { purchaseId: 123_456 }));

  it('matches ItemStock and PurchaseTotals computed the plain way', () => {
    const figures = itemStocks(items, purchases, allocations);
    const totals = purchaseTotals(purchases);
    const sorted = [...purchases].sort((a, b) => a.createdAt - b.createdAt);
    for (const it_ of items) {
      const lines = purchases.filter((p) => p.itemId === it_.id);
      const byId = new Map(purchases.map((p) => [p.id, p]));
      const allocatedWeight = allocations
        .filter((a) => (a.itemId ?? byId.get(a.purchaseId!)?.itemId) === it_.id)
        .reduce((sum, a) => sum + a.quantityUsed, 0);
      const totalWeight = lines.reduce((sum, p) => sum + p.sumWeight, 0);
      const remainingWeight = totalWeight - allocatedWeight;
      expect(figures.get(it_.id)).toEqual({
        totalWeight,
        allocatedWeight,
        remainingWeight,
        remainingQty: it_.weight > 0 ? remainingWeight / it_.weight : 0,
      });
      if (lines.length === 0) continue;
      const entry = totals.get(it_.id)!;
      expect(entry.totalQty).toBe(lines.reduce((sum, p) => sum + p.quantity, 0));
      expect(entry.totalCost).toBeCloseTo(lines.reduce((sum, p) => sum + p.sumCost, 0), 9);
      expect(entry.currency).toBe(sorted.filter((p) => p.itemId === it_.id).at(-1)!.currency);
    }
  });

  it('matches ProductStock product by product', () => {
    const products = ids.map((id) => ({ id, name: 'P', quantity: 1000, createdAt: 0 }));
    const sales = Array.from({ length: 30 }, (_, n) => ({ productId: ids[(n * 5) % ids.length], quantitySold: n }));
    const deaths = Array.from({ length: 12 }, (_, n) => ({ productId: ids[n % ids.length], quantity: 2 * n }));
    const all = productStocks(products, sales, deaths);
    for (const p of products) expect(all.get(p.id)).toEqual(productStock(p, sales, deaths));
  });
});
