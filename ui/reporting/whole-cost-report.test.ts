import { describe, expect, it } from 'vitest';
import type { Pond, Product } from '@/data/records';
import { costIndexes, wholeCostRows, type CostRecords, type CostSpan, type WholeCostRow } from './economics-cost';
import { catfish, day, expense, harvest, MARCH, NOW, pondA, sold, tilapia } from './economics-cost-test-support';
import { allocate, death, sample } from './economics-test-support';
import { createWholeCostModel } from './whole-cost-report';

const fromScratch = (records: CostRecords, span: CostSpan) => wholeCostRows(records, costIndexes(records), MARCH, span, NOW);

// Pond A and Pond B of the worked harvest, a Pond C holding two stocks at once, and a stock without a pond.
const pondC: Pond = { id: 3, name: 'Pond C', length: 10, width: 10, unit: 'm', createdAt: day(0) };
const perch: Product = { id: 3, name: 'Perch', quantity: 400, pondId: 3, pondName: 'Pond C', createdAt: day(2) };
const carp: Product = { id: 4, name: 'Carp', quantity: 300, pondId: 3, pondName: 'Pond C', createdAt: day(8) };
const loose: Product = { id: 5, name: 'Loose', quantity: 50, pondName: '', createdAt: day(1) };
const farm = (amount: number, at: number, currency = 'NGN') => expense('Rent', amount, at, {}, currency);
const base = harvest({
  products: [{ ...tilapia, closedAt: undefined }, catfish, perch, carp, loose],
  ponds: [pondA, { ...pondA, id: 2, name: 'Pond B', width: 20 }, pondC],
  sales: [sold(1, 1700, 2200, day(30), { kg: 850 }), sold(3, 50, 900, day(20)), sold(5, 10, 3, day(12), undefined, 'USD', 'S-2')],
  samplings: [sample(1, 40, 400, day(18)), sample(3, 20, 300, day(15)), sample(4, 20, 250, day(25))],
  expenses: [
    expense('Fingerlings', 80_000, day(0), { productId: 1 }),
    expense('Fingerlings', 12_000, day(2), { productId: 3 }),
    expense('Labour', 60_000, day(15), { pondId: 1 }),
    expense('Repairs', 700, day(9), { pondId: 3 }, 'USD'),
    farm(90_000, day(20)),
    farm(40, day(21), 'USD'),
  ],
});

type Write = [what: string, patch: (r: CostRecords) => Partial<CostRecords>, kept: (number | null)[]];
const grower = { id: 1, name: 'Grower', weight: 1, unit: 'Kg', createdAt: day(0) };
// Each store is written twice in one pond before the rows are made whole again, so a pond that
// kept a stale index of the store written would show.
const WRITES: Write[] = [
  ['a weighed sale added to Pond A', (r) => ({ sales: [...r.sales, sold(1, 100, 2000, day(29), { kg: 55 })] }), [2, 3, null]],
  ['a sale edited in place', (r) => ({ sales: r.sales.map((s, i) => (i === 1 ? { ...s, quantitySold: 70 } : s)) }), [1, 2, null]],
  ['a death in the shared pond', (r) => ({ deaths: [...r.deaths, death(4, 30, day(14))] }), [1, 2, null]],
  ['a sampling of the stock without a pond', (r) => ({ samplings: [...r.samplings, sample(5, 10, 200, day(16))] }), [1, 2, 3]],
  ['feed for Pond B', (r) => ({ feed: [...r.feed, allocate(grower, 40, day(12), 2)] }), [1, 3, null]],
  ['an expense for a stock', (r) => ({ expenses: [...r.expenses, expense('Medicine and treatment', 5000, day(11), { productId: 2 })] }), [1, 3, null]],
  ['an expense for a pond, in another currency', (r) => ({ expenses: [...r.expenses, expense('Repairs', 9, day(11), { pondId: 1 }, 'USD')] }), [2, 3, null]],
  ['a farm expense, shared by every stocked pond', (r) => ({ expenses: [...r.expenses, farm(30_000, day(5))] }), [null]],
  ['a sampling of Tilapia', (r) => ({ samplings: [...r.samplings, sample(1, 40, 450, day(24))] }), [2, 3, null]],
  ['more feed for Pond B', (r) => ({ feed: [...r.feed, allocate(grower, 15, day(19), 2)] }), [1, 3, null]],
  ['a farm expense deleted', (r) => ({ expenses: r.expenses.filter((e) => e.amount !== 90_000) }), [null]],
  ['a sale deleted', (r) => ({ sales: r.sales.filter((_, i) => i !== 0) }), [2, 3, null]],
  // A record back before others is not followed: the rows are made whole again.
  ['the deletion undone, back in its place', (r) => ({ sales: [base.sales[0], ...r.sales] }), []],
  ['an expense moved from a pond to the farm', (r) => ({ expenses: r.expenses.map((e) => (e.amount === 60_000 ? { ...e, pondId: undefined } : e)) }), []],
  ['an import of many sales', (r) => ({ sales: [...r.sales, ...Array.from({ length: 80 }, (_, i) => sold(3, 1, 900, day(22) + i))] }), []],
  ['a stocking closed', (r) => ({ products: r.products.map((p) => (p.id === 3 ? { ...p, closedAt: day(26) } : p)) }), []],
  ['a pond measured again', (r) => ({ ponds: r.ponds.map((p) => (p.id === 3 ? { ...p, width: 30 } : p)) }), []],
  ['a branch switch', () => harvest(), []],
  ['a restore of the first records', () => structuredClone(base), []],
];

describe('whole cost remembered between writes', () => {
  it.each<CostSpan>(['period', 'cycle'])('gives after every kind of write the rows made from scratch, over the %s', (span) => {
    const model = createWholeCostModel();
    let records = base;
    let before = model.rows(records, MARCH, span, NOW);
    expect(before).toEqual(fromScratch(records, span));
    const blockOf = (rows: WholeCostRow[], pondId: number | null) => rows.filter((row) => row.pondId === pondId);
    for (const [what, patch, kept] of WRITES) {
      records = { ...records, ...patch(records) };
      const after = model.rows(records, MARCH, span, NOW);
      expect(after, what).toEqual(fromScratch(records, span));
      // The ponds a write did not reach hand back their rows as they were.
      for (const pondId of kept) expect(blockOf(after, pondId).every((row, i) => row === blockOf(before, pondId)[i]), `${what}: pond ${pondId} kept`).toBe(true);
      before = after;
    }
  });

  it('makes the rows again for another period, moment or branch count', () => {
    const model = createWholeCostModel();
    model.rows(base, MARCH, 'period', NOW);
    const april = { start: day(31), end: day(60) };
    expect(model.rows(base, april, 'period', NOW)).toEqual(wholeCostRows(base, costIndexes(base), april, 'period', NOW));
    expect(model.rows(base, april, 'period', NOW + 60_000)).toEqual(wholeCostRows(base, costIndexes(base), april, 'period', NOW + 60_000));
    expect(model.rows(base, april, 'period', NOW, 2)).toEqual(wholeCostRows(base, costIndexes(base), april, 'period', NOW, 2));
  });
});
