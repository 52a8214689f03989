// The names of the water figures, their safe ranges and the causes of death as the registers show
// them. The data floor keeps its English names for records and reports; these are the screen's.

import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message } from '@/i18n/messages';
import type { DeathCause, SafeRange, WaterParameter } from '@/data/records';
import { causeLabel } from '@/data/death-causes';
import { isOutOfRange, waterValueText, WATER_PARAMETERS, type WaterParameterInfo, type WaterRanges } from '@/data/water';

const PARAMETERS: Record<WaterParameter, Message> = defineMessages({
  temperature: { id: 'reg.water.temperature', defaultMessage: 'Temperature' },
  oxygen: { id: 'reg.water.oxygen', defaultMessage: 'Dissolved oxygen' },
  ph: { id: 'reg.water.ph', defaultMessage: 'pH' },
  ammonia: { id: 'reg.water.ammonia', defaultMessage: 'Total ammonia' },
  nitrite: { id: 'reg.water.nitrite', defaultMessage: 'Nitrite' },
  transparency: { id: 'reg.water.transparency', defaultMessage: 'Transparency' },
  salinity: { id: 'reg.water.salinity', defaultMessage: 'Salinity' },
});

const m = defineMessages({
  withUnit: { id: 'reg.water.withUnit', defaultMessage: '{name} ({unit})' },
  between: { id: 'reg.water.between', defaultMessage: '{min} – {max}{unit}' },
  atLeast: { id: 'reg.water.atLeast', defaultMessage: 'at least {min}{unit}' },
  atMost: { id: 'reg.water.atMost', defaultMessage: 'at most {max}{unit}' },
  any: { id: 'reg.water.any', defaultMessage: 'any' },
  figure: { id: 'reg.water.figure', defaultMessage: '{name} {value}' },
  unsafeFigure: { id: 'reg.water.unsafeFigure', defaultMessage: '{name} {value} (unsafe)' },
  figures: { id: 'reg.water.figureList', defaultMessage: '{first}, {rest}' },
});

export const parameterName = (key: WaterParameter): string => formatMessage(PARAMETERS[key]);

/** "Dissolved oxygen (mg/L)"; pH alone. */
export const parameterHeading = ({ key, unit }: Pick<WaterParameterInfo, 'key' | 'unit'>): string =>
  unit ? formatMessage(m.withUnit, { name: parameterName(key), unit }) : parameterName(key);

/** A cause of death in the language in force, worded as the data layer names it. */
export const causeName = (cause: DeathCause): string => formatMessage(causeLabel(cause));

/** "25 – 32 °C", "at least 4 mg/L", "at most 1 mg/L", "any". */
export function safeRangeWords(range: SafeRange, { unit }: Pick<WaterParameterInfo, 'unit'>): string {
  const values = { min: range.min ?? 0, max: range.max ?? 0, unit: unit ? ` ${unit}` : '' };
  if (range.min !== undefined && range.max !== undefined) return formatMessage(m.between, values);
  if (range.min !== undefined) return formatMessage(m.atLeast, values);
  if (range.max !== undefined) return formatMessage(m.atMost, values);
  return formatMessage(m.any);
}

/** "Dissolved oxygen 2.1 mg/L (unsafe), pH 7.2": the figures a reading has, those outside their range marked. */
export function readingFiguresWords(reading: Partial<Record<WaterParameter, number>>, ranges: WaterRanges): string {
  const figures = WATER_PARAMETERS.flatMap((p) => {
    const value = reading[p.key];
    if (typeof value !== 'number' || !Number.isFinite(value)) return [];
    const values = { name: parameterName(p.key), value: waterValueText(value, p) };
    return [formatMessage(isOutOfRange(value, ranges[p.key]) ? m.unsafeFigure : m.figure, values)];
  });
  return figures.length === 0 ? '' : figures.reduce((list, figure) => formatMessage(m.figures, { first: list, rest: figure }));
}
