// Reading records from a spreadsheet: which column feeds which field (guessed from the headers,
// changed by the user), and each row checked by its store's rules before anything is written.
// The rules themselves live beside the screens whose dialogs they mirror.

import { parse } from 'date-fns';
import { parseInputDate } from '@/data/date-format';
import type { NewRecord, Pond, Product, StoreName, StoreRecords, Vendor } from '@/data/records';
import type { ImportField } from '@/data/stores';

export type { ImportField };

/** What a row is checked against besides its own cells. */
export interface ImportContext {
  /** The import's moment: `createdAt` of every record, and a customer's date when none is given. */
  now: number;
  /** The branch's ponds, for a product's pond named in its row. */
  ponds: readonly Pick<Pond, 'id' | 'name'>[];
  /** The branch's fish stocks and vendors, for those an expense's row names; none when not given. */
  products?: readonly Pick<Product, 'id' | 'name'>[];
  vendors?: readonly Pick<Vendor, 'id' | 'name'>[];
}

type Values = Record<string, string>;

export interface CheckedRow<S extends StoreName> {
  problems: string[];
  record?: NewRecord<StoreRecords[S]>;
}

export interface RegisterImport<S extends StoreName> {
  store: S;
  /** "customers": the register's records in the user's words. */
  plural: string;
  fields: readonly ImportField[];
  check: (values: Values, context: ImportContext) => CheckedRow<S>;
}

export function done<T>(problems: string[], record: () => T): { problems: string[]; record?: T } {
  return problems.length ? { problems } : { problems, record: record() };
}

/**
 * A customer's date written in a cell: 2025-03-05 (what a workbook's date cell becomes), or
 * "Mar 5, 2025" as the register shows it; that day at 00:00, as a picked day in the dialog.
 */
export function importDate(text: string): number | null {
  const trimmed = text.trim();
  const iso = parseInputDate(trimmed.slice(0, 10));
  if (iso !== null && (trimmed.length === 10 || /^\d{4}-\d{2}-\d{2}[ T]/.test(trimmed))) return iso;
  const shown = parse(trimmed, 'MMM d, y', new Date(0));
  return Number.isNaN(shown.getTime()) ? null : shown.getTime();
}

/** Column (index into the headers) of each field, by field key; null: not imported. */
export type ColumnMapping = Record<string, number | null>;

const normal = (text: string) =>
  text
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[^a-z0-9]/g, '');

/**
 * The column of each field: a header naming it exactly (its label, key or an alias) first, then a
 * header holding one of those names, the longest name found winning; each column feeds one field.
 */
export function guessMapping(headers: readonly string[], fields: readonly ImportField[]): ColumnMapping {
  const mapping: ColumnMapping = Object.fromEntries(fields.map((f) => [f.key, null]));
  const heads = headers.map(normal);
  const candidates: { field: string; column: number; score: number }[] = [];
  for (const field of fields) {
    const names = [...new Set([field.label, field.key, ...field.aliases].map(normal))].filter(Boolean);
    heads.forEach((head, column) => {
      if (!head) return;
      if (names.includes(head)) candidates.push({ field: field.key, column, score: 1000 });
      else {
        const contained = Math.max(0, ...names.filter((n) => n.length >= 3 && head.includes(n)).map((n) => n.length));
        if (contained) candidates.push({ field: field.key, column, score: contained });
      }
    });
  }
  // Highest score first; ties go to the earlier field, then the earlier column.
  const order = new Map(fields.map((f, i) => [f.key, i]));
  candidates.sort((a, b) => b.score - a.score || order.get(a.field)! - order.get(b.field)! || a.column - b.column);
  const used = new Set<number>();
  for (const { field, column } of candidates) {
    if (mapping[field] !== null || used.has(column)) continue;
    mapping[field] = column;
    used.add(column);
  }
  return mapping;
}

export interface PreviewRow<S extends StoreName> extends CheckedRow<S> {
  /** The row's place in the file, the header being row 1 (blank rows not counted). */
  line: number;
  /** The cell of each field, in field order; '' for a field without a column. */
  cells: string[];
}

export interface ImportPreview<S extends StoreName> {
  rows: PreviewRow<S>[];
  /** The records of the rows without problems, in sheet order: what the import writes. */
  records: NewRecord<StoreRecords[S]>[];
  /** Rows with problems, left out of the import. */
  failing: number;
  /** Required fields with no column: nothing can be imported until each has one. */
  unmapped: string[];
}

/** Every row checked under the mapping. */
export function previewImport<S extends StoreName>(
  definition: RegisterImport<S>,
  rows: readonly (readonly string[])[],
  mapping: ColumnMapping,
  context: ImportContext,
): ImportPreview<S> {
  const unmapped = definition.fields.filter((f) => f.required && (mapping[f.key] ?? null) === null).map((f) => f.label);
  const columns = definition.fields.map((f) => [f.key, mapping[f.key] ?? null] as const);
  const preview: PreviewRow<S>[] = [];
  const records: NewRecord<StoreRecords[S]>[] = [];
  let failing = 0;
  rows.forEach((row, index) => {
    const values: Values = {};
    const cells = columns.map(([key, column]) => (values[key] = column === null ? '' : (row[column] ?? '')));
    const checked = definition.check(values, context);
    if (checked.record) records.push(checked.record);
    else failing++;
    preview.push({ line: index + 2, cells, ...checked });
  });
  return { rows: preview, records, failing, unmapped };
}
