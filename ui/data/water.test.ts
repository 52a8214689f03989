import { describe, expect, it } from 'vitest';
import type { WaterParameter } from './records';
import { DEFAULT_WATER_RANGES, isOutOfRange, lastReadingBefore, latestReadings, readingProblems, silentPonds, waterRangesOf, waterSeries, waterSeriesOf } from './water';

const DAY = 24 * 60 * 60 * 1000;

describe('readings against the safe ranges', () => {
  it.each<[WaterParameter, number, boolean]>([
    ['temperature', 20, false],
    ['temperature', 19.9, true],
    ['temperature', 30, false],
    ['temperature', 30.1, true],
    ['oxygen', 4, false],
    ['oxygen', 3.99, true],
    ['oxygen', 50, false],
    ['ph', 6, false],
    ['ph', 5.9, true],
    ['ph', 9, false],
    ['ph', 9.01, true],
    ['ammonia', 0, false],
    ['ammonia', 1, false],
    ['ammonia', 1.01, true],
    ['nitrite', 0.5, false],
    ['nitrite', 0.51, true],
    ['transparency', 30, false],
    ['transparency', 29, true],
    ['transparency', 61, true],
    ['salinity', 5, false],
    ['salinity', 5.5, true],
  ])('%s %d is out of range: %s', (parameter, value, out) => {
    expect(isOutOfRange(value, DEFAULT_WATER_RANGES[parameter])).toBe(out);
  });

  it("names each figure outside the farm's own ranges, the defaults standing where the farm set none", () => {
    const ranges = waterRangesOf({ waterRanges: { temperature: { min: 26, max: 31 } } });
    expect(ranges.oxygen).toEqual(DEFAULT_WATER_RANGES.oxygen);
    const problems = readingProblems({ temperature: 25, oxygen: 2.1, ph: 7, ammonia: undefined }, ranges);
    expect(problems.map((p) => [p.parameter.key, p.value])).toEqual([
      ['temperature', 25],
      ['oxygen', 2.1],
    ]);
    expect(readingProblems({ temperature: 31, oxygen: 4 }, ranges)).toEqual([]);
  });
});

describe('ponds whose water nobody read', () => {
  const now = Date.UTC(2026, 5, 20, 12);
  const ponds = [
    { id: 1, name: 'North', createdAt: now - 100 * DAY },
    { id: 2, name: 'South', createdAt: now - 100 * DAY },
    { id: 3, name: 'New', createdAt: now - 2 * DAY },
    { id: 4, name: 'Never', createdAt: now - 30 * DAY },
  ];

  it('names a pond silent for 7 days or more, longest first, and never one read within 7 days', () => {
    const readings = [
      { id: 1, pondId: 1, createdAt: now - 20 * DAY },
      { id: 2, pondId: 1, createdAt: now - 6 * DAY },
      { id: 3, pondId: 2, createdAt: now - 8 * DAY },
    ];
    expect(silentPonds(ponds, readings, now).map((s) => [s.pond.name, s.lastAt])).toEqual([
      ['Never', null],
      ['South', now - 8 * DAY],
    ]);
    expect(silentPonds(ponds, [{ id: 9, pondId: 3, createdAt: now - 7 * DAY }], now).map((s) => s.pond.name)).toEqual(['North', 'South', 'Never', 'New']);
  });

  it('says nothing to a farm that keeps no readings', () => {
    expect(silentPonds(ponds, [], now)).toEqual([]);
  });
});

describe("a pond's last reading before a moment", () => {
  it('takes the newest at or before it, of that pond only', () => {
    const readings = [
      { id: 1, pondId: 1, createdAt: 100 },
      { id: 2, pondId: 2, createdAt: 150 },
      { id: 3, pondId: 1, createdAt: 200 },
      { id: 4, pondId: 1, createdAt: 300 },
    ];
    expect(lastReadingBefore(readings, 1, 250)?.id).toBe(3);
    expect(lastReadingBefore(readings, 1, 200)?.id).toBe(3);
    expect(lastReadingBefore(readings, 1, 99)).toBeNull();
  });
});

describe("a figure's chart series", () => {
  it('keeps every reading in time order up to the limit, and draws each local day as its mean beyond it', () => {
    const at = (day: number, hour: number) => new Date(2026, 0, day, hour).getTime();
    const readings = [
      { createdAt: at(2, 6), oxygen: 3 },
      { createdAt: at(1, 18), oxygen: 6 },
      { createdAt: at(1, 6), oxygen: 4 },
      { createdAt: at(2, 18), ph: 7 },
      { createdAt: at(3, 0), oxygen: 5 },
    ];
    expect(waterSeries(readings, 'oxygen').map((p) => p.value)).toEqual([4, 6, 3, 5]);
    expect(waterSeries(readings, 'oxygen', 3)).toEqual([
      { at: at(1, 0), value: 5 },
      { at: at(2, 0), value: 3 },
      { at: at(3, 0), value: 5 },
    ]);
    // Several figures at once: one past the limit drawn by day, one under it reading by reading.
    expect(waterSeriesOf(readings, ['oxygen', 'ph', 'nitrite'], 3)).toEqual([waterSeries(readings, 'oxygen', 3), [{ at: at(2, 18), value: 7 }], []]);
  });
});

describe("each pond's newest reading", () => {
  it('keeps the latest reading per pond, the higher id on a tie, whatever the pond ids', () => {
    const readings = [
      { id: 1, pondId: 3, createdAt: 200 },
      { id: 2, pondId: 3, createdAt: 100 },
      { id: 3, pondId: 3, createdAt: 200 },
      { id: 4, pondId: 70_001, createdAt: 50 },
      { id: 5, pondId: 70_001, createdAt: 60 },
      { id: 6, pondId: -2, createdAt: 10 },
      { id: 7, pondId: 0, createdAt: 5 },
    ];
    expect([...latestReadings(readings)].map(([pond, reading]) => [pond, reading.id]).sort((a, b) => a[0]! - b[0]!)).toEqual([
      [-2, 6],
      [0, 7],
      [3, 3],
      [70_001, 5],
    ]);
  });
});
