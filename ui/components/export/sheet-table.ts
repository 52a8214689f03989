// A table as it goes out to a spreadsheet, and its CSV text. Pure: every register and report builds
// one of these from the rows it shows, and both file formats write the same table.
//
// - Numbers stay numbers: a cell is a text, a number, or a figure (a number with the spreadsheet
//   format that shows it as the screen does, e.g. a currency sign). CSV writes numbers as their
//   plain figure ("-5", "1234.5": no grouping, so every spreadsheet reads them back as numbers).
// - CSV is UTF-8 with a byte-order mark (so spreadsheets do not guess a legacy code page), fields
//   quoted by RFC 4180 where they need it, lines ended with CRLF.
// - A text that a spreadsheet would take for a formula (starting with = + - @, a tab or a carriage
//   return) gets a leading apostrophe in CSV, so opening the file never runs a cell. A text that is
//   just a negative number ("-5") is left alone: it runs nothing and reads back as the number.
//   The .xlsx file needs no such care: its texts are typed as texts, never read as formulas.

import { fileDate } from '@/data/date-format';

/** A number shown through a spreadsheet number format; `text` is what CSV writes instead of the figure. */
export interface SheetFigure {
  value: number;
  /** Spreadsheet number format, e.g. `#,##0.00` or `"₦"#,##0.00`. */
  format: string;
  text?: string;
}

export type SheetCell = string | number | SheetFigure | null | undefined;

export interface SheetTable {
  /** Names the file and the worksheet. */
  title: string;
  headers: readonly string[];
  rows: readonly (readonly SheetCell[])[];
  /** Rows after the body, bold in the workbook: the totals as the screen's footer shows them. */
  totals?: readonly (readonly SheetCell[])[];
}

export type SheetFormat = 'csv' | 'xlsx';

/** Two places with grouping: how money amounts show in the workbook. */
export const MONEY_FORMAT = '#,##0.00';

export const figure = (value: number, format: string, text?: string): SheetFigure => ({ value, format, text });

export const isFigure = (cell: SheetCell): cell is SheetFigure => typeof cell === 'object' && cell !== null;

/** The number a cell holds, or null for a text or an empty cell. */
export function cellNumber(cell: SheetCell): number | null {
  if (typeof cell === 'number') return Number.isFinite(cell) ? cell : null;
  if (isFigure(cell)) return Number.isFinite(cell.value) ? cell.value : null;
  return null;
}

/** "Feed  Allocation\tReport", 5 Jan 2025, "csv" → "Feed_Allocation_Report_20250105.csv" (the PDFs' rule). */
export function exportFileName(title: string, now: number | Date, extension: string): string {
  return `${title.replace(/\s+/g, '_')}_${fileDate(now)}.${extension}`;
}

/** The table with one more column before the others: `values` for the rows, empty in the totals. */
export function withLeadingColumn(table: SheetTable, header: string, values: readonly SheetCell[]): SheetTable {
  return {
    ...table,
    headers: [header, ...table.headers],
    rows: table.rows.map((row, index) => [values[index], ...row]),
    totals: table.totals?.map((row) => ['', ...row]),
  };
}

const FORMULA_START = /^[=+\-@\t\r]/;
const NEGATIVE_NUMBER = /^-\d+(\.\d+)?$/;

/** A text cell as CSV may carry it: formula-like texts get a leading apostrophe. */
export function neutralised(text: string): string {
  return FORMULA_START.test(text) && !NEGATIVE_NUMBER.test(text) ? `'${text}` : text;
}

const NEEDS_QUOTES = /[",\r\n]/;

function csvField(cell: SheetCell): string {
  let text: string;
  const value = cellNumber(cell);
  if (isFigure(cell) && cell.text !== undefined) text = neutralised(cell.text);
  else if (value !== null) text = String(value);
  else if (typeof cell === 'string') text = neutralised(cell);
  else text = '';
  return NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

const BOM = '\uFEFF';
const CRLF = '\r\n';

/** The whole CSV file: byte-order mark, header line, rows, totals, each line ended with CRLF. */
export function csvText(table: SheetTable): string {
  const lines = [table.headers, ...table.rows, ...(table.totals ?? [])];
  const parts: string[] = new Array(lines.length);
  for (let i = 0; i < lines.length; i++) parts[i] = lines[i].map(csvField).join(',') + CRLF;
  return BOM + parts.join('');
}
