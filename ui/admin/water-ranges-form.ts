// The safe-range form of Settings: a lowest and a highest value per water figure, either left
// blank for no limit on that side.

import { entryText } from '@/components/decimal-entry';
import type { FeedingRateTable, SafeRange, WaterParameter } from '@/data/records';
import { WATER_PARAMETERS, type WaterRanges } from '@/data/water';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  notNumbers: { id: 'admin.water.notNumbers', defaultMessage: '{figure}: the limits must be numbers' },
  crossed: { id: 'admin.water.crossed', defaultMessage: '{figure}: the lowest value is above the highest' },
  badRate: { id: 'admin.water.badRate', defaultMessage: 'Every rate must be a number from 0 to {most} (% of body weight a day)' },
});

export type RangesForm = Record<WaterParameter, { min: string; max: string }>;

export const rangesFormOf = (ranges: WaterRanges): RangesForm =>
  Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, { min: entryText(ranges[key].min), max: entryText(ranges[key].max) }])) as RangesForm;

const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)$/;
const read = (text: string): number | undefined | null => (text.trim() === '' ? undefined : NUMBER.test(text.trim()) ? Number(text.trim()) : null);

/** What keeps the ranges from being saved. */
export function rangesProblems(form: RangesForm): string[] {
  return WATER_PARAMETERS.flatMap(({ key, label }) => {
    const min = read(form[key].min);
    const max = read(form[key].max);
    if (min === null || max === null) return [formatMessage(m.notNumbers, { figure: label })];
    if (min !== undefined && max !== undefined && min > max) return [formatMessage(m.crossed, { figure: label })];
    return [];
  });
}

export function rangesToWrite(form: RangesForm): Record<WaterParameter, SafeRange> {
  return Object.fromEntries(
    WATER_PARAMETERS.map(({ key }) => {
      const range: SafeRange = {};
      const min = read(form[key].min);
      const max = read(form[key].max);
      if (typeof min === 'number') range.min = min;
      if (typeof max === 'number') range.max = max;
      return [key, range];
    }),
  ) as Record<WaterParameter, SafeRange>;
}

/** The feeding-rate form: the table's rates as typed, its classes and bands as they are. */
export type RatesForm = string[][];

export const ratesFormOf = (table: FeedingRateTable): RatesForm => table.rates.map((row) => row.map((rate) => entryText(rate)));

/** A daily ration above half the fish's own weight is no feeding rate but a typing slip. */
const MOST_RATE = 50;

export function ratesProblems(form: RatesForm): string[] {
  const bad = form.flat().some((text) => {
    const rate = read(text);
    return rate === undefined || rate === null || rate < 0 || rate > MOST_RATE;
  });
  return bad ? [formatMessage(m.badRate, { most: MOST_RATE })] : [];
}

export const ratesToWrite = (form: RatesForm, table: FeedingRateTable): FeedingRateTable => ({
  weightFrom: [...table.weightFrom],
  temperatureFrom: [...table.temperatureFrom],
  rates: form.map((row) => row.map((text) => Number(text.trim()))),
});
