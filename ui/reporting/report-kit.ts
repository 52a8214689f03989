// What every report function shares: the shape of its result, the report document handed to the
// PDF export, and the helpers that keep a filter change cheap. A report function is pure: records,
// filter state and the period in, rows, totals and a document builder out. Work that depends on the
// records alone (sorting by date, indexes by id) is remembered for the last records seen, so a
// filter change walks the records once and sorts nothing.

import type { ReportPeriod } from './report-period';

/** The input of the PDF export: a heading block, optional summary lines and one table. */
export interface ReportDocument {
  company: string;
  title: string;
  headers: string[];
  rows: (string | number | undefined)[][];
  totals?: (string | number | undefined)[];
  summary?: string[];
  orientation?: 'portrait' | 'landscape';
  /**
   * How many leading columns name a row (1 unless given). A table too wide for the page is printed
   * in parts of whole columns, and each part repeats these.
   */
  keyColumns?: number;
  /**
   * Written on the page before the export hands the document on, so the writer (off the page,
   * where no catalogue is loaded) prints the interface language: the "Generated" line with `{time}`
   * still to fill, the caption of a table's further parts with `{part}` and `{parts}`, the file's
   * name when the title is translated, and whether the page reads right to left.
   */
  generated?: string;
  partCaption?: string;
  fileTitle?: string;
  rightToLeft?: boolean;
}

export interface ReportResult<Row, Totals> {
  rows: readonly Row[];
  totals: Totals;
  /** The PDF document of these rows and totals, under the given company name. */
  document(company: string): ReportDocument;
}

/** Absent or empty names show as a dash. */
export function orDash(text: string | undefined | null): string {
  return text === undefined || text === null || text === '' ? '—' : text;
}

/** Absent numbers count as 0. */
export function num(value: number | undefined | null): number {
  return typeof value === 'number' ? value : 0;
}

/**
 * `fn` remembering its last result: called again with the same arguments (compared by identity)
 * it returns that result without running.
 */
export function rememberLast<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let last: { args: A; result: R } | null = null;
  return (...args: A): R => {
    if (last !== null && last.args.length === args.length && last.args.every((arg, i) => arg === args[i])) return last.result;
    const result = fn(...args);
    last = { args, result };
    return result;
  };
}

interface Dated {
  id: number;
  createdAt: number;
}

/** Records with a numeric `createdAt`, newest first; equal times in ascending `id` order. */
export function newestFirst<T extends Dated>(records: readonly T[]): T[] {
  const dated = records.filter((record) => typeof record.createdAt === 'number' && !Number.isNaN(record.createdAt));
  return dated.sort((a, b) => b.createdAt - a.createdAt || a.id - b.id);
}

/**
 * The part of a newest-first list that lies in the period (start ≤ createdAt ≤ end); the list
 * itself, not a copy, when the period covers all of it.
 */
export function periodSlice<T extends Dated>(newest: readonly T[], period: ReportPeriod | null): readonly T[] {
  if (period === null || period.start > period.end) return [];
  // First position at or below the end, then first position below the start.
  const first = firstWhere(newest, (at) => at <= period.end);
  const after = Math.max(first, firstWhere(newest, (at) => at < period.start));
  return first === 0 && after === newest.length ? newest : newest.slice(first, after);
}

/** Binary search over a newest-first list for the first record whose time passes `test`. */
function firstWhere(newest: readonly Dated[], test: (at: number) => boolean): number {
  let low = 0;
  let high = newest.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (test(newest[middle].createdAt)) high = middle;
    else low = middle + 1;
  }
  return low;
}

/**
 * A choice made in a drop-down, an id written as text, matched against an id field the way text
 * is compared ("5" matches 5) without writing every record's id as text.
 */
export function idMatcher(chosen: string): (id: unknown) => boolean {
  const asNumber = Number(chosen);
  const canonical = chosen !== '' && String(asNumber) === chosen;
  return (id) => (typeof id === 'number' && canonical ? id === asNumber : String(id ?? '') === chosen);
}

let keptMask = new Uint8Array(0);

/**
 * The records that `keep` accepts, in their order: the given array itself when it accepts all of
 * them, else a new array of exactly their number. Growing an array record by record, or copying a
 * large one, costs far more than the walk itself once the page holds a large business (each big
 * allocation brings the collector closer), so the common case of a whole store allocates nothing.
 */
export function keepWhere<T>(records: readonly T[], keep: (record: T, index: number) => boolean): readonly T[] {
  if (keptMask.length < records.length) keptMask = new Uint8Array(Math.max(records.length, keptMask.length * 2));
  const mask = keptMask;
  let count = 0;
  for (let i = 0; i < records.length; i++) {
    const kept = keep(records[i], i);
    mask[i] = kept ? 1 : 0;
    if (kept) count++;
  }
  if (count === records.length) return records;
  const rows = new Array<T>(count);
  for (let i = 0, n = 0; n < count; i++) if (mask[i] === 1) rows[n++] = records[i];
  return rows;
}
