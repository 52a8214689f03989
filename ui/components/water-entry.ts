// Reading the water figures people type (a reading form, a row of the day's entries): each may be
// left blank; one typed must be a number that figure can take, and a reading needs at least one.

import { parseInputDate } from '@/data/date-format';
import type { WaterParameter } from '@/data/records';
import { WATER_PARAMETERS } from '@/data/water';

export type WaterFigures = Record<WaterParameter, string>;

/** Every figure blank. */
export const NO_WATER_FIGURES: Readonly<WaterFigures> = Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, ''])) as WaterFigures;

const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)$/;

/** The largest value each figure can take; pH has a scale, the rest only can't go below 0. */
const LIMITS: Partial<Record<WaterParameter, { min: number; max?: number }>> = {
  oxygen: { min: 0 },
  ph: { min: 0, max: 14 },
  ammonia: { min: 0 },
  nitrite: { min: 0 },
  transparency: { min: 0 },
  salinity: { min: 0 },
};

/** Why a typed figure cannot be kept, or null when it is blank or good. */
export function waterFigureProblem(parameter: WaterParameter, text: string): string | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  const info = WATER_PARAMETERS.find((p) => p.key === parameter)!;
  if (!NUMBER.test(trimmed)) return `${info.label} must be a number`;
  const value = Number(trimmed);
  const limit = LIMITS[parameter];
  if (limit && value < limit.min) return `${info.label} cannot be below ${limit.min}`;
  if (limit?.max !== undefined && value > limit.max) return `${info.label} cannot be above ${limit.max}`;
  return null;
}

/** The moment a day and an HH:mm time name, in local time; null when either is no date or time. */
export function readingMoment(date: string, time: string): number | null {
  const day = parseInputDate(date);
  const match = /^(\d{1,2}):(\d{2})$/.exec(time.trim());
  if (day === null || !match || Number(match[1]) > 23 || Number(match[2]) > 59) return null;
  const moment = new Date(day);
  moment.setHours(Number(match[1]), Number(match[2]), 0, 0);
  return moment.getTime();
}

/** What keeps a reading from being saved; the figures alone when the moment comes from elsewhere. */
export function waterFigureProblems(figures: WaterFigures): string[] {
  const problems = WATER_PARAMETERS.flatMap(({ key }) => waterFigureProblem(key, figures[key]) ?? []);
  if (!problems.length && WATER_PARAMETERS.every(({ key }) => !figures[key].trim())) problems.push('Enter at least one figure');
  return problems;
}

/** The figures typed, as a reading keeps them: blank ones left out. */
export function waterFiguresToWrite(figures: WaterFigures): Partial<Record<WaterParameter, number>> {
  const kept: Partial<Record<WaterParameter, number>> = {};
  for (const { key } of WATER_PARAMETERS) if (figures[key].trim()) kept[key] = Number(figures[key].trim());
  return kept;
}

