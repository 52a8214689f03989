// Water quality: the figures a reading may carry, where each is safe for the warm-water fish the
// farms raise, and which ponds' water needs a look. Pure; every figure is one pass over the
// readings it is given.

import type { Pond, SafeRange, Setting, WaterParameter, WaterReading } from './records';

export interface WaterParameterInfo {
  key: WaterParameter;
  label: string;
  /** '' for pH, which has none. */
  unit: string;
}

/** The figures of a reading, in the order forms, lists and charts show them. */
export const WATER_PARAMETERS: readonly WaterParameterInfo[] = [
  { key: 'temperature', label: 'Temperature', unit: '°C' },
  { key: 'oxygen', label: 'Dissolved oxygen', unit: 'mg/L' },
  { key: 'ph', label: 'pH', unit: '' },
  { key: 'ammonia', label: 'Total ammonia', unit: 'mg/L' },
  { key: 'nitrite', label: 'Nitrite', unit: 'mg/L' },
  { key: 'transparency', label: 'Transparency', unit: 'cm' },
  { key: 'salinity', label: 'Salinity', unit: 'ppt' },
];

export type WaterRanges = Readonly<Record<WaterParameter, SafeRange>>;

/**
 * Safe ranges for warm-water fish (Nile tilapia and African catfish) grown in fresh-water earthen
 * ponds, where the two species' limits overlap. A farm changes them in Settings.
 */
export const DEFAULT_WATER_RANGES: WaterRanges = {
  temperature: { min: 20, max: 30 },
  oxygen: { min: 4 },
  ph: { min: 6, max: 9 },
  ammonia: { max: 1 },
  nitrite: { max: 0.5 },
  transparency: { min: 30, max: 60 },
  salinity: { max: 5 },
};

/** Where the default ranges come from, as Settings shows it beside them. */
export const WATER_RANGES_SOURCE =
  'Defaults for tilapia and catfish in fresh-water ponds. Temperature 20 to 30 °C, dissolved oxygen at least 4 mg/L and pH 6 to 9: the environmental ' +
  "requirements of tilapia in Kenya's National Farmers Information Service (NAFIS, fish farming) and the water-quality requirements for tilapia and catfish " +
  'of its National Aquaculture Research Development and Training Centre, Sagana. Total ammonia at most 1 mg/L, nitrite at most 0.5 mg/L, transparency ' +
  '(Secchi disc) 30 to 60 cm and salinity at most 5 ppt: C. E. Boyd and C. S. Tucker, Pond Aquaculture Water Quality Management (Kluwer, 1998), on the ' +
  'careful side for catfish, the less tolerant of the two.';

/** The farm's ranges: its own where it set one, the default elsewhere. */
export function waterRangesOf(setting: Pick<Setting, 'waterRanges'> | null | undefined): WaterRanges {
  const own = setting?.waterRanges ?? {};
  return Object.fromEntries(WATER_PARAMETERS.map(({ key }) => [key, own[key] ?? DEFAULT_WATER_RANGES[key]])) as unknown as WaterRanges;
}

/** Whether a measured value lies outside its range; the bounds themselves are safe. */
export function isOutOfRange(value: number, range: SafeRange): boolean {
  return (range.min !== undefined && value < range.min) || (range.max !== undefined && value > range.max);
}

export interface WaterProblem {
  parameter: WaterParameterInfo;
  value: number;
  range: SafeRange;
}

/** The figures of a reading outside their ranges, in parameter order. */
export function readingProblems(reading: Partial<Record<WaterParameter, number>>, ranges: WaterRanges): WaterProblem[] {
  const problems: WaterProblem[] = [];
  for (const parameter of WATER_PARAMETERS) {
    const value = reading[parameter.key];
    if (typeof value === 'number' && Number.isFinite(value) && isOutOfRange(value, ranges[parameter.key])) problems.push({ parameter, value, range: ranges[parameter.key] });
  }
  return problems;
}

/** "7.5 mg/L", "8.2" for pH. */
export function waterValueText(value: number, parameter: Pick<WaterParameterInfo, 'unit'>): string {
  const figure = String(Math.round(value * 100) / 100);
  return parameter.unit ? `${figure} ${parameter.unit}` : figure;
}

/** "25 – 32 °C", "at least 4 mg/L", "at most 1 mg/L", "any". */
export function safeRangeText(range: SafeRange, parameter: Pick<WaterParameterInfo, 'unit'>): string {
  const unit = parameter.unit ? ` ${parameter.unit}` : '';
  if (range.min !== undefined && range.max !== undefined) return `${range.min} – ${range.max}${unit}`;
  if (range.min !== undefined) return `at least ${range.min}${unit}`;
  if (range.max !== undefined) return `at most ${range.max}${unit}`;
  return 'any';
}

type Reading = Pick<WaterReading, 'id' | 'pondId' | 'createdAt'>;

const later = (a: Reading, b: Reading) => a.createdAt > b.createdAt || (a.createdAt === b.createdAt && a.id > b.id);

/**
 * Each pond's newest reading. Pond ids are small whole numbers, so the newest so far is kept in an
 * array by id, a third of the cost of a map look-up per reading; other ids go to a map.
 */
export function latestReadings<R extends Reading>(readings: readonly R[]): Map<number, R> {
  const byId: (R | undefined)[] = [];
  const others = new Map<number, R>();
  for (const reading of readings) {
    const id = reading.pondId;
    if (id >>> 0 === id && id < 65_536) {
      const kept = byId[id];
      if (!kept || later(reading, kept)) byId[id] = reading;
    } else {
      const kept = others.get(id);
      if (!kept || later(reading, kept)) others.set(id, reading);
    }
  }
  const latest = new Map<number, R>();
  byId.forEach((reading, id) => latest.set(id, reading!));
  for (const [id, reading] of others) latest.set(id, reading);
  return latest;
}

/** The pond's last reading taken at or before `at`, or null. */
export function lastReadingBefore<R extends Reading>(readings: readonly R[], pondId: number, at: number): R | null {
  let found: R | null = null;
  for (const reading of readings) {
    if (reading.pondId === pondId && reading.createdAt <= at && (!found || later(reading, found))) found = reading;
  }
  return found;
}

export const SILENT_DAYS = 7;
const DAY = 24 * 60 * 60 * 1000;

export interface SilentPond {
  pond: Pick<Pond, 'id' | 'name'>;
  /** When its water was last read; null when never. */
  lastAt: number | null;
}

/**
 * The ponds whose water nobody read for `SILENT_DAYS` days or more, longest silent first. A farm
 * that keeps no readings at all is not told about every pond; a pond younger than that is not
 * named before it is that old.
 */
export function silentPonds(
  ponds: readonly Pick<Pond, 'id' | 'name' | 'createdAt'>[],
  readings: readonly Reading[],
  now: number,
  latest: ReadonlyMap<number, Reading> = latestReadings(readings),
): SilentPond[] {
  if (!readings.length) return [];
  const silent: (SilentPond & { since: number })[] = [];
  for (const pond of ponds) {
    const lastAt = latest.get(pond.id)?.createdAt ?? null;
    const since = lastAt ?? pond.createdAt;
    if (now - since >= SILENT_DAYS * DAY) silent.push({ pond, lastAt, since });
  }
  return silent.sort((a, b) => a.since - b.since).map(({ pond, lastAt }) => ({ pond, lastAt }));
}

export interface WaterPoint {
  /** The moment of the reading, or the start of the day of a day's mean. */
  at: number;
  value: number;
}

type SeriesReading = Pick<WaterReading, 'createdAt' | WaterParameter>;

/** The readings in time order: as given when they already are (the usual case), else a sorted copy. */
function inTimeOrder<R extends SeriesReading>(readings: readonly R[]): readonly R[] {
  for (let i = 1; i < readings.length; i++) {
    if (readings[i]!.createdAt < readings[i - 1]!.createdAt) return [...readings].sort((a, b) => a.createdAt - b.createdAt);
  }
  return readings;
}

/** The start of the local day of each reading (in time order); a day's bounds are worked out once per day. */
function dayStarts(readings: readonly SeriesReading[]): Float64Array {
  const starts = new Float64Array(readings.length);
  let day = Number.NaN;
  let nextDay = Number.NEGATIVE_INFINITY;
  for (let i = 0; i < readings.length; i++) {
    const at = readings[i]!.createdAt;
    if (at >= nextDay || at < day) {
      const start = new Date(at);
      start.setHours(0, 0, 0, 0);
      day = start.getTime();
      nextDay = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1).getTime();
    }
    starts[i] = day;
  }
  return starts;
}

const finiteFigure = (value: number | undefined): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * Figures of the given readings in time order, one series per parameter, for the charts. A figure
 * of more than `maxPoints` readings is drawn as each local day's mean, which a chart that wide
 * cannot tell apart anyway. The readings are put in time order, and their days found, once for
 * every figure.
 */
export function waterSeriesOf(readings: readonly SeriesReading[], parameters: readonly WaterParameter[], maxPoints = 400): WaterPoint[][] {
  const ordered = inTimeOrder(readings);
  let starts: Float64Array | null = null;
  return parameters.map((parameter) => {
    let count = 0;
    for (const reading of ordered) if (finiteFigure(reading[parameter])) count++;
    const points: WaterPoint[] = [];
    if (count <= maxPoints) {
      for (const reading of ordered) {
        const value = reading[parameter];
        if (finiteFigure(value)) points.push({ at: reading.createdAt, value });
      }
      return points;
    }
    starts ??= dayStarts(ordered);
    let day = Number.NaN;
    let sum = 0;
    let n = 0;
    for (let i = 0; i < ordered.length; i++) {
      const value = ordered[i]![parameter];
      if (!finiteFigure(value)) continue;
      if (starts[i] !== day) {
        if (n) points.push({ at: day, value: sum / n });
        day = starts[i]!;
        sum = 0;
        n = 0;
      }
      sum += value;
      n += 1;
    }
    if (n) points.push({ at: day, value: sum / n });
    return points;
  });
}

/** One figure of the given readings in time order, for a chart (see waterSeriesOf). */
export function waterSeries(readings: readonly SeriesReading[], parameter: WaterParameter, maxPoints = 400): WaterPoint[] {
  return waterSeriesOf(readings, [parameter], maxPoints)[0]!;
}

/** "Dissolved oxygen 2.1 mg/L (unsafe), pH 7.2": the figures a reading has, those outside their range marked. */
export function readingFiguresText(reading: Partial<Record<WaterParameter, number>>, ranges: WaterRanges): string {
  return WATER_PARAMETERS.flatMap((p) => {
    const value = reading[p.key];
    if (typeof value !== 'number' || !Number.isFinite(value)) return [];
    return [`${p.label} ${waterValueText(value, p)}${isOutOfRange(value, ranges[p.key]) ? ' (unsafe)' : ''}`];
  }).join(', ');
}
