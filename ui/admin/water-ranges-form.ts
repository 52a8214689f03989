// The safe-range form of Settings: a lowest and a highest value per water figure, either left
// blank for no limit on that side.

import { entryText } from '@/components/decimal-entry';
import type { SafeRange, WaterParameter } from '@/data/records';
import { WATER_PARAMETERS, type WaterRanges } from '@/data/water';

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
    if (min === null || max === null) return [`${label}: the limits must be numbers`];
    if (min !== undefined && max !== undefined && min > max) return [`${label}: the lowest value is above the highest`];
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
