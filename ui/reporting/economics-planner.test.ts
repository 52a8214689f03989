import { describe, expect, it } from 'vitest';
import { isMissing } from './economics-kit';
import { ALL, day, pond, productRow, rows, sample, value } from './economics-test-support';

describe('pond economics: the harvest planner', () => {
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
});
