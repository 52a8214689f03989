// The water reading form of a pond: a day and a time, any of the figures and a note. A reading
// needs at least one figure; a figure typed must be a number that figure can take.

import { entryText } from '@/components/decimal-entry';
import { inputDate, parseInputDate } from '@/data/date-format';
import type { NewWaterReading, Pond, WaterParameter, WaterReading } from '@/data/records';
import { WATER_PARAMETERS } from '@/data/water';
import { format } from 'date-fns';

export type WaterFigures = Record<WaterParameter, string>;

export interface WaterForm extends WaterFigures {
  /** yyyy-MM-dd */
  date: string;
  /** HH:mm */
  time: string;
  note: string;
}

const NO_FIGURES = Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, ''])) as WaterFigures;

export const clearWaterForm = (now: number): WaterForm => ({ ...NO_FIGURES, date: inputDate(now), time: format(now, 'HH:mm'), note: '' });

export const waterFormOf = (reading: WaterReading): WaterForm => ({
  ...(Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, entryText(reading[key])])) as WaterFigures),
  date: inputDate(reading.createdAt),
  time: format(reading.createdAt, 'HH:mm'),
  note: reading.note ?? '',
});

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

export function waterProblems(form: WaterForm): string[] {
  const problems = waterFigureProblems(form);
  if (readingMoment(form.date, form.time) === null) problems.unshift('Pick the day and time of the reading');
  return problems;
}

export const canSaveWater = (form: WaterForm): boolean => waterProblems(form).length === 0;

/** The figures typed, as a reading keeps them: blank ones left out. */
export function waterFiguresToWrite(figures: WaterFigures): Partial<Record<WaterParameter, number>> {
  const kept: Partial<Record<WaterParameter, number>> = {};
  for (const { key } of WATER_PARAMETERS) if (figures[key].trim()) kept[key] = Number(figures[key].trim());
  return kept;
}

export function waterToWrite(form: WaterForm, pond: Pick<Pond, 'id' | 'name'>): NewWaterReading {
  const createdAt = readingMoment(form.date, form.time);
  if (createdAt === null) throw new Error('Pick the day and time of the reading');
  return { pondId: pond.id, pondName: pond.name, ...waterFiguresToWrite(form), note: form.note.trim(), createdAt };
}
