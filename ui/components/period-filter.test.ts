import { describe, expect, it } from 'vitest';
import { filterByPeriod, matches, periodButtonText, periodRange, type PeriodFilter } from './period-filter';

/** A local moment; months are 1-based here to keep the table readable. */
const at = (y: number, mo: number, d: number, h = 0, mi = 0, s = 0, ms = 0) => new Date(y, mo - 1, d, h, mi, s, ms).getTime();
const dayStart = (y: number, mo: number, d: number) => at(y, mo, d);
const dayEnd = (y: number, mo: number, d: number) => at(y, mo, d, 23, 59, 59, 999);
const day = (y: number, mo: number, d: number) => new Date(y, mo - 1, d, 15, 30);

describe('periodRange', () => {
  const cases: [string, PeriodFilter, number, { from?: number; to?: number }][] = [
    ['all time has no bounds', { preset: 'all' }, at(2026, 3, 15, 12), {}],
    ['daily is today', { preset: 'daily' }, at(2026, 3, 15, 12), { from: dayStart(2026, 3, 15), to: dayEnd(2026, 3, 15) }],
    ['daily at the first millisecond', { preset: 'daily' }, at(2026, 3, 15), { from: dayStart(2026, 3, 15), to: dayEnd(2026, 3, 15) }],
    ['weekly on a Sunday covers the six days before it', { preset: 'weekly' }, at(2026, 3, 15, 20), { from: dayStart(2026, 3, 9), to: dayEnd(2026, 3, 15) }],
    ['weekly on a Monday runs to the next Sunday', { preset: 'weekly' }, at(2026, 3, 16, 0, 0, 0, 1), { from: dayStart(2026, 3, 16), to: dayEnd(2026, 3, 22) }],
    ['weekly across a month end', { preset: 'weekly' }, at(2026, 4, 1, 9), { from: dayStart(2026, 3, 30), to: dayEnd(2026, 4, 5) }],
    ['monthly in a leap February', { preset: 'monthly' }, at(2024, 2, 10), { from: dayStart(2024, 2, 1), to: dayEnd(2024, 2, 29) }],
    ['monthly in December', { preset: 'monthly' }, at(2026, 12, 31, 23, 59), { from: dayStart(2026, 12, 1), to: dayEnd(2026, 12, 31) }],
    ['custom of one day covers that day', { preset: 'custom', range: { from: day(2026, 3, 3) } }, at(2026, 6, 1), { from: dayStart(2026, 3, 3), to: dayEnd(2026, 3, 3) }],
    ['custom from 3 to 5 March', { preset: 'custom', range: { from: day(2026, 3, 3), to: day(2026, 3, 5) } }, at(2026, 6, 1), { from: dayStart(2026, 3, 3), to: dayEnd(2026, 3, 5) }],
    ['custom with only a last day', { preset: 'custom', range: { to: day(2026, 3, 5) } }, at(2026, 6, 1), { to: dayEnd(2026, 3, 5) }],
    ['custom without days', { preset: 'custom', range: {} }, at(2026, 6, 1), {}],
    ['custom without a range', { preset: 'custom' }, at(2026, 6, 1), {}],
  ];
  it.each(cases)('%s', (_name, filter, now, expected) => {
    const range = periodRange(filter, now);
    expect({ from: range.from, to: range.to }).toEqual({ from: expected.from, to: expected.to });
  });
});

describe('matches', () => {
  const now = at(2026, 1, 20, 10);
  const cases: [string, number, PeriodFilter, boolean][] = [
    ['the last millisecond of the month', dayEnd(2026, 1, 31), { preset: 'monthly' }, true],
    ['the first millisecond of the next month', dayStart(2026, 2, 1), { preset: 'monthly' }, false],
    ['the first millisecond of the month', dayStart(2026, 1, 1), { preset: 'monthly' }, true],
    ['yesterday for Daily', dayEnd(2026, 1, 19), { preset: 'daily' }, false],
    ['the end of the last custom day', dayEnd(2026, 3, 5), { preset: 'custom', range: { from: day(2026, 3, 3), to: day(2026, 3, 5) } }, true],
    ['the day after the custom range', dayStart(2026, 3, 6), { preset: 'custom', range: { from: day(2026, 3, 3), to: day(2026, 3, 5) } }, false],
    ['the day before the custom range', dayEnd(2026, 3, 2), { preset: 'custom', range: { from: day(2026, 3, 3), to: day(2026, 3, 5) } }, false],
    ['any moment for All time', 0, { preset: 'all' }, true],
    ['last week for Weekly', dayEnd(2026, 1, 18), { preset: 'weekly' }, false],
    ['this Monday for Weekly', dayStart(2026, 1, 19), { preset: 'weekly' }, true],
  ];
  it.each(cases)('%s → %s', (_name, moment, filter, expected) => {
    expect(matches(moment, filter, now)).toBe(expected);
  });

  it('filters a list in its order, and leaves it as it is for All time', () => {
    const records = [{ createdAt: dayStart(2026, 1, 20) }, { createdAt: dayEnd(2026, 1, 19) }, { createdAt: dayEnd(2026, 1, 20) }];
    expect(filterByPeriod(records, { preset: 'daily' }, now)).toEqual([records[0], records[2]]);
    expect(filterByPeriod(records, { preset: 'all' }, now)).toBe(records);
  });
});

describe('periodButtonText', () => {
  const now = at(2026, 1, 5, 10);
  const cases: [PeriodFilter, string][] = [
    [{ preset: 'all' }, 'All time'],
    [{ preset: 'daily' }, 'Today · Jan 5, 2026'],
    [{ preset: 'weekly' }, 'This week'],
    [{ preset: 'monthly' }, 'This month · Jan 2026'],
    [{ preset: 'custom', range: { from: day(2026, 3, 3), to: day(2026, 3, 5) } }, 'Mar 3, 2026 – Mar 5, 2026'],
    [{ preset: 'custom', range: { from: day(2026, 3, 3) } }, 'Mar 3, 2026 – Mar 3, 2026'],
    [{ preset: 'custom' }, 'Custom'],
  ];
  it.each(cases)('%j → %s', (filter, text) => {
    expect(periodButtonText(filter, now)).toBe(text);
  });
});
