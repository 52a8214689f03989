import { describe, expect, it } from 'vitest';
import type { FeedAllocation, Item, Product, Purchase, Sale, Sampling, Death } from '@/data/records';
import { productStocks } from '@/data/stock';
import {
  createEconomicsModel,
  economicsIndexes,
  economicsRows,
  isMissing,
  samplingSpread,
  type EconomicsRecords,
  type EconomicsRow,
  type Figure,
  type MoneyFigure,
} from './pond-economics';

const DAY = 86_400_000;
const T0 = new Date(2025, 0, 1).getTime();
const day = (n: number) => T0 + n * DAY;
const ALL = { start: 0, end: day(365) };

const bagFeed: Item = { id: 1, name: 'Grower 4mm', weight: 25, unit: 'Kg', createdAt: T0 };
const gramFeed: Item = { id: 2, name: 'Starter crumble', weight: 1000, unit: 'g', createdAt: T0 };
const lime: Item = { id: 3, name: 'Lime', weight: 10, unit: 'Liters', createdAt: T0 };

const line = (id: number, item: Item, cost: number, quantity: number, currency = 'USD', at = T0): Purchase => ({
  id,
  invoiceNumber: `INV-${id}`,
  itemId: item.id,
  itemName: item.name,
  unit: item.unit,
  weight: item.weight,
  currency,
  cost,
  quantity,
  sumCost: cost * quantity,
  sumWeight: item.weight * quantity,
  createdAt: at,
});

let ids = 100;
const allocate = (item: Item, quantityUsed: number, at = day(10), pondId = 1, extra: Partial<FeedAllocation> = {}): FeedAllocation => ({
  id: ++ids,
  itemId: item.id,
  itemName: item.name,
  unit: item.unit,
  quantityUsed,
  pondId,
  pondName: `Pond ${pondId}`,
  createdAt: at,
  ...extra,
});
const sample = (productId: number, fishCount: number, grams: number, at: number, unit: 'g' | 'Kg' = 'Kg'): Sampling => ({
  id: ++ids,
  productId,
  productName: 'Tilapia',
  fishCount,
  totalWeight: unit === 'Kg' ? (fishCount * grams) / 1000 : fishCount * grams,
  unit,
  note: '',
  createdAt: at,
});
const sale = (productId: number, fish: number, at: number, price = 3, currency = 'USD'): Sale => ({
  id: ++ids,
  salesId: `S-${ids}`,
  customerId: 1,
  customerName: 'Market',
  pondId: 1,
  pondName: 'Pond 1',
  productId,
  productName: 'Tilapia',
  quantitySold: fish,
  salesPrice: price,
  currency,
  createdAt: at,
});
const death = (productId: number, quantity: number, at = day(20)): Death => ({ id: ++ids, productId, productName: 'Tilapia', quantity, createdAt: at });
const tilapia: Product = { id: 1, name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'Pond 1', stockingWeight: 5, createdAt: T0 };

/** The worked pond: 1,000 fish of 5 g, 50 died, 120 kg of bagged feed at 0.8 a kilogram. */
function pond(patch: Partial<EconomicsRecords> = {}): EconomicsRecords {
  return {
    products: [tilapia],
    items: [bagFeed, gramFeed, lime],
    purchases: [line(1, bagFeed, 20, 10)],
    feed: [allocate(bagFeed, 120)],
    sales: [],
    deaths: [death(1, 50)],
    samplings: [sample(1, 40, 150, day(90))],
    ...patch,
  };
}

function rows(records: EconomicsRecords, period = ALL, target: number | null = null): EconomicsRow[] {
  return economicsRows(records, economicsIndexes(records), period, target);
}
const productRow = (r: EconomicsRow[], id = 1) => r.find((row) => row.kind === 'product' && row.productId === id)!;
const pondRow = (r: EconomicsRow[], pondId: number | null = 1) => r.find((row) => row.kind === 'pond' && row.pondId === pondId)!;

const value = (f: Figure) => (isMissing(f) ? f.missing : Math.round(f.value * 1000) / 1000);
const range = (f: Figure) => (isMissing(f) ? f.missing : [f.low, f.value, f.high].map((v) => (v === undefined ? v : Math.round(v * 100) / 100)));
const money = (f: MoneyFigure) => (isMissing(f) ? f.missing : f.amounts.map((a) => `${a.currency} ${Math.round(a.value * 1000) / 1000}`));

describe('pond economics', () => {
  it.each([
    {
      name: 'the worked pond: biomass 142.5 kg, gained 137.5 kg, FCR 0.87',
      records: pond(),
      expect: { alive: 950, survival: 95, weight: 150, biomass: 142.5, sold: 0, gained: 137.5, feedKg: 120, fcr: 0.873, cost: ['USD 96'] },
    },
    {
      name: 'a sale between samplings of 120 g and 180 g is weighed at 150 g',
      records: pond({ samplings: [sample(1, 40, 120, day(60)), sample(1, 40, 180, day(90))], sales: [sale(1, 200, day(75))] }),
      // 750 alive × 0.18 = 135; sold 200 × 0.15 = 30; gained 135 + 30 − 5.
      expect: { alive: 750, survival: 95, weight: 180, biomass: 135, sold: 30, gained: 160, feedKg: 120, fcr: 0.75, cost: ['USD 96'] },
    },
    {
      name: 'a sale after the last sampling keeps its weight, never extrapolated',
      records: pond({ samplings: [sample(1, 40, 120, day(60)), sample(1, 40, 180, day(90))], sales: [sale(1, 200, day(120))] }),
      expect: { alive: 750, survival: 95, weight: 180, biomass: 135, sold: 36, gained: 166, feedKg: 120, fcr: 0.723, cost: ['USD 96'] },
    },
    {
      name: 'feed in 25 Kg bags and in grams adds up in kilograms',
      records: pond({
        purchases: [line(1, bagFeed, 20, 10), line(2, gramFeed, 1.5, 40)],
        feed: [allocate(bagFeed, 100), allocate(gramFeed, 20_000)],
      }),
      // 100 kg at 0.8 and 20 kg at 1.5 a kilogram.
      expect: { alive: 950, survival: 95, weight: 150, biomass: 142.5, sold: 0, gained: 137.5, feedKg: 120, fcr: 0.873, cost: ['USD 110'] },
    },
  ])('$name', ({ records, expect: want }) => {
    const row = productRow(rows(records));
    expect({
      alive: row.alive,
      survival: value(row.survival),
      weight: value(row.weight),
      biomass: value(row.biomass),
      sold: value(row.sold),
      gained: value(row.gained),
      feedKg: value(row.feedKg),
      fcr: value(row.fcr),
      cost: money(row.feedCost),
    }).toEqual(want);
    expect(row.weightAt).toBe(day(90));
  });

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

  it('keeps currencies apart and values allocations by their purchase line or the item average', () => {
    const records = pond({
      // Bag feed: 25 kg at 20 (0.8/kg) and 75 kg at 90 (1.2/kg) → average 1.1/kg; starter in naira.
      purchases: [line(1, bagFeed, 20, 1), line(2, bagFeed, 30, 3), line(3, gramFeed, 600, 10, 'NGN')],
      feed: [allocate(bagFeed, 10, day(10), 1, { purchaseId: 1 }), allocate(bagFeed, 10), allocate(gramFeed, 5000)],
      sales: [sale(1, 100, day(95), 4), sale(1, 10, day(95), 900, 'NGN')],
    });
    const row = productRow(rows(records));
    expect(money(row.feedCost)).toEqual(['USD 19', 'NGN 3000']);
    expect(money(row.revenue)).toEqual(['USD 400', 'NGN 9000']);
    expect(money(row.margin)).toEqual(['USD 381', 'NGN 6000']);
    expect(value(row.feedKg)).toBe(25);
  });

  it.each([
    { name: 'no sampling yet', patch: { samplings: [] }, field: 'biomass', reason: 'No sampling of Tilapia yet' },
    { name: 'no sampling: no FCR either', patch: { samplings: [] }, field: 'fcr', reason: 'No sampling of Tilapia yet' },
    {
      name: 'no stocking weight',
      patch: { products: [{ ...tilapia, stockingWeight: undefined }] },
      field: 'gained',
      reason: 'No stocking weight for Tilapia',
    },
    {
      name: 'feed that is not weighed',
      patch: { purchases: [line(1, bagFeed, 20, 10), line(2, lime, 5, 2)], feed: [allocate(bagFeed, 120), allocate(lime, 10)] },
      field: 'feedKg',
      reason: 'Lime is counted in Liters, not by weight',
    },
    { name: 'feed never bought', patch: { purchases: [] }, field: 'feedCost', reason: 'No purchase price for Grower 4mm' },
    { name: 'no feed in the period', patch: { feed: [] }, field: 'fcr', reason: 'No feed allocated to the pond in the period' },
  ] as const)('says which input is missing: $name', ({ patch, field, reason }) => {
    const row = productRow(rows(pond(patch as Partial<EconomicsRecords>)));
    expect((row[field] as { missing?: string }).missing).toBe(reason);
  });

  it('gives a 95 % range when the latest sampling weighed fewer than 30 fish', () => {
    expect(samplingSpread(30)).toBe(0);
    // t(0.975, 11) · 0.25 / √12
    expect(samplingSpread(12)).toBeCloseTo((2.201 * 0.25) / Math.sqrt(12), 6);
    const row = productRow(rows(pond({ samplings: [sample(1, 12, 150, day(90))] })));
    expect(range(row.biomass)).toEqual([119.86, 142.5, 165.14]);
    expect(range(row.gained)).toEqual([114.86, 137.5, 160.14]);
    expect(range(row.fcr)).toEqual([0.75, 0.87, 1.04]);
    // A single fish says too little to know there was any gain.
    const one = productRow(rows(pond({ samplings: [sample(1, 1, 150, day(90))] })));
    expect(value(one.fcr)).toMatch(/too few fish/);
  });

  it('measures a period from the weight at its start', () => {
    const records = pond({
      samplings: [sample(1, 40, 100, day(40)), sample(1, 40, 160, day(100))],
      feed: [allocate(bagFeed, 60, day(30)), allocate(bagFeed, 50, day(80))],
      deaths: [death(1, 50, day(20)), death(1, 10, day(85))],
      sales: [sale(1, 100, day(90))],
    });
    const row = productRow(rows(records, { start: day(70), end: day(110) }));
    // At day 70: 950 alive at 130 g = 123.5 kg. End: 840 at 160 g = 134.4; sold 100 at 150 g = 15.
    expect([value(row.biomass), value(row.sold), value(row.gained), value(row.feedKg)]).toEqual([134.4, 15, 25.9, 50]);
    // Before the first sampling the stocking weight anchors the line: day 20 lies between 5 g and 100 g.
    const early = productRow(rows(records, { start: day(20), end: day(110) }));
    expect(value(early.gained)).toBeCloseTo(134.4 + 15 - 1000 * (0.005 + (0.095 * 20) / 40), 6);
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

  it.each([
    { name: 'growth of 2 g a day reaches 500 g 160 days after 180 g', target: 500, samplings: [[120, 60], [180, 90]], at: day(250), feed: 270 },
    { name: 'a target already passed', target: 150, samplings: [[120, 60], [180, 90]], at: day(90), feed: 0 },
    { name: 'one sampling', target: 500, samplings: [[180, 90]], at: 'Needs two samplings of Tilapia to see its growth' },
    { name: 'no growth', target: 500, samplings: [[180, 60], [170, 90]], at: 'Tilapia did not grow between its last two samplings' },
    { name: 'no target', target: null, samplings: [[120, 60], [180, 90]], at: 'Type a target weight' },
  ])('plans the harvest: $name', ({ target, samplings, at, feed }) => {
    const records = pond({ samplings: samplings.map(([grams, d]) => sample(1, 40, grams, day(d))) });
    const row = productRow(rows(records, ALL, target));
    expect(isMissing(row.harvestAt) ? row.harvestAt.missing : row.harvestAt.value).toBe(at);
    // 950 fish × 0.32 kg to go at the FCR of 120 kg over 166 kg gained.
    if (feed !== undefined) expect(Math.round(value(row.feedToTarget) as number)).toBe(Math.round(feed === 0 ? 0 : 950 * 0.32 * (120 / 166)));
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
