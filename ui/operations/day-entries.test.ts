import { describe, expect, it } from 'vitest';
import type { Item, Pond, Product, Purchase } from '@/data/records';
import { blankDayRow, dayEntriesToWrite, followPonds, rowProblemText, type DayContext, type DayRow } from './day-entries';
import { feedFigures } from './feed-figures';

const AT = new Date(2026, 5, 20, 7).getTime();
const ponds: Pond[] = ['North', 'South', 'East'].map((name, i) => ({ id: i + 1, name, length: 10, width: 10, unit: 'm', createdAt: 0 }));
const pellets: Item = { id: 1, name: 'Pellets', weight: 25, unit: 'Kg', createdAt: 0 };
const bought: Purchase = { id: 1, invoiceNumber: 'I', itemId: 1, itemName: 'Pellets', unit: 'Kg', weight: 25, currency: 'USD', cost: 1, quantity: 2, sumCost: 2, sumWeight: 50, createdAt: 0 };
const products: Product[] = [
  { id: 1, name: 'Tilapia', quantity: 500, pondId: 1, pondName: 'North', createdAt: 0 },
  { id: 2, name: 'Catfish', quantity: 300, pondId: 2, pondName: 'South', createdAt: 0 },
  { id: 3, name: 'Catfish fry', quantity: 300, pondId: 2, pondName: 'South', createdAt: 0 },
];
const context: DayContext = { ponds, items: [pellets], products, feedFigures: feedFigures([], [bought]), moment: AT };
const rowOf = (pondId: number, fields: Partial<DayRow>): DayRow => ({ ...blankDayRow({ id: pondId }, products), ...fields });

describe("the day's rows", () => {
  it('choose the stock of a one-stock pond once the stocks are read, keeping what was typed', () => {
    const before = followPonds([], ponds, []);
    expect(before.map((r) => r.productId)).toEqual(['', '', '']);
    const typedNorth = { ...before[0]!, oxygen: '4' };
    const after = followPonds([typedNorth, before[1]!, before[2]!], ponds, products);
    expect(after.map((r) => [r.productId, r.oxygen])).toEqual([
      ['1', '4'],
      ['', ''],
      ['', ''],
    ]);
    // A stock chosen by hand stays; one moved to another pond is dropped.
    expect(followPonds([{ ...after[1]!, productId: '3' }], [ponds[1]!], products)[0]!.productId).toBe('3');
    expect(followPonds([{ ...after[0]!, productId: '2' }], [ponds[0]!], products)[0]!.productId).toBe('1');
  });
});

describe("a day's entries", () => {
  it('writes every entry of every row at the moment of the day, skipping blank rows', () => {
    const result = dayEntriesToWrite(
      [
        rowOf(1, { itemId: '1', feedQty: '12.5', dead: '4', cause: 'lowOxygen', oxygen: '2.9', temperature: '29' }),
        rowOf(2, {}),
        rowOf(3, { ph: '7.1' }),
      ],
      context,
    );
    if ('problems' in result) throw new Error(result.problems.map(rowProblemText).join('; '));
    expect(result.records.rows).toBe(2);
    expect(result.records.feed).toEqual([{ itemId: 1, itemName: 'Pellets', unit: 'Kg', quantityUsed: 12.5, pondId: 1, pondName: 'North', createdAt: AT }]);
    // North holds one stock, so it was chosen ahead.
    expect(result.records.deaths).toEqual([{ productId: 1, productName: 'Tilapia', quantity: 4, cause: 'lowOxygen', createdAt: AT }]);
    expect(result.records.readings).toEqual([
      { pondId: 1, pondName: 'North', temperature: 29, oxygen: 2.9, note: '', createdAt: AT },
      { pondId: 3, pondName: 'East', ph: 7.1, note: '', createdAt: AT },
    ]);
  });

  it.each<[string, DayRow[], string[]]>([
    ['a quantity without an item', [rowOf(1, { feedQty: '3' })], ['Row 1 (North): pick the feed item']],
    ['an item with quantity 0', [rowOf(1, { itemId: '1', feedQty: '0' })], ['Row 1 (North): the feed quantity must be a number above 0']],
    [
      'more feed over the rows than is left',
      [rowOf(1, { itemId: '1', feedQty: '30' }), rowOf(3, { itemId: '1', feedQty: '30' })],
      ['Row 2 (East): 60 Kg of Pellets exceeds the 50 Kg remaining'],
    ],
    ['dead fish of a pond with two stocks and none chosen', [rowOf(2, { dead: '3' })], ['Row 1 (South): pick the stock the dead fish were of']],
    ['a stock of another pond', [rowOf(1, { productId: '2', dead: '3' })], ['Row 1 (North): pick the stock the dead fish were of']],
    ['a cause without a count', [rowOf(1, { cause: 'disease' })], ['Row 1 (North): enter a valid number of dead fish']],
    ['a word for pH, one good row before it', [rowOf(1, { oxygen: '5' }), rowOf(3, { ph: 'ok' })], ['Row 2 (East): pH must be a number']],
  ])('with %s saves nothing and names the row', (_, rows, problems) => {
    const result = dayEntriesToWrite(rows, context);
    expect('records' in result).toBe(false);
    if ('problems' in result) expect(result.problems.map(rowProblemText)).toEqual(problems);
  });
});
