import { describe, expect, it } from 'vitest';
import { isClosed, pickableStocks } from './stockings';

const STOCKS = [
  { id: 1, closedAt: undefined },
  { id: 2, closedAt: 1_700_000_000_000 },
  { id: 3 },
  { id: 4, closedAt: Number.NaN },
];

describe('open and closed stockings', () => {
  it.each<[boolean, number | string | undefined, number[]]>([
    // show closed, the id a record names, the stocks offered
    [false, undefined, [1, 3, 4]],
    [false, '', [1, 3, 4]],
    [false, '2', [1, 2, 3, 4]],
    [false, 2, [1, 2, 3, 4]],
    [false, 1, [1, 3, 4]],
    [true, undefined, [1, 2, 3, 4]],
  ])('show closed %s, keeping %o', (showClosed, keep, ids) => {
    expect(pickableStocks(STOCKS, showClosed, keep).map((s) => s.id)).toEqual(ids);
  });

  it('counts only a real date as closed', () => {
    expect(STOCKS.map(isClosed)).toEqual([false, true, false, false]);
  });
});
