// The water reading form of a pond: a day and a time, any of the figures and a note. A reading
// needs at least one figure; a figure typed must be a number that figure can take.

import { entryText } from '@/components/decimal-entry';
import { inputDate } from '@/data/date-format';
import type { NewWaterReading, Pond, WaterReading } from '@/data/records';
import { WATER_PARAMETERS } from '@/data/water';
import { format } from 'date-fns';
import { NO_WATER_FIGURES, readingMoment, waterFigureProblems, waterFiguresToWrite, type WaterFigures } from '@/components/water-entry';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  pickMoment: { id: 'reg.water.pickMoment', defaultMessage: 'Pick the day and time of the reading' },
});

export interface WaterForm extends WaterFigures {
  /** yyyy-MM-dd */
  date: string;
  /** HH:mm */
  time: string;
  note: string;
}

export const clearWaterForm = (now: number): WaterForm => ({ ...NO_WATER_FIGURES, date: inputDate(now), time: format(now, 'HH:mm'), note: '' });

export const waterFormOf = (reading: WaterReading): WaterForm => ({
  ...(Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, entryText(reading[key])])) as WaterFigures),
  date: inputDate(reading.createdAt),
  time: format(reading.createdAt, 'HH:mm'),
  note: reading.note ?? '',
});

export function waterProblems(form: WaterForm): string[] {
  const problems = waterFigureProblems(form);
  if (readingMoment(form.date, form.time) === null) problems.unshift(formatMessage(m.pickMoment));
  return problems;
}

export const canSaveWater = (form: WaterForm): boolean => waterProblems(form).length === 0;

export function waterToWrite(form: WaterForm, pond: Pick<Pond, 'id' | 'name'>): NewWaterReading {
  const createdAt = readingMoment(form.date, form.time);
  if (createdAt === null) throw new Error(formatMessage(m.pickMoment));
  return { pondId: pond.id, pondName: pond.name, ...waterFiguresToWrite(form), note: form.note.trim(), createdAt };
}
