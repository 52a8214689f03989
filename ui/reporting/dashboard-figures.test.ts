import { describe, expect, it } from 'vitest';
import { axisFigure, purchaseCostTexts } from './dashboard-figures';
import { createDashboardModel } from './dashboard-model';
import { allocation, DAY, dayStart, death, item, NOW, pond, product, purchase, records, sale, viewOf } from './dashboard-test-support';

const zeros = new Array(14).fill(0);

describe('empty branch', () => {
  it('shows five zero figures, empty bar and pie data, flat days and a profit of 0', () => {
    const view = viewOf();
    expect(view.figures).toEqual({ items: 0, totalPurchaseCost: 0, purchaseCostByCurrency: [], feedRecords: 0, ponds: 0, remainingWeight: 0 });
    expect([view.itemStock, view.purchaseCost, view.fishStock]).toEqual([[], [], []]);
    expect(view.feedUse.map((p) => p.used)).toEqual(zeros);
    expect(view.salesByDay.map((p) => [p.revenue, p.qty])).toEqual(zeros.map(() => [0, 0]));
    expect(view.resultByDay.map((p) => p.profit)).toEqual(zeros);
    expect(view.result).toEqual({ word: 'Profit', amount: '0', loss: false });
  });

  it('labels the fourteen days oldest first, ending today', () => {
    const labels = viewOf().feedUse.map((p) => p.day);
    expect(labels).toHaveLength(14);
    expect([labels[0], labels[12], labels[13]]).toEqual(['Jan 2', 'Jan 14', 'Jan 15']);
  });
});

describe('key figures', () => {
  it('counts records, sums costs per currency and clamps the remaining weight at 0', () => {
    const view = viewOf({
      items: [item(), item()],
      ponds: [pond()],
      purchases: [purchase({ cost: 100, quantity: 1, currency: 'NGN', weight: 10 }), purchase({ cost: 50, quantity: 1, currency: 'USD', weight: 10 })],
      feed: [allocation({ quantityUsed: 15 }), allocation({ quantityUsed: 15 }), allocation({ quantityUsed: 1 })],
    });
    expect(view.figures).toMatchObject({ items: 2, feedRecords: 3, ponds: 1, remainingWeight: 0 });
    expect(view.figures.purchaseCostByCurrency).toEqual([{ currency: 'NGN', sum: 100 }, { currency: 'USD', sum: 50 }]);
    const some = viewOf({ purchases: [purchase({ weight: 25, quantity: 2 })], feed: [allocation({ quantityUsed: 12.5, unit: 'g' })] });
    expect(some.figures.remainingWeight).toBe(37.5);
  });
});

describe('the Total Purchase Cost card', () => {
  it.each([
    ['no purchases', [], ['0']],
    ['one currency: the bare sum, as it always read', [['USD', 1_234_567.5], ['USD', 10]], ['1,234,577.5']],
    ['two currencies: one amount per currency, in order of first use', [['NGN', 50_000], ['USD', 760], ['NGN', 10]], ['₦50,010', '$760']],
    ['three currencies', [['USD', 1], ['EUR', 2], ['KES', 3]], ['$1', '€2', 'KSh3']],
  ] as [string, [string, number][], string[]][])('%s', (_case, lines, texts) => {
    const view = viewOf({ purchases: lines.map(([currency, cost]) => purchase({ cost, quantity: 1, currency })) });
    expect(purchaseCostTexts(view.figures, 'en-US')).toEqual(texts);
  });
});

describe('stock per item', () => {
  it('merges items of one name, lists purchase names before allocation-only names and clamps remaining at 0', () => {
    const view = viewOf({
      purchases: [
        purchase({ itemId: 1, itemName: 'Starter', sumWeight: 100, sumCost: 40 }),
        purchase({ itemId: 2, itemName: 'Grower', sumWeight: 50, sumCost: 30 }),
        purchase({ itemId: 3, itemName: 'Starter', sumWeight: 20, sumCost: 5 }),
      ],
      feed: [
        allocation({ itemId: 9, itemName: 'Lime', quantityUsed: 4 }),
        allocation({ itemId: 2, itemName: 'Grower', quantityUsed: 80 }),
        allocation({ itemId: 1, itemName: 'Starter', quantityUsed: 20 }),
      ],
    });
    expect(view.itemStock).toEqual([
      { name: 'Starter', purchased: 120, used: 20, remaining: 100 },
      { name: 'Grower', purchased: 50, used: 80, remaining: 0 },
      { name: 'Lime', purchased: 0, used: 4, remaining: 0 },
    ]);
    expect(view.purchaseCost).toEqual([
      { name: 'Starter', value: 45 },
      { name: 'Grower', value: 30 },
    ]);
  });

  it('puts an allocation without a name under the item of its purchase line, and leaves it out when the line is gone', () => {
    const line = purchase({ itemName: 'Grower', sumWeight: 50 });
    const view = viewOf({
      purchases: [line],
      feed: [
        allocation({ itemId: undefined, itemName: undefined, purchaseId: line.id, quantityUsed: 10 }),
        allocation({ itemId: undefined, itemName: undefined, purchaseId: 4040, quantityUsed: 7 }),
      ],
    });
    expect(view.itemStock).toEqual([{ name: 'Grower', purchased: 50, used: 10, remaining: 40 }]);
    // Every allocation still counts as feed used.
    expect(view.figures.remainingWeight).toBe(33);
  });

  it('gives such an allocation to the name its line carries, with nothing left over from an earlier computation', () => {
    // Item 1 was renamed between the two lines.
    const starter = purchase({ itemId: 1, itemName: 'Starter', sumWeight: 100 });
    const grower = purchase({ itemId: 1, itemName: 'Grower', sumWeight: 50 });
    const takenFrom = (line: typeof starter, quantityUsed: number) => allocation({ itemId: undefined, itemName: undefined, purchaseId: line.id, quantityUsed });
    expect(viewOf({ purchases: [starter, grower], feed: [takenFrom(starter, 10)] }).itemStock).toEqual([
      { name: 'Starter', purchased: 100, used: 10, remaining: 90 },
      { name: 'Grower', purchased: 50, used: 0, remaining: 50 },
    ]);
    expect(viewOf({ purchases: [starter, grower], feed: [takenFrom(grower, 4)] }).itemStock).toEqual([
      { name: 'Starter', purchased: 100, used: 0, remaining: 100 },
      { name: 'Grower', purchased: 50, used: 4, remaining: 46 },
    ]);
  });
});

describe('last fourteen days', () => {
  it('counts a record from the first slot start up to, not including, tomorrow', () => {
    const view = viewOf({
      feed: [
        allocation({ quantityUsed: 1, createdAt: dayStart(-13) - 1 }),
        allocation({ quantityUsed: 2, createdAt: dayStart(-13) }),
        allocation({ quantityUsed: 4, createdAt: dayStart(-13) + DAY - 1 }),
        allocation({ quantityUsed: 8, createdAt: NOW }),
        allocation({ quantityUsed: 16, createdAt: dayStart(1) }),
      ],
    });
    expect(view.feedUse.map((p) => p.used)).toEqual([6, ...zeros.slice(2), 8]);
  });

  it('counts a sale dated tomorrow in the fish stock but in no day', () => {
    const fish = product({ name: 'Tilapia', quantity: 100 });
    const view = viewOf({
      products: [fish],
      sales: [sale({ productId: fish.id, quantitySold: 10, salesPrice: 3, createdAt: dayStart(1) + 60_000 })],
      deaths: [death(fish.id, 5)],
    });
    expect(view.fishStock).toEqual([{ name: 'Tilapia', sold: 10, dead: 5, remaining: 85 }]);
    expect(view.salesByDay.every((p) => p.revenue === 0 && p.qty === 0)).toBe(true);
    expect(view.result.amount).toBe('0');
  });

  it('shows a result of -250.5 as a loss with its minus sign', () => {
    const view = viewOf({
      sales: [sale({ salesPrice: 25, quantitySold: 4, createdAt: dayStart(-2) })],
      purchases: [purchase({ cost: 350.5, quantity: 1, createdAt: dayStart(0) + 5 }), purchase({ cost: 999, quantity: 1, createdAt: dayStart(-20) })],
    });
    expect(view.result).toEqual({ word: 'Loss', amount: '-250.5', loss: true });
    expect(view.salesByDay[11]).toEqual({ day: 'Jan 13', revenue: 100, qty: 4 });
    expect(view.resultByDay[13]).toEqual({ day: 'Jan 15', revenue: 0, expense: 350.5, profit: -350.5 });
  });
});

describe('money charts over several currencies', () => {
  const mixed = {
    purchases: [
      purchase({ itemName: 'Lime', cost: 900, quantity: 1, currency: 'NGN', createdAt: dayStart(-1) }),
      purchase({ itemName: 'Nets', cost: 40, quantity: 1, currency: 'USD', createdAt: dayStart(0) }),
      purchase({ itemName: 'Lime', cost: 9, quantity: 1, currency: 'USD', createdAt: dayStart(-40) }),
    ],
    sales: [
      sale({ salesPrice: 1_000, quantitySold: 2, currency: 'NGN', createdAt: dayStart(-1) }),
      sale({ salesPrice: 5, quantitySold: 3, currency: 'USD', createdAt: dayStart(-1) }),
    ],
  };

  it('gives each currency its own pie, days and result, sales currencies first', () => {
    const view = viewOf(mixed);
    expect(view.inCurrencies.map((part) => [part.currency, part.purchaseCost, part.result])).toEqual([
      ['NGN', [{ name: 'Lime', value: 900 }], { word: 'Profit', amount: '₦1,100', loss: false }],
      [
        'USD',
        [
          { name: 'Nets', value: 40 },
          { name: 'Lime', value: 9 },
        ],
        { word: 'Loss', amount: '-$25', loss: true },
      ],
    ]);
    const [naira, dollars] = view.inCurrencies;
    expect(naira.salesByDay[12]).toEqual({ day: 'Jan 14', revenue: 2_000, qty: 2 });
    expect(dollars.salesByDay[12]).toEqual({ day: 'Jan 14', revenue: 15, qty: 3 });
    expect([naira.resultByDay[12], dollars.resultByDay[13]]).toEqual([
      { day: 'Jan 14', revenue: 2_000, expense: 900, profit: 1_100 },
      { day: 'Jan 15', revenue: 0, expense: 40, profit: -40 },
    ]);
  });

  it('gives a currency only purchases use zero sales, and one only sales use an empty pie', () => {
    const view = viewOf({ purchases: [purchase({ currency: 'USD', cost: 7, createdAt: dayStart(0) })], sales: [sale({ currency: 'NGN', createdAt: dayStart(0) })] });
    const [naira, dollars] = view.inCurrencies;
    expect([naira.currency, naira.purchaseCost, naira.result.amount]).toEqual(['NGN', [], '₦10']);
    expect([dollars.currency, dollars.salesByDay.every((p) => p.revenue === 0 && p.qty === 0), dollars.result.amount]).toEqual(['USD', true, '-$7']);
  });

  it('leaves the charts over all records alone while one currency is used', () => {
    const view = viewOf({ purchases: [purchase({ currency: 'NGN' })], sales: [sale({ currency: 'NGN' })] });
    expect(view.inCurrencies).toEqual([]);
    expect(viewOf().inCurrencies).toEqual([]);
  });
});

describe('fish stock per product', () => {
  it('keeps store order and an unclamped remaining, with a product of no sales at its full stock', () => {
    const a = product({ name: 'Carp', quantity: 10 });
    const b = product({ name: 'Perch', quantity: undefined });
    const view = viewOf({ products: [a, b], sales: [sale({ productId: a.id, quantitySold: 12 })], deaths: [death(b.id, 3)] });
    expect(view.fishStock).toEqual([
      { name: 'Carp', sold: 12, dead: 0, remaining: -2 },
      { name: 'Perch', sold: 0, dead: 3, remaining: -3 },
    ]);
  });
});

describe('dashboard model', () => {
  it('redoes only what a write touched and moves the days on at midnight', () => {
    let now = NOW;
    const model = createDashboardModel({ clock: () => now, locale: 'en-US' });
    const base = records({ purchases: [purchase({ createdAt: NOW })], sales: [sale({ createdAt: NOW })], feed: [allocation({ createdAt: NOW })] });
    const first = model.compute(base);
    const same = model.compute({ ...base });
    expect(same.purchaseCost).toBe(first.purchaseCost);
    expect(same.insights).toBe(first.insights);

    const afterSale = model.compute({ ...base, sales: [...base.sales, sale({ salesPrice: 90, createdAt: NOW })] });
    expect(afterSale.purchaseCost).toBe(first.purchaseCost);
    expect(afterSale.feedUse).toBe(first.feedUse);
    expect(afterSale.salesByDay[13].revenue).toBe(100);
    expect(afterSale.insights.money).not.toBe(first.insights.money);

    now = dayStart(1) + 1;
    const tomorrow = model.compute({ ...base });
    expect(tomorrow.feedUse.map((p) => p.day).slice(-2)).toEqual(['Jan 15', 'Jan 16']);
    expect(tomorrow.feedUse[12].used).toBe(1);
  });
});

describe('axis labels', () => {
  it.each([
    [0, '0'],
    [9999.5, '9,999.5'],
    [-2500, '-2,500'],
    [12_345, '12.3K'],
    [-13_130, '-13.1K'],
    [1_000_000_000, '1B'],
    [1_234_567_895, '1.2B'],
  ])('%d reads %s', (value, label) => {
    expect(axisFigure(value, 'en-US')).toBe(label);
  });
});
