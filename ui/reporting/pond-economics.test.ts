import { describe, expect, it } from 'vitest';
import type { Product } from '@/data/records';
import type { EconomicsRecords } from './economics-kit';
import type { EconomicsRow } from './economics-table';
import { createEconomicsModel } from './pond-economics';
import { ALL, allocate, bagFeed, day, death, line, pond, rows, sale, sample, tilapia } from './economics-test-support';

describe('pond economics: remembered between writes', () => {
  it('after each write redoes only the pond written to and gives the same rows as from scratch', () => {
    const catfish: Product = { ...tilapia, id: 2, name: 'Catfish', pondId: 2, pondName: 'Pond 10' };
    const loose: Product = { ...tilapia, id: 3, name: 'Loose', pondId: undefined, pondName: undefined };
    const base = pond({
      products: [tilapia, catfish, loose],
      feed: [allocate(bagFeed, 120), allocate(bagFeed, 40, day(10), 2), allocate(bagFeed, 5, day(10), 7)],
      sales: [sale(2, 10, day(80))],
      deaths: [death(1, 50), death(2, 5)],
      samplings: [sample(1, 40, 120, day(60)), sample(1, 40, 180, day(90)), sample(2, 12, 200, day(85))],
    });
    const model = createEconomicsModel();
    let records = base;
    let before = model.rows(records, ALL, 500);
    const blockOf = (r: EconomicsRow[], pondId: number | null) => r.filter((row) => row.pondId === pondId);
    const writes: [what: string, patch: (r: EconomicsRecords) => Partial<EconomicsRecords>, touched: (number | null)[]][] = [
      ['a sale added', (r) => ({ sales: [...r.sales, sale(1, 200, day(75))] }), [1]],
      ['a sampling edited in place', (r) => ({ samplings: r.samplings.map((x, i) => (i === 2 ? { ...x, totalWeight: 3 } : x)) }), [2]],
      ['feed added to a pond with no product', (r) => ({ feed: [...r.feed, allocate(bagFeed, 9, day(11), 7)] }), []],
      ['a death deleted', (r) => ({ deaths: r.deaths.slice(1) }), [1]],
      ['the sale deleted again', (r) => ({ sales: r.sales.slice(0, -1) }), [1]],
      ['two samplings added, two sales replaced', (r) => ({
        samplings: [...r.samplings, sample(1, 40, 200, day(100)), sample(3, 40, 90, day(100))],
        sales: [sale(2, 11, day(80))],
      }), [1, 2, null]],
      ['a product moved to the other pond', (r) => ({ products: r.products.map((p) => (p.id === 3 ? { ...p, pondId: 2, pondName: 'Pond 10' } : p)) }), [1, 2, null]],
      ['a purchase price changed', () => ({ purchases: [line(1, bagFeed, 30, 10)] }), [1, 2]],
    ];
    for (const [what, patch, touched] of writes) {
      records = { ...records, ...patch(records) };
      const after = model.rows(records, ALL, 500);
      expect(after, what).toEqual(rows(records, ALL, 500));
      for (const pondId of [1, 2, null]) {
        const [was, now] = [blockOf(before, pondId), blockOf(after, pondId)];
        if (!touched.includes(pondId)) expect(now.every((row, i) => row === was[i]), `${what}: pond ${pondId} kept`).toBe(true);
      }
      before = after;
    }
    // Pond 10 after Pond 1, the products without a pond last.
    expect(before.filter((r) => r.kind === 'pond').map((r) => r.name)).toEqual(['Pond 1 total', 'Pond 10 total']);
    // Another period or target walks every pond again over the remembered indexes.
    const spring = { start: day(60), end: day(120) };
    expect(model.rows(records, spring, 300)).toEqual(rows(records, spring, 300));
  });
});
