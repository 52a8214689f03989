// The period a report covers, from its Period choice and, for Custom, two date fields. Presets end
// with the current day (not with the end of their week, month or year), weeks start on Sunday, and
// All time runs from 0 to the moment of computing, so records dated in the future stay out of it.

import { endOfDay, startOfDay, startOfMonth, startOfWeek, startOfYear } from 'date-fns';
import { inputDate, parseInputDate } from '@/data/date-format';

export const PERIOD_CHOICES = [
  { key: 'daily', label: 'Daily' },
  { key: 'weekly', label: 'Weekly' },
  { key: 'monthly', label: 'Monthly' },
  { key: 'yearly', label: 'Yearly' },
  { key: 'all', label: 'All time' },
  { key: 'custom', label: 'Custom' },
] as const;

export type PeriodChoice = (typeof PERIOD_CHOICES)[number]['key'];

export const DEFAULT_PERIOD_CHOICE: PeriodChoice = 'monthly';

/** The period fields of a report's filter state. */
export interface PeriodFields {
  choice: PeriodChoice;
  /** yyyy-MM-dd texts of the Custom fields. */
  from: string;
  to: string;
}

/** Inclusive bounds in milliseconds since the epoch. */
export interface ReportPeriod {
  start: number;
  end: number;
}

/** Fields as a report starts: Monthly, with Custom preset to the first of the month up to today. */
export function defaultPeriodFields(now: number): PeriodFields {
  return { choice: DEFAULT_PERIOD_CHOICE, from: inputDate(startOfMonth(now)), to: inputDate(now) };
}

/**
 * The period of the fields at `now`, in local time; null when the fields cover nothing (Custom with
 * a field empty or not a date, or From later than To).
 */
export function reportPeriod(fields: PeriodFields, now: number): ReportPeriod | null {
  const endOfToday = endOfDay(now).getTime();
  switch (fields.choice) {
    case 'daily':
      return { start: startOfDay(now).getTime(), end: endOfToday };
    case 'weekly':
      return { start: startOfWeek(now, { weekStartsOn: 0 }).getTime(), end: endOfToday };
    case 'monthly':
      return { start: startOfMonth(now).getTime(), end: endOfToday };
    case 'yearly':
      return { start: startOfYear(now).getTime(), end: endOfToday };
    case 'all':
      return { start: 0, end: now };
    case 'custom': {
      const from = parseInputDate(fields.from);
      const to = parseInputDate(fields.to);
      if (from === null || to === null || from > to) return null;
      return { start: from, end: endOfDay(to).getTime() };
    }
  }
}

/** start ≤ moment ≤ end: how transactions and fish stock are chosen. */
export function inPeriod(moment: number, period: ReportPeriod): boolean {
  return moment >= period.start && moment <= period.end;
}

/** start ≤ moment < end: how the registers of items and ponds are chosen, as through the store's range read. */
export function inPeriodEndExcluded(moment: number, period: ReportPeriod): boolean {
  return moment >= period.start && moment < period.end;
}
