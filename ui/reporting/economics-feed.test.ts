import { describe, expect, it } from 'vitest';
import type { EconomicsRecords } from './economics-kit';
import { allocate, bagFeed, day, expectProductFigures, gramFeed, lime, line, missingReason, money, pond, productRow, rows, sale, value } from './economics-test-support';

describe('pond economics: feed', () => {
  it.each([
    {
      name: 'feed in 25 Kg bags and in grams adds up in kilograms',
      records: pond({
        purchases: [line(1, bagFeed, 20, 10), line(2, gramFeed, 1.5, 40)],
        feed: [allocate(bagFeed, 100), allocate(gramFeed, 20_000)],
      }),
      // 100 kg at 0.8 and 20 kg at 1.5 a kilogram.
      expect: { alive: 950, survival: 95, weight: 150, biomass: 142.5, sold: 0, gained: 137.5, feedKg: 120, fcr: 0.873, cost: ['USD 110'] },
    },
  ])('$name', ({ records, expect: want }) => expectProductFigures(records, want));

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
    {
      name: 'feed that is not weighed',
      patch: { purchases: [line(1, bagFeed, 20, 10), line(2, lime, 5, 2)], feed: [allocate(bagFeed, 120), allocate(lime, 10)] },
      field: 'feedKg',
      reason: 'Lime is counted in Liters, not by weight',
    },
    { name: 'feed never bought', patch: { purchases: [] }, field: 'feedCost', reason: 'No purchase price for Grower 4mm' },
  ] as const)('says which input is missing: $name', ({ patch, field, reason }) => {
    expect(missingReason(patch as Partial<EconomicsRecords>, field)).toBe(reason);
  });
});
