import { afterEach, describe, expect, it } from 'vitest';
import { activateCatalogue } from '@/i18n/catalogue';
import german from '@/i18n/catalogues/de.json';
import { indexFeed } from './economics-feed';
import { indexExpenses } from './economics-share';
import { indexSales } from './economics-table';
import { expense, harvest, HARVEST, LABOUR, MARCH, NOW, POWER, sold, day, FINGERLINGS } from './economics-cost-test-support';
import { profitLossCells, profitLossDocument, profitLossRows, type ProfitLossRecords, type ProfitLossRow } from './profit-loss';

function statements(records: ProfitLossRecords, branches = 1): ProfitLossRow[] {
  const indexes = { feed: indexFeed(records.items, records.purchases, records.feed), sales: indexSales(records.sales), expenses: indexExpenses(records.expenses) };
  return profitLossRows(records, indexes, MARCH, NOW, branches);
}
/** The rows as "place | line | amount" texts, the way the table shows them. */
const lines = (rows: ProfitLossRow[]) => rows.map((row) => profitLossCells(row, 'en-US').filter((_, i) => i !== 2).join(' | '));

describe('profit and loss', () => {
  it("gives each pond's statement with its share of the farm's expenses, then the farm's", () => {
    expect(lines(statements(harvest()))).toEqual([
      'Pond A | Revenue | ₦1,870,000',
      'Pond A | Feed | ₦300,000',
      'Pond A | Fingerlings | ₦80,000',
      'Pond A | Labour | ₦60,000',
      'Pond A | Share of farm expenses (33.33%: 200 m² × 30 d) | ₦30,000',
      'Pond A | Profit | ₦1,400,000',
      'Pond B | Revenue | ₦0',
      'Pond B | Feed | ₦0',
      'Pond B | Share of farm expenses (66.67%: 400 m² × 30 d) | ₦60,000',
      'Pond B | Profit | -₦60,000',
      'Farm | Revenue | ₦1,870,000',
      'Farm | Feed | ₦300,000',
      'Farm | Fingerlings | ₦80,000',
      'Farm | Labour | ₦60,000',
      'Farm | Power and fuel | ₦90,000',
      'Farm | Profit | ₦1,340,000',
    ]);
  });

  it('keeps each currency in a statement of its own, and an added category after the fixed ones', () => {
    const rows = statements(
      harvest({
        products: [harvest().products[0]],
        sales: [HARVEST, sold(1, 10, 4, day(29), { kg: 5 }, 'USD', 'S-2')],
        expenses: [FINGERLINGS, LABOUR, POWER, expense('Security', 50, day(3), {}, 'USD'), expense('Labour', 10, day(3), { pondId: 1 }, 'USD')],
      }),
    );
    expect(lines(rows.filter((row) => row.place === 'Farm' && row.currency === 'USD'))).toEqual([
      'Farm | Revenue | $20',
      'Farm | Feed | $0',
      'Farm | Labour | $10',
      'Farm | Security | $50',
      'Farm | Profit | -$40',
    ]);
    // Pond A is the one pond with fish, so the farm's dollars fall to it whole.
    expect(lines(rows.filter((row) => row.place === 'Pond A' && row.currency === 'USD')).at(-2)).toBe('Pond A | Share of farm expenses (100%: 200 m² × 30 d) | $50');
  });

  it('gives no profit while a feed cost is unknown, and says why', () => {
    const rows = statements(harvest({ purchases: [] }));
    const profit = rows.find((row) => row.place === 'Farm' && row.kind === 'profit')!;
    expect(profit.amount).toEqual({ missing: 'No purchase price for Grower' });
    expect(profitLossDocument(rows, 'Fish Farm Ltd', MARCH).summary).toContain('— No purchase price for Grower');
  });

  it('gives every branch its own farm statement under "All branches"', () => {
    // Branch of an id: id % 2. Pond 2 and its stock are branch 0's; pond 3 and the second power bill branch 1's.
    const records = harvest({
      products: [{ ...harvest().products[0], id: 2, pondId: 2 }],
      ponds: [{ ...harvest().ponds[0], id: 2 }, { ...harvest().ponds[1], id: 3, name: 'Pond C' }],
      feed: [],
      sales: [{ ...HARVEST, id: 10, productId: 2 }],
      expenses: [{ ...POWER, id: 20 }, { ...POWER, id: 21, amount: 1000 }],
    });
    const farms = statements(records, 2).filter((row) => row.place === 'Farm' && row.kind === 'profit');
    expect(farms.map((row) => [row.branch, row.amount])).toEqual([
      [0, 1_780_000],
      [1, -1000],
    ]);
  });
});

describe('profit and loss in the interface language', () => {
  afterEach(() => activateCatalogue('en', {}));

  it('names its lines and gives the reason behind a missing profit in German, on screen and in the PDF', () => {
    activateCatalogue('de', german);
    const rows = statements(harvest({ purchases: [] }));
    expect(lines(rows).slice(0, 2)).toEqual(['Pond A | Umsatz | ₦1,870,000', 'Pond A | Futter | —']);
    const farmProfit = rows.find((row) => row.kind === 'profit' && row.pondId === null)!;
    expect(farmProfit.place).toBe('Betrieb');
    expect(farmProfit.line).toBe('Gewinn');
    expect(farmProfit.amount).toEqual({ missing: 'Kein Einkaufspreis für Grower' });
    const shareLine = rows.find((row) => row.line.startsWith('Anteil an Betriebsausgaben'))!.line;
    expect(shareLine).toBe('Anteil an Betriebsausgaben (33.33 %: 200 m² × 30 T.)');
    expect(profitLossDocument(rows, 'Fish Farm Ltd', MARCH).summary).toContain('— Kein Einkaufspreis für Grower');
  });
});
