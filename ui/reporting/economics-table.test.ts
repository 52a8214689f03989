import { describe, expect, it } from 'vitest';
import type { Product } from '@/data/records';
import { productStocks } from '@/data/stock';
import type { EconomicsRecords } from './economics-kit';
import type { EconomicsRow } from './economics-table';
import { allocate, bagFeed, day, expectProductFigures, gramFeed, lime, line, missingReason, money, pond, pondRow, productRow, rows, sale, sample, tilapia, value } from './economics-test-support';

describe('pond economics: the table', () => {
  it.each([
    {
      name: 'the worked pond: biomass 142.5 kg, gained 137.5 kg, FCR 0.87',
      records: pond(),
      expect: { alive: 950, survival: 95, weight: 150, biomass: 142.5, sold: 0, gained: 137.5, feedKg: 120, fcr: 0.873, cost: ['USD 96'] },
    },
  ])('$name', ({ records, expect: want }) => expectProductFigures(records, want));

  it('shows the worked figures in the pond total and agrees with the stock figures', () => {
    const records = pond({ sales: [sale(1, 100, day(95), 4)] });
    const r = rows(records);
    expect(r.map((row) => row.name)).toEqual(['Tilapia', 'Pond 1 total']);
    const total = pondRow(r);
    expect(total.alive).toBe(productStocks([...records.products], records.sales, records.deaths).get(1)!.remaining);
    expect([value(total.biomass), value(total.fcr), value(total.weight)]).toEqual([127.5, value(productRow(r).fcr), 150]);
    expect([money(total.revenue), money(total.margin)]).toEqual([['USD 400'], ['USD 304']]);
    // 96 of feed over 137.5 kg gained.
    expect(money(total.costPerKg)).toEqual(['USD 0.698']);
  });

  it('reads a weighed sale at its kilograms, priced per kilogram, with or without a sampling', () => {
    const weighed = { ...sale(1, 100, day(95), 4), weightSold: 20_000, weightUnit: 'g' };
    for (const samplings of [[], pond().samplings]) {
      const row = productRow(rows(pond({ sales: [weighed, sale(1, 10, day(95), 4)], samplings })));
      // 20 kg at 4 a kilogram, and 10 fish at 4 each; only the fish sold by count are weighed by
      // the sampling (150 g) or, without one, by their stocking weight (5 g).
      expect(money(row.revenue)).toEqual(['USD 120']);
      expect(value(row.sold)).toBe(samplings.length === 0 ? 20.05 : 21.5);
    }
    const unweighed = { ...tilapia, stockingWeight: undefined };
    expect(value(productRow(rows(pond({ products: [unweighed], sales: [weighed], samplings: [] }))).sold)).toBe(20);
  });

  it.each([
    { name: 'no feed in the period', patch: { feed: [] }, field: 'fcr', reason: 'No feed allocated to the pond in the period' },
  ] as const)('says which input is missing: $name', ({ patch, field, reason }) => {
    expect(missingReason(patch as Partial<EconomicsRecords>, field)).toBe(reason);
  });

  it('leaves product feed to the pond total when the pond holds several products', () => {
    const catfish: Product = { ...tilapia, id: 2, name: 'Catfish', quantity: 500, stockingWeight: 10 };
    const records = pond({
      products: [tilapia, catfish, { ...tilapia, id: 3, name: 'Carp', pondId: 2, pondName: 'Pond 2' }],
      samplings: [sample(1, 40, 150, day(90)), sample(2, 40, 200, day(90))],
    });
    const r = rows(records);
    expect(r.map((row) => row.name)).toEqual(['Catfish', 'Tilapia', 'Pond 1 total', 'Carp', 'Pond 2 total']);
    expect(value(productRow(r, 2).feedKg)).toMatch(/holds 2 products/);
    // 142.5 + 100 now, 5 + 5 at stocking: 232.5 gained on 120 kg.
    expect([value(pondRow(r).gained), value(pondRow(r).fcr)]).toEqual([232.5, 0.516]);
    expect(value(pondRow(r, 2).fcr)).toBe('No sampling of Carp yet');
  });

  it('gives the same figures when ids are not small whole numbers', () => {
    const records = pond({
      products: [tilapia, { ...tilapia, id: 2, name: 'Carp', pondId: 2, pondName: 'Pond 2' }],
      purchases: [line(1, bagFeed, 20, 1), line(2, bagFeed, 30, 3), line(3, gramFeed, 600, 10, 'NGN')],
      feed: [allocate(bagFeed, 10, day(10), 1, { purchaseId: 1 }), allocate(bagFeed, 10), allocate(gramFeed, 5000), allocate(gramFeed, 700, day(10), 2), allocate(lime, 3, day(11), 2)],
      sales: [sale(1, 100, day(95), 4), sale(2, 10, day(95), 900, 'NGN')],
      samplings: [sample(1, 40, 150, day(90)), sample(2, 40, 90, day(60)), sample(2, 40, 130, day(90))],
    });
    const big = <T extends number | undefined>(id: T): T => (id === undefined ? id : ((id + 2 ** 40 + 0.5) as T));
    const remapped: EconomicsRecords = {
      products: records.products.map((p) => ({ ...p, id: big(p.id), pondId: big(p.pondId) })),
      items: records.items.map((i) => ({ ...i, id: big(i.id) })),
      purchases: records.purchases.map((l) => ({ ...l, id: big(l.id), itemId: big(l.itemId) })),
      feed: records.feed.map((a) => ({ ...a, itemId: big(a.itemId), purchaseId: big(a.purchaseId), pondId: big(a.pondId) })),
      sales: records.sales.map((s) => ({ ...s, productId: big(s.productId) })),
      deaths: records.deaths.map((d) => ({ ...d, productId: big(d.productId) })),
      samplings: records.samplings.map((s) => ({ ...s, productId: big(s.productId) })),
    };
    const dense = rows(records);
    const sparse = rows(remapped);
    expect(sparse.map((r) => r.pondId)).toEqual(dense.map((r) => big(r.pondId ?? undefined)));
    const figures = (r: EconomicsRow[]) => r.map(({ productId, pondId, ...rest }) => rest);
    expect(figures(sparse)).toEqual(figures(dense));
    expect(money(pondRow(dense, 2).feedCost)).toBe('No purchase price for Lime');
    expect(money(pondRow(dense, 1).feedCost)).toEqual(['USD 19', 'NGN 3000']);
  });
});
