import { describe, expect, it } from 'vitest';
import type { Pond, Product } from '@/data/records';
import { isMissing, type Figure, type MoneyFigure } from './economics-kit';
import { costIndexes, CostMemo, wholeCostRows, type CostRecords, type CostSpan, type WholeCostRow } from './economics-cost';
import { catfish, day, expense, FINGERLINGS, harvest, HARVEST, LABOUR, MARCH, NOW, pondA, pondB, POWER, sold, tilapia } from './economics-cost-test-support';
import { sample } from './economics-test-support';

const costRows = (records: CostRecords, span: CostSpan = 'cycle', branches = 1) => wholeCostRows(records, costIndexes(records), MARCH, span, NOW, branches);
const stockRow = (rows: WholeCostRow[], id = 1) => rows.find((row) => row.kind === 'product' && row.productId === id)!;
const pondRow = (rows: WholeCostRow[], id: number | null = 1) => rows.find((row) => row.kind === 'pond' && row.pondId === id)!;
const cents = (value: number) => Math.round(value * 100) / 100;
const money = (f: MoneyFigure) => (isMissing(f) ? f.missing : f.amounts.map((a) => `${a.currency} ${cents(a.value)}`).join(', '));
const kg = (f: Figure) => (isMissing(f) ? f.missing : cents(f.value));

/** The figures of a row as the table shows them, each money figure as "NGN 1234.5" per currency. */
const figures = (row: WholeCostRow) => ({
  revenue: money(row.revenue),
  fingerlings: money(row.fingerlings),
  feed: money(row.feed),
  direct: money(row.direct),
  farmShare: money(row.farmShare),
  costs: money(row.costs),
  lost: money(row.lost),
  profit: money(row.profit),
  producedKg: kg(row.producedKg),
  costPerKg: money(row.costPerKg),
  breakEven: money(row.breakEven),
  profitPerM2: money(row.profitPerM2),
});

const WORKED = {
  revenue: 'NGN 1870000',
  fingerlings: 'NGN 80000',
  feed: 'NGN 300000',
  direct: 'NGN 60000',
  farmShare: 'NGN 30000',
  costs: 'NGN 470000',
  // 150 of the 2,000 fish stocked died: 150 × ₦235 of cost per fish.
  lost: 'NGN 35250',
  profit: 'NGN 1400000',
  producedKg: 850,
  costPerKg: 'NGN 552.94',
  breakEven: 'NGN 0',
  profitPerM2: 'NGN 7000',
};

describe('whole cost and profit', () => {
  it.each<{ name: string; records: CostRecords; span?: CostSpan; want: Partial<ReturnType<typeof figures>> }>([
    { name: 'the worked harvest over its cycle', records: harvest(), want: WORKED },
    { name: 'the worked harvest over March', records: harvest(), span: 'period', want: WORKED },
    {
      name: 'two currencies, never added together',
      records: harvest({
        sales: [HARVEST, sold(1, 10, 4, day(29), { kg: 5 }, 'USD', 'S-2')],
        expenses: [FINGERLINGS, LABOUR, POWER, expense('Medicine and treatment', 100, day(12), { pondId: 1 }, 'USD')],
      }),
      want: {
        revenue: 'NGN 1870000, USD 20',
        direct: 'NGN 60000, USD 100',
        costs: 'NGN 470000, USD 100',
        profit: 'NGN 1400000, USD -80',
        producedKg: 855,
        costPerKg: 'NGN 549.71, USD 0.12',
      },
    },
    {
      name: 'a stock without a fingerlings cost',
      records: harvest({ expenses: [LABOUR, POWER] }),
      want: {
        revenue: 'NGN 1870000',
        fingerlings: 'No Fingerlings expense for Tilapia',
        feed: 'NGN 300000',
        costs: 'No Fingerlings expense for Tilapia',
        profit: 'No Fingerlings expense for Tilapia',
        costPerKg: 'No Fingerlings expense for Tilapia',
      },
    },
    {
      name: 'a farm expense while the other pond is empty',
      records: harvest({ products: [tilapia] }),
      want: { farmShare: 'NGN 90000', costs: 'NGN 530000', profit: 'NGN 1340000', costPerKg: 'NGN 623.53' },
    },
    {
      name: 'sales by count and by weight on one invoice',
      // 100 more fish by count at ₦1,000 each, weighing 0.5 kg each by the sampling.
      records: harvest({ sales: [HARVEST, sold(1, 100, 1000, day(30))], samplings: [sample(1, 40, 500, day(25))] }),
      want: { revenue: 'NGN 1970000', profit: 'NGN 1500000', producedKg: 900, costPerKg: 'NGN 522.22' },
    },
  ])('$name', ({ records, span, want }) => {
    const rows = costRows(records, span);
    expect(figures(stockRow(rows))).toMatchObject(want);
    // A pond of one stock totals the same.
    expect(figures(pondRow(rows))).toMatchObject(want);
  });

  it('shows the share key: pond area × days stocked', () => {
    const key = stockRow(costRows(harvest())).shareKey;
    expect(isMissing(key as Figure) ? key : { ...key, share: cents((key as { share: number }).share) }).toEqual({ areaM2: 200, days: 30, share: 0.33 });
  });

  it('shares only the time a pond held fish, in square metres whatever its unit', () => {
    // Pond B in feet (2,152.78 ft² = 200 m²) and stocked for the last ten days of March only.
    const feet: Pond = { ...pondB, length: 2152.7820833, width: 1, unit: 'Feet' };
    const rows = costRows(harvest({ ponds: [pondA, feet], products: [tilapia, { ...catfish, createdAt: day(20) }] }), 'period');
    // 200 × 30 against 200 × 10: three quarters of ₦90,000.
    expect(money(pondRow(rows).farmShare)).toBe('NGN 67500');
    expect(money(pondRow(rows, 2).farmShare)).toBe('NGN 22500');
  });

  it.each([
    {
      name: 'a stocked pond has no area',
      records: harvest({ ponds: [pondA, { ...pondB, length: 0 }] }),
      field: 'farmShare' as const,
      reason: "Pond B has no area, and the farm's expenses are shared by pond area × days stocked",
    },
    {
      name: 'the feed has no purchase price',
      records: harvest({ purchases: [] }),
      field: 'costs' as const,
      reason: 'No purchase price for Grower',
    },
    {
      name: 'fish sold by count with no weight known',
      records: harvest({ sales: [sold(1, 1700, 1100, day(30))] }),
      field: 'costPerKg' as const,
      reason: expect.stringMatching(/^A sale of Tilapia on .* was sold by count, and no weight of its fish is known then$/),
    },
    {
      name: 'an open stock never sampled',
      records: harvest({ products: [{ ...tilapia, closedAt: undefined }, catfish], sales: [] }),
      field: 'breakEven' as const,
      reason: 'No sampling of Tilapia yet',
    },
  ])('gives the reason when $name', ({ records, field, reason }) => {
    expect((stockRow(costRows(records))[field] as { missing?: string }).missing).toEqual(reason);
  });

  it('keeps the feed and pond expenses in the total when two stocks share a pond', () => {
    const second: Product = { ...catfish, pondId: 1, pondName: 'Pond A', quantity: 500 };
    const rows = costRows(harvest({ products: [tilapia, second], expenses: [FINGERLINGS, LABOUR, POWER, expense('Fingerlings', 10_000, day(0), { productId: 2 })] }));
    expect(rows.map((row) => row.name)).toEqual(['Catfish', 'Tilapia', 'Pond A total']);
    expect(money(stockRow(rows).feed)).toBe("Pond A held another stock at the same time: its feed and expenses are in the pond's total");
    expect(money(stockRow(rows).fingerlings)).toBe('NGN 80000');
    // Pond A alone holds fish now, so it takes the whole power bill.
    expect(figures(pondRow(rows))).toMatchObject({ fingerlings: 'NGN 90000', feed: 'NGN 300000', direct: 'NGN 60000', farmShare: 'NGN 90000', costs: 'NGN 540000' });
  });

  it('gives a stock without a pond its own figures and a "No pond" total', () => {
    // The dashboard's month once threw here: the pondless group has no id to find its sums by.
    const loose: Product = { ...catfish, id: 5, name: 'Loose', pondId: undefined, pondName: '' };
    const rows = costRows(harvest({ products: [tilapia, loose], expenses: [FINGERLINGS, LABOUR, POWER, expense('Fingerlings', 7000, day(0), { productId: 5 })] }), 'period');
    expect(rows.map((row) => row.name)).toEqual(['Tilapia', 'Pond A total', 'Loose', 'No pond total']);
    // Pond A is the one pond with fish, so it takes the whole power bill.
    expect(money(stockRow(rows).costs)).toBe('NGN 530000');
    expect([money(stockRow(rows, 5).fingerlings), money(stockRow(rows, 5).feed)]).toEqual(['NGN 7000', 'No pond: feed and pond expenses are kept by pond']);
    expect([money(pondRow(rows, null).fingerlings), money(pondRow(rows, null).farmShare)]).toEqual(['NGN 7000', 'No pond']);
  });

  it('values the standing fish of an open stock and prices them to break even', () => {
    // 1,000 of the 2,000 fish sold (500 kg for ₦300,000), 850 left at 0.6 kg.
    const open = harvest({ products: [{ ...tilapia, closedAt: undefined }, { ...catfish, closedAt: undefined }], sales: [sold(1, 1000, 600, day(25), { kg: 500 })], samplings: [sample(1, 40, 600, day(26))] });
    const row = stockRow(costRows(open, 'period'));
    // Both ponds held fish all March. Costs ₦470,000 less ₦300,000 earned, over 510 kg standing.
    expect([kg(row.producedKg), money(row.costs), money(row.breakEven)]).toEqual([1010, 'NGN 470000', 'NGN 333.33']);
  });

  it('gives, remembering its parts between writes, the rows it gives from scratch', () => {
    const memo = new CostMemo();
    let records = harvest();
    const steps: ((r: CostRecords) => CostRecords)[] = [
      (r) => ({ ...r, sales: [...r.sales, sold(1, 10, 1000, day(29), { kg: 6 })] }),
      (r) => ({ ...r, expenses: [...r.expenses, expense('Repairs', 5000, day(16), { pondId: 2 })] }),
      (r) => ({ ...r, deaths: [...r.deaths, { ...r.deaths[0], id: 77, quantity: 10 }] }),
      (r) => ({ ...r, products: r.products.map((p) => (p.id === 2 ? { ...p, closedAt: day(10) } : p)) }),
    ];
    for (const step of steps) {
      wholeCostRows(records, costIndexes(records), MARCH, 'period', NOW, 1, memo);
      records = step(records);
      const indexes = costIndexes(records);
      expect(wholeCostRows(records, indexes, MARCH, 'period', NOW, 1, memo)).toEqual(wholeCostRows(records, indexes, MARCH, 'period', NOW));
    }
  });

  it('shares each branch its own farm expenses under "All branches"', () => {
    // Two branches joined: ids end in their branch (id × 2 + branch). Pond 2 of branch 0 and pond 3 of branch 1.
    const other = (p: Product): Product => ({ ...p, id: 3, pondId: 3, pondName: 'Pond C' });
    const records = harvest({
      products: [{ ...tilapia, id: 2, pondId: 2 }, other(catfish)],
      ponds: [{ ...pondA, id: 2 }, { ...pondB, id: 3, name: 'Pond C' }],
      feed: [],
      expenses: [{ ...POWER, id: 10 }, { ...POWER, id: 11, amount: 1000 }],
    });
    const rows = costRows(records, 'cycle', 2);
    expect([money(pondRow(rows, 2).farmShare), money(pondRow(rows, 3).farmShare)]).toEqual(['NGN 90000', 'NGN 1000']);
  });
});
