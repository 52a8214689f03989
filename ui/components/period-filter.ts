// The period a list is narrowed to by its records' `createdAt`: all time, today, this week (weeks
// begin on Monday), this month, or a custom range of calendar days. Bounds are computed in local
// time from the clock passed in, and both are inclusive.

import { endOfDay, endOfMonth, endOfWeek, startOfDay, startOfMonth, startOfWeek } from 'date-fns';
import { mediumDate, monthText } from '@/data/date-format';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message } from '@/i18n/messages';

const m = defineMessages({
  all: { id: 'kit.period.all', defaultMessage: 'All time' },
  daily: { id: 'kit.period.daily', defaultMessage: 'Daily' },
  weekly: { id: 'kit.period.weekly', defaultMessage: 'Weekly' },
  monthly: { id: 'kit.period.monthly', defaultMessage: 'Monthly' },
  custom: { id: 'kit.period.custom', defaultMessage: 'Custom', description: 'A period the user picks in the calendar' },
  today: { id: 'kit.period.today', defaultMessage: 'Today · {date}' },
  thisWeek: { id: 'kit.period.thisWeek', defaultMessage: 'This week' },
  thisMonth: { id: 'kit.period.thisMonth', defaultMessage: 'This month · {month}' },
});

export type PeriodPreset = 'all' | 'daily' | 'weekly' | 'monthly' | 'custom';

/** A range of calendar days; only the day of each date counts. */
export interface DayRange {
  from?: Date;
  to?: Date;
}

export interface PeriodFilter {
  preset: PeriodPreset;
  /** Only for `custom`. */
  range?: DayRange;
}

/** Bounds in milliseconds; an absent bound does not limit. */
export interface PeriodRange {
  from?: number;
  to?: number;
}

export const ALL_TIME: PeriodFilter = Object.freeze({ preset: 'all' });

/** The presets in the order the control lists them, with their labels. */
export const PERIOD_PRESETS: readonly { preset: PeriodPreset; label: Message }[] = [
  { preset: 'all', label: m.all },
  { preset: 'daily', label: m.daily },
  { preset: 'weekly', label: m.weekly },
  { preset: 'monthly', label: m.monthly },
  { preset: 'custom', label: m.custom },
];

const MONDAY = { weekStartsOn: 1 } as const;

export function periodRange(filter: PeriodFilter, now: number | Date = Date.now()): PeriodRange {
  switch (filter.preset) {
    case 'daily':
      return { from: startOfDay(now).getTime(), to: endOfDay(now).getTime() };
    case 'weekly':
      return { from: startOfWeek(now, MONDAY).getTime(), to: endOfWeek(now, MONDAY).getTime() };
    case 'monthly':
      return { from: startOfMonth(now).getTime(), to: endOfMonth(now).getTime() };
    case 'custom': {
      const first = filter.range?.from;
      const last = filter.range?.to ?? first;
      return {
        from: first ? startOfDay(first).getTime() : undefined,
        to: last ? endOfDay(last).getTime() : undefined,
      };
    }
    case 'all':
      return {};
  }
}

/** Whether a moment lies in the range, both bounds included. */
export function inRange(moment: number, range: PeriodRange): boolean {
  return !((range.from !== undefined && moment < range.from) || (range.to !== undefined && moment > range.to));
}

export function matches(moment: number, filter: PeriodFilter, now: number | Date = Date.now()): boolean {
  return inRange(moment, periodRange(filter, now));
}

/**
 * The records whose `createdAt` lies in the period, in their given order. All time returns the
 * same array, so a memoised list keeps its identity while no filter is set.
 */
export function filterByPeriod<R extends { createdAt: number }>(
  records: readonly R[],
  filter: PeriodFilter,
  now: number | Date = Date.now(),
): readonly R[] {
  if (filter.preset === 'all') return records;
  const range = periodRange(filter, now);
  return records.filter((record) => inRange(record.createdAt, range));
}

/** The text of the control's button while the filter holds this value. */
export function periodButtonText(filter: PeriodFilter, now: number | Date = Date.now()): string {
  switch (filter.preset) {
    case 'all':
      return formatMessage(m.all);
    case 'daily':
      return formatMessage(m.today, { date: mediumDate(now) });
    case 'weekly':
      return formatMessage(m.thisWeek);
    case 'monthly':
      return formatMessage(m.thisMonth, { month: monthText(now) });
    case 'custom': {
      const first = filter.range?.from;
      if (!first) return formatMessage(m.custom);
      return `${mediumDate(first)} – ${mediumDate(filter.range?.to ?? first)}`;
    }
  }
}

/** The calendar selection the control's panel starts from each time it opens. */
export function panelSelection(filter: PeriodFilter): DayRange {
  return filter.preset === 'custom' && filter.range ? { ...filter.range } : {};
}
