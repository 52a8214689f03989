import { describe, expect, it } from 'vitest';
import { defaultPeriodFields, inPeriod, reportPeriod, type PeriodChoice, type PeriodFields } from './report-period';

// Local times, so the cases hold in any time zone.
const at = (y: number, m: number, d: number, h = 0, min = 0, s = 0, ms = 0) => new Date(y, m - 1, d, h, min, s, ms).getTime();
const preset = (choice: PeriodChoice): PeriodFields => ({ choice, from: '', to: '' });

describe('reportPeriod', () => {
  it.each([
    // Sunday 2025-03-09: the week is that day alone.
    ['weekly on a Sunday', 'weekly', at(2025, 3, 9, 10), at(2025, 3, 9), at(2025, 3, 9, 23, 59, 59, 999)],
    // Saturday 2025-03-15: seven days back to Sunday the 9th.
    ['weekly on a Saturday', 'weekly', at(2025, 3, 15, 10), at(2025, 3, 9), at(2025, 3, 15, 23, 59, 59, 999)],
    ['daily', 'daily', at(2025, 3, 15, 10), at(2025, 3, 15), at(2025, 3, 15, 23, 59, 59, 999)],
    ['monthly ends today, not at the month end', 'monthly', at(2025, 3, 15, 10), at(2025, 3, 1), at(2025, 3, 15, 23, 59, 59, 999)],
    ['yearly on 1 January covers that day alone', 'yearly', at(2025, 1, 1, 8), at(2025, 1, 1), at(2025, 1, 1, 23, 59, 59, 999)],
    ['yearly later in the year', 'yearly', at(2025, 7, 4, 8), at(2025, 1, 1), at(2025, 7, 4, 23, 59, 59, 999)],
    ['all time runs from 0 to now', 'all', at(2025, 7, 4, 8, 30), 0, at(2025, 7, 4, 8, 30)],
  ] as const)('%s', (_name, choice, now, start, end) => {
    expect(reportPeriod(preset(choice), now)).toEqual({ start, end });
  });

  it('keeps a record dated later today out of All time but inside Daily', () => {
    const now = at(2025, 7, 4, 8, 30);
    const laterToday = at(2025, 7, 4, 18);
    expect(inPeriod(laterToday, reportPeriod(preset('all'), now)!)).toBe(false);
    expect(inPeriod(laterToday, reportPeriod(preset('daily'), now)!)).toBe(true);
    // A future day is in no preset; a custom period covering it shows it.
    const nextWeek = at(2025, 7, 11, 9);
    for (const choice of ['daily', 'weekly', 'monthly', 'yearly', 'all'] as const) {
      expect(inPeriod(nextWeek, reportPeriod(preset(choice), now)!)).toBe(false);
    }
    expect(inPeriod(nextWeek, reportPeriod({ choice: 'custom', from: '2025-07-11', to: '2025-07-11' }, now)!)).toBe(true);
  });

  it('covers a whole local day when From equals To', () => {
    expect(reportPeriod({ choice: 'custom', from: '2025-02-28', to: '2025-02-28' }, 0)).toEqual({
      start: at(2025, 2, 28),
      end: at(2025, 2, 28, 23, 59, 59, 999),
    });
  });

  it.each([
    ['empty From', '', '2025-03-01'],
    ['empty To', '2025-03-01', ''],
    ['From after To', '2025-03-02', '2025-03-01'],
    ['not a date', '2025-02-30', '2025-03-01'],
  ])('gives no period for Custom with %s', (_name, from, to) => {
    expect(reportPeriod({ choice: 'custom', from, to }, at(2025, 3, 5))).toBeNull();
  });

  it('starts as Monthly with Custom preset from the first of the month to today', () => {
    expect(defaultPeriodFields(at(2025, 3, 15, 10))).toEqual({ choice: 'monthly', from: '2025-03-01', to: '2025-03-15' });
  });
});
