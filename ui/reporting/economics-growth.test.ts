import { describe, expect, it } from 'vitest';
import type { EconomicsRecords } from './economics-kit';
import { indexSamplings, samplingSpread, weightAt, type GrowthSeries } from './economics-growth';
import { allocate, bagFeed, day, death, expectProductFigures, missingReason, pond, productRow, range, rows, sale, sample, tilapia, value } from './economics-test-support';

describe('pond economics: growth', () => {
  const series: GrowthSeries = { at: [day(10), day(20)], kg: [0.1, 0.2], fish: [40, 40] };
  const stocking = { at: day(0), kg: 0.05 };
  it.each([
    { name: 'between samplings, on the straight line', series, stocking: null, at: day(15), kg: 0.15 },
    { name: 'on a sampling day, its weight', series, stocking: null, at: day(10), kg: 0.1 },
    { name: 'after the last sampling, held', series, stocking: null, at: day(40), kg: 0.2 },
    { name: 'before the first sampling without a stocking weight, unknown', series, stocking: null, at: day(5), kg: NaN },
    { name: 'before the first sampling, from the stocking weight', series, stocking, at: day(5), kg: 0.075 },
    { name: 'without samplings, the stocking weight', series: undefined, stocking, at: day(5), kg: 0.05 },
    { name: 'before stocking, unknown', series: undefined, stocking, at: day(-1), kg: NaN },
  ])('weighs a fish at a moment: $name', ({ series, stocking, at, kg }) => {
    // Rounded to the nanogram; NaN stays NaN, which toBe matches.
    expect(Math.round(weightAt(series, stocking, at) * 1e9) / 1e9).toBe(kg);
  });

  it.each([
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
  ])('$name', ({ records, expect: want }) => expectProductFigures(records, want));

  it.each([
    { name: 'no sampling yet', patch: { samplings: [] }, field: 'biomass', reason: 'No sampling of Tilapia yet' },
    { name: 'no sampling: no FCR either', patch: { samplings: [] }, field: 'fcr', reason: 'No sampling of Tilapia yet' },
    {
      name: 'no stocking weight',
      patch: { products: [{ ...tilapia, stockingWeight: undefined }] },
      field: 'gained',
      reason: 'No stocking weight for Tilapia',
    },
  ] as const)('says which input is missing: $name', ({ patch, field, reason }) => {
    expect(missingReason(patch as Partial<EconomicsRecords>, field)).toBe(reason);
  });

  it.each([
    {
      name: 'each product oldest first, whatever the storage order',
      samplings: [sample(2, 10, 300, day(30)), sample(1, 40, 200, day(20)), sample(2, 10, 100, day(10)), sample(1, 40, 100, day(5))],
      want: { 2: [[day(10), 100, 10], [day(30), 300, 10]], 1: [[day(5), 100, 40], [day(20), 200, 40]] },
    },
    {
      name: 'samplings of one moment keep their storage order',
      samplings: [sample(1, 40, 150, day(9)), sample(1, 20, 100, day(9)), sample(1, 30, 120, day(3))],
      want: { 1: [[day(3), 120, 30], [day(9), 150, 40], [day(9), 100, 20]] },
    },
    {
      name: 'samplings that weigh nothing or have no date are left out',
      samplings: [sample(1, 0, 100, day(1)), { ...sample(1, 40, 100, day(2)), createdAt: undefined as unknown as number }, sample(1, 40, 120, day(3)), sample(3, 40, 100, day(1), 'g')],
      want: { 1: [[day(3), 120, 40]], 3: [[day(1), 100, 40]] },
    },
    {
      name: 'ids beyond the small whole numbers are kept apart',
      samplings: [sample(1.5, 10, 100, day(2)), sample(-1, 10, 200, day(1)), sample(1.5, 10, 50, day(1)), sample(2 ** 30, 10, 70, day(1))],
      want: { 1.5: [[day(1), 50, 10], [day(2), 100, 10]], [-1]: [[day(1), 200, 10]], [2 ** 30]: [[day(1), 70, 10]] },
    },
  ])('indexes the samplings by product: $name', ({ samplings, want }) => {
    const index = indexSamplings(samplings);
    const got = Object.fromEntries(
      [...index].map(([id, s]) => [id, Array.from(s.at, (at, k) => [at, Math.round(s.kg[k] * 1e6) / 1e3, s.fish[k]])]),
    );
    expect(got).toEqual(want);
    // Products in order of their first usable sampling.
    expect([...index.keys()]).toEqual([...new Set(samplings.filter((s) => index.has(s.productId)).map((s) => s.productId))]);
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
});
