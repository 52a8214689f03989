import { describe, expect, it } from 'vitest';
import { DEFAULT_CUSTOMERS, DEFAULT_FOOD, DEFAULT_MONEY, DEFAULT_POND, displayCurrencySign, shortenInsight } from './insights';
import type { Purchase, Sale } from '@/data/records';
import { daySlots, summarisePurchases, summariseSales } from './dashboard-figures';
import { allocation, customer, death, NOW, product, purchase, sale, viewOf } from './dashboard-test-support';

const insightsOf = (...args: Parameters<typeof viewOf>) => viewOf(...args).insights;

describe('shortenInsight', () => {
  const x = (n: number) => 'x'.repeat(n);
  it.each([
    ['collapses white space runs and trims', '  Revenue \n\t up.  ', 'Revenue up.'],
    ['keeps a text of exactly 400 characters', `${x(395)} abcd`, `${x(395)} abcd`],
    ['measures after collapsing', `${x(395)}      abcd`, `${x(395)} abcd`],
    ['cuts 401 characters at the last blank after index 360 and adds …', `${x(370)} ${'y'.repeat(30)}`, `${x(370)}…`],
    ['adds no … after a cut that ends a sentence', `${x(369)}. ${'y'.repeat(30)}`, `${x(369)}.`],
    ['keeps ? and ! endings too', `${x(369)}! ${'y'.repeat(30)}`, `${x(369)}!`],
    ['keeps all 400 when the last blank is at index 360', `${x(360)} ${'y'.repeat(40)}`, `${x(360)} ${'y'.repeat(39)}…`],
  ])('%s', (_, text, shown) => {
    expect(shortenInsight(text)).toBe(shown);
  });
});

describe('displayCurrencySign', () => {
  it.each([
    ['EUR', 'USD', '€'],
    [undefined, 'KES', 'KSh'],
    [undefined, undefined, '₦'],
    ['XOF', undefined, 'XOF'],
  ])('latest sale %s, latest purchase %s → %s', (saleCurrency, purchaseCurrency, sign) => {
    expect(displayCurrencySign(saleCurrency, purchaseCurrency)).toBe(sign);
  });

  it('takes the latest sale by date, the first stored among equal dates, and passes over one without currency', () => {
    // Sales in two currencies are written per currency; the sign is the one shown while they use one.
    const slots = daySlots(NOW);
    const sign = (sales: Sale[], purchases: Purchase[] = []) =>
      displayCurrencySign(summariseSales(sales, slots).latestCurrency, summarisePurchases(purchases, slots).latestCurrency);
    expect(sign([sale({ currency: 'EUR', createdAt: 5 }), sale({ currency: 'GBP', createdAt: 3 })])).toBe('€');
    expect(sign([sale({ currency: 'GBP', createdAt: 5 }), sale({ currency: 'EUR', createdAt: 5 })])).toBe('£');
    const purchases = [purchase({ currency: 'KES', createdAt: 9 }), purchase({ currency: 'EUR', createdAt: 1 })];
    expect(sign([sale({ currency: 'GBP', createdAt: 1 }), sale({ currency: '', createdAt: 5 })], purchases)).toBe('KSh');
  });
});

describe('empty branch', () => {
  it('shows the four default texts and no alert', () => {
    expect(insightsOf()).toEqual({ money: DEFAULT_MONEY, pond: DEFAULT_POND, customers: DEFAULT_CUSTOMERS, food: DEFAULT_FOOD, alertHigh: false });
  });
});

describe('Money & Profits', () => {
  it.each([
    [
      'sales without purchases: no cost line, a 100.0% margin',
      { sales: [sale({ salesPrice: 100, quantitySold: 3 }), sale({ salesPrice: 50, quantitySold: 1 })] },
      'Revenue $350 versus expenses $0 gives a net profit of $350 at a 100.0% margin. Sales run rate is 2 orders logged. Next action: reinvest in fast-turning stock and trim the biggest cost line.',
    ],
    [
      'purchases without sales: a net loss at 0.0% and 0 orders',
      {
        purchases: [
          purchase({ itemName: 'Grower Pellets 4mm', cost: 10, quantity: 5, currency: 'KES', createdAt: 1 }),
          purchase({ itemName: 'Lime', cost: 200, quantity: 1, currency: 'KES', createdAt: 2 }),
        ],
      },
      'Revenue KSh0 versus expenses KSh250 gives a net loss of KSh250 at a 0.0% margin. Largest cost line: Lime (KSh200). Sales run rate is 0 orders logged. Next action: raise selling price or cut the largest expense before the next purchase cycle.',
    ],
    [
      'exactly one sale line, a negative margin, the first of equal cost lines',
      {
        sales: [sale({ salesPrice: 1000, quantitySold: 1.5, currency: 'NGN' })],
        purchases: [
          purchase({ itemName: 'Lime', cost: 1000, quantity: 1, currency: 'NGN' }),
          purchase({ itemName: 'FEED', cost: 500, quantity: 1, currency: 'NGN' }),
          purchase({ itemName: 'FEED', cost: 500, quantity: 1, currency: 'NGN' }),
          purchase({ itemName: 'Nets', cost: 234.5678, quantity: 1, currency: 'NGN' }),
        ],
      },
      'Revenue ₦1,500 versus expenses ₦2,234.568 gives a net loss of ₦734.568 at a -49.0% margin. Largest cost line: Lime (₦1,000). Sales run rate is 1 order logged. Next action: raise selling price or cut the largest expense before the next purchase cycle.',
    ],
    [
      'naira sales and dollar purchases: one result per currency, never one added across them',
      {
        sales: [sale({ salesPrice: 20_000, quantitySold: 2, currency: 'NGN' })],
        purchases: [
          purchase({ itemName: 'Grower Pellets', cost: 50_000, quantity: 1, currency: 'USD' }),
          purchase({ itemName: 'Lime', cost: 760, quantity: 1, currency: 'USD' }),
        ],
      },
      'In NGN, revenue ₦40,000 versus expenses ₦0 gives a net profit of ₦40,000 at a 100.0% margin. In USD, revenue $0 versus expenses $50,760 gives a net loss of $50,760 at a 0.0% margin. Largest cost line: Grower Pellets ($50,000). Sales run rate is 1 order logged. Next action: raise selling price or cut the largest expense before the next purchase cycle.',
    ],
    [
      'an item bought in two currencies is no cost line of either; each currency names its own largest',
      {
        sales: [sale({ salesPrice: 10, quantitySold: 1, currency: 'USD' })],
        purchases: [
          purchase({ itemName: 'Lime', cost: 900, quantity: 1, currency: 'NGN' }),
          purchase({ itemName: 'Lime', cost: 9, quantity: 1, currency: 'USD' }),
          purchase({ itemName: 'Nets', cost: 2, quantity: 1, currency: 'USD' }),
          purchase({ itemName: 'Salt', cost: 100, quantity: 1, currency: 'NGN' }),
        ],
      },
      'In USD, revenue $10 versus expenses $11 gives a net loss of $1 at a -10.0% margin. In NGN, revenue ₦0 versus expenses ₦1,000 gives a net loss of ₦1,000 at a 0.0% margin. Largest cost lines: Nets ($2), Salt (₦100). Sales run rate is 1 order logged. Next action: raise selling price or cut the largest expense before the next purchase cycle.',
    ],
  ])('%s', (_, fields, text) => {
    expect(insightsOf(fields).money).toBe(text);
  });
});

describe('Pond Health', () => {
  it('does not alert at exactly 5.0 % combined', () => {
    const stock = product({ quantity: 1000 });
    expect(insightsOf({ products: [stock], deaths: [death(stock.id, 50)] })).toMatchObject({ pond: DEFAULT_POND, alertHigh: false });
  });

  it('alerts above 5 % and names every pond group above 5 %, highest rate first, shortened', () => {
    const a1 = product({ quantity: 250, pondName: 'Pond A' });
    const a2 = product({ quantity: 250, pondName: 'Pond A' });
    const b = product({ quantity: 300, pondName: 'Pond B' });
    const loose = product({ name: 'Catfish', quantity: 200, pondName: '' });
    // Stock of 0 or none: its deaths must not count, or the farm would be far above 5 %.
    const empty = product({ quantity: 0, pondName: 'Pond Z' });
    const unknown = product({ quantity: undefined, pondName: 'Pond Y' });
    const deaths = [death(a1.id, 30), death(a2.id, 10), death(loose.id, 11), death(empty.id, 500), death(unknown.id, 500)];
    const { pond, alertHigh } = insightsOf({ products: [a1, b, loose, a2, empty, unknown], deaths });
    expect(alertHigh).toBe(true);
    expect(pond).toBe(
      'Warning: The total combined farm mortality has crossed the safe 5% threshold, heavily driven by Pond A (8.0%), Catfish (5.5%). ' +
        'Check water aeration parameters, ammonia levels, and pH balances immediately to secure remaining stock. You should also deeply ' +
        'investigate if there are other underlying causes of fish mortality aside from these environmental factors—such as infectious bacterial diseases,…',
    );
    expect(pond.length).toBeLessThanOrEqual(401);
  });

  it('counts the dead of the stocked products by cause once deaths name one', () => {
    const a = product({ quantity: 200, pondName: 'Pond A' });
    const empty = product({ quantity: 0, pondName: 'Pond Z' });
    const deaths = [
      { ...death(a.id, 12), cause: 'lowOxygen' as const },
      death(a.id, 3),
      { ...death(a.id, 5), cause: 'disease' as const },
      { ...death(empty.id, 400), cause: 'theft' as const },
    ];
    const { pond, alertHigh } = insightsOf({ products: [a, empty], deaths });
    expect(alertHigh).toBe(true);
    expect(pond).toMatch(/^Warning: .* heavily driven by Pond A \(10\.0%\)\. Deaths by cause: Low oxygen 12, Disease 5, Not given 3\. Check water/);
  });

  it('leaves out a product of quantity 0 even when its deaths alone would alert', () => {
    const stocked = product({ quantity: 100 });
    const empty = product({ quantity: 0 });
    expect(insightsOf({ products: [stocked, empty], deaths: [death(empty.id, 90)] }).alertHigh).toBe(false);
  });
});

describe('Best Customers', () => {
  const walkIn = (fields: Parameters<typeof sale>[0]) => sale({ customerId: undefined as unknown as number, ...fields });
  const tail =
    '. To drive retention, consider offering bulk harvest incentives or prioritizing their next delivery cycle. Keep their contact details current, send a thank-you note after each harvest, and monitor order frequency weekly. Open the relevant tab to view full metrics.';

  it.each([
    [
      'lines without a customer id but named Ann are one buyer, apart from the customer Ann of an id',
      [sale({ customerId: 7, customerName: 'Ann', salesPrice: 10, quantitySold: 3 }), walkIn({ customerName: 'Ann', salesPrice: 10, quantitySold: 2 }), walkIn({ customerName: 'Ann', salesPrice: 10, quantitySold: 2 })],
      'Your top buyer is Ann, contributing $40 across 2 orders',
    ],
    [
      'lines without id or name are one buyer named Walk-in',
      [walkIn({ customerName: 'Ann', salesPrice: 10, quantitySold: 1 }), walkIn({ customerName: '', salesPrice: 10, quantitySold: 3 }), walkIn({ customerName: undefined as unknown as string, salesPrice: 10, quantitySold: 3 })],
      'Your top buyer is Walk-in, contributing $60 across 2 orders',
    ],
    [
      'the first of equal totals wins, and one line is one order',
      [sale({ customerId: 4, customerName: 'Bo', salesPrice: 5, quantitySold: 2 }), sale({ customerId: 5, customerName: 'Cy', salesPrice: 10, quantitySold: 1 })],
      'Your top buyer is Bo, contributing $10 across 1 order',
    ],
  ])('%s', (_, sales, start) => {
    expect(insightsOf({ sales }).customers).toBe(start + tail);
  });

  it('names the top buyer of each currency with that currency\'s total, never one added across currencies', () => {
    const sales = [
      sale({ customerId: 1, customerName: 'Ann', salesPrice: 5_000, quantitySold: 1, currency: 'NGN' }),
      sale({ customerId: 2, customerName: 'Bo', salesPrice: 30, quantitySold: 1, currency: 'USD' }),
      sale({ customerId: 1, customerName: 'Ann', salesPrice: 20, quantitySold: 1, currency: 'USD' }),
      sale({ customerId: 2, customerName: 'Bo', salesPrice: 4_000, quantitySold: 1, currency: 'NGN' }),
      sale({ customerId: 1, customerName: 'Ann', salesPrice: 500, quantitySold: 1, currency: 'NGN' }),
    ];
    expect(insightsOf({ sales }).customers).toBe(
      'Your top buyer in NGN is Ann, contributing ₦5,500 across 2 orders; in USD, Bo, contributing $30 across 1 order' + tail,
    );
  });

  it('shows a renamed customer under the current name, and keeps the copied name without a usable record', () => {
    const renamed = customer({ name: 'Ann Smith' });
    const blank = customer({ name: '' });
    const lines = (customerId: number) => [sale({ customerId, customerName: 'Ann', salesPrice: 10, quantitySold: 2 })];
    expect(insightsOf({ customers: [blank, renamed], sales: lines(renamed.id) }).customers).toMatch(/^Your top buyer is Ann Smith, /);
    expect(insightsOf({ customers: [blank, renamed], sales: lines(blank.id) }).customers).toMatch(/^Your top buyer is Ann, /);
    expect(insightsOf({ customers: [renamed], sales: lines(999) }).customers).toMatch(/^Your top buyer is Ann, /);
  });
});

describe('Feeding History', () => {
  const recent = (quantityUsed: number, itemName = 'Grower Pellets 4mm') => allocation({ quantityUsed, itemName, createdAt: NOW - 3 * 86_400_000 });
  const bought = (itemName: string, sumWeight: number) => purchase({ itemName, sumWeight });
  const forecast = (remaining: number, rate: string, days: number, date: string) =>
    `Feed remaining ~${remaining} units with a 7-day burn rate of ${rate}/day, giving roughly ${days} days of cover left. Estimated reorder date: ${date}. Spread allocations evenly across active ponds, reduce volume in any pond showing leftover pellets, and keep logging every allocation so this forecast stays accurate.`;

  it.each([
    ['7 days of cover: reorder in 4 days', [bought('Grower Pellets 4mm', 140)], [recent(30), recent(40)], forecast(70, '10.0', 7, 'Jan 19, 2025')],
    ['2 days of cover: reorder today', [bought('Grower Pellets 4mm', 90)], [recent(70)], forecast(20, '10.0', 2, 'Jan 15, 2025')],
    [
      'feed bought under pellet, FEED and food names, not Lime; Lime allocations still count as used',
      [bought('Grower Pellets 4mm', 100), bought('FEED', 50), bought('Lime', 1000), bought('Fish food', 10)],
      [recent(40), recent(30, 'Lime')],
      forecast(90, '10.0', 9, 'Jan 21, 2025'),
    ],
    ['more used than bought: nothing left, reorder today', [bought('FEED', 10)], [recent(35)], forecast(0, '5.0', 0, 'Jan 15, 2025')],
    [
      'the seven days start exactly a week before now, and future allocations count',
      [bought('FEED', 1000)],
      [allocation({ quantityUsed: 7, createdAt: NOW - 7 * 86_400_000 }), allocation({ quantityUsed: 7, createdAt: NOW + 86_400_000 }), allocation({ quantityUsed: 100, createdAt: NOW - 7 * 86_400_000 - 1 })],
      forecast(886, '2.0', 443, 'Mar 31, 2026'),
    ],
    ['only older allocations: no burn rate', [bought('FEED', 100)], [allocation({ quantityUsed: 5, createdAt: NOW - 8 * 86_400_000 })], DEFAULT_FOOD],
    ['purchases but no allocation', [bought('FEED', 100)], [], DEFAULT_FOOD],
  ])('%s', (_, purchases, feed, text) => {
    expect(insightsOf({ purchases, feed }).food).toBe(text);
  });

  it('dates a reorder beyond the last day a date can hold on that day', () => {
    const food = insightsOf({ purchases: [bought('FEED', 1e12)], feed: [recent(1)] }).food;
    expect(food).toMatch(/^Feed remaining ~999999999999 units with a 7-day burn rate of 0\.1\/day, giving roughly 6999999999993 days of cover left\. Estimated reorder date: Sep 1[23], 275760\./);
  });

  it('rounds the days of cover half up', () => {
    // 25 remaining at 10.0/day is 2.5 days: 3 days, reorder today.
    expect(insightsOf({ purchases: [bought('FEED', 95)], feed: [recent(70)] }).food).toBe(forecast(25, '10.0', 3, 'Jan 15, 2025'));
  });
});
