// A chosen file as a table of texts for importing a register: a header row and the rows under it,
// from a CSV file or the first sheet of an .xlsx workbook. A file is refused, with a sentence the
// user reads, before anything is written: too large (checked before a byte is read), empty, not a
// spreadsheet, an old binary .xls, or a workbook whose zip would inflate beyond the limits (a zip
// bomb). The zip is checked twice before the workbook library sees it: the sizes and number of
// entries its directory declares, then the bytes its entries really inflate to, counted while
// inflating in small steps and stopped at the first one over, so a lying directory costs at most
// one step of memory. The workbook library is loaded only here, as a chunk of its own.

import { Unzip, UnzipInflate, unzipSync } from 'fflate';
import { decodeText, parseCsv, SheetRefusal, type TextEncoding } from './csv-read';

export { SheetRefusal } from './csv-read';

/** Every limit of reading a file, in one place. */
export const SHEET_LIMITS = {
  /** The file as chosen. */
  fileBytes: 20 * 1024 * 1024,
  /** All entries of an .xlsx, inflated. */
  inflatedBytes: 100 * 1024 * 1024,
  /** Entries of an .xlsx. */
  entries: 2000,
  /** Rows under the header. */
  rows: 50_000,
};
export type SheetLimits = typeof SHEET_LIMITS;

export interface Sheet {
  kind: 'CSV' | 'xlsx';
  /** How a CSV file's text was read. */
  encoding?: TextEncoding;
  headers: string[];
  /** The rows under the header, as many cells as each has. */
  rows: string[][];
}

const megabytes = (bytes: number) => `${(bytes / 1024 / 1024).toFixed(1)} MB`;

export const TOO_LARGE = (bytes: number, limits: SheetLimits = SHEET_LIMITS) =>
  `This file is ${megabytes(bytes)}; files up to ${megabytes(limits.fileBytes)} can be imported.`;
export const EMPTY_FILE = 'This file has no rows to import.';
export const OLD_XLS = 'Older .xls workbooks cannot be read. Save the workbook as .xlsx or CSV and choose that file.';
export const NOT_A_WORKBOOK = 'This file is not an .xlsx workbook: it is a zip archive of something else, or a damaged one.';
export const ZIP_BOMB = 'This workbook would unpack to far more data than a spreadsheet holds, so it is not opened.';
export const TOO_MANY_ROWS = (rows: number, limits: SheetLimits = SHEET_LIMITS) =>
  `This file has ${rows.toLocaleString('en-US')} rows; at most ${limits.rows.toLocaleString('en-US')} can be imported at once.`;

const startsWith = (bytes: Uint8Array, magic: readonly number[]) => magic.every((b, i) => bytes[i] === b);
const ZIP = [0x50, 0x4b, 0x03, 0x04];
const EMPTY_ZIP = [0x50, 0x4b, 0x05, 0x06];
const OLE2 = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];

/** Reads a chosen file; throws a SheetRefusal with the user's sentence when it cannot be imported. */
export async function readSheetFile(file: Blob, limits: SheetLimits = SHEET_LIMITS): Promise<Sheet> {
  if (file.size > limits.fileBytes) throw new SheetRefusal(TOO_LARGE(file.size, limits));
  return readSheetBytes(new Uint8Array(await file.arrayBuffer()), limits);
}

export async function readSheetBytes(bytes: Uint8Array, limits: SheetLimits = SHEET_LIMITS): Promise<Sheet> {
  if (bytes.length > limits.fileBytes) throw new SheetRefusal(TOO_LARGE(bytes.length, limits));
  if (!bytes.length) throw new SheetRefusal(EMPTY_FILE);
  if (startsWith(bytes, OLE2)) throw new SheetRefusal(OLD_XLS);
  if (startsWith(bytes, ZIP) || startsWith(bytes, EMPTY_ZIP)) {
    checkZip(bytes, limits);
    return tableOf('xlsx', await readWorkbook(bytes), limits);
  }
  const { text, encoding } = decodeText(bytes);
  return { ...tableOf('CSV', parseCsv(text), limits), encoding };
}

function tableOf(kind: Sheet['kind'], cells: string[][], limits: SheetLimits): Sheet {
  const nonBlank = cells.filter((row) => row.some((cell) => cell.trim() !== ''));
  const [headers, ...rows] = nonBlank;
  if (!headers || !rows.length) throw new SheetRefusal(EMPTY_FILE);
  if (rows.length > limits.rows) throw new SheetRefusal(TOO_MANY_ROWS(rows.length, limits));
  return { kind, headers: headers.map((h) => h.trim()), rows };
}

/** Refuses a zip that is no workbook or would inflate beyond the limits; inflates nothing it keeps. */
export function checkZip(bytes: Uint8Array, limits: SheetLimits = SHEET_LIMITS): void {
  // What the directory declares: no entry is inflated (the filter turns every one down).
  const names: string[] = [];
  let declared = 0;
  try {
    unzipSync(bytes, {
      filter: (entry) => {
        names.push(entry.name);
        declared += entry.originalSize;
        return false;
      },
    });
  } catch {
    throw new SheetRefusal(NOT_A_WORKBOOK);
  }
  if (names.length > limits.entries || declared > limits.inflatedBytes) throw new SheetRefusal(ZIP_BOMB);
  if (!names.includes('xl/workbook.xml')) throw new SheetRefusal(NOT_A_WORKBOOK);

  // What the entries really inflate to.
  let inflated = 0;
  let failure: SheetRefusal | null = null;
  const unzip = new Unzip((entry) => {
    entry.ondata = (error, chunk) => {
      if (failure) return;
      if (error) failure = new SheetRefusal(NOT_A_WORKBOOK);
      else if ((inflated += chunk.length) > limits.inflatedBytes) failure = new SheetRefusal(ZIP_BOMB);
      if (failure) entry.terminate();
    };
    entry.start();
  });
  unzip.register(UnzipInflate);
  // Small steps bound what one step can inflate (deflate packs at most about 1,000:1).
  const STEP = 16 * 1024;
  try {
    for (let at = 0; at < bytes.length && !failure; at += STEP) unzip.push(bytes.subarray(at, at + STEP), at + STEP >= bytes.length);
  } catch {
    failure ??= new SheetRefusal(NOT_A_WORKBOOK);
  }
  if (failure) throw failure;
}

/** A cell's value as the text a person typed or sees. */
export function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  if (value instanceof Date) {
    // Workbooks keep days without a zone; the library hands them over as that day at 00:00 UTC.
    const pad = (n: number) => String(n).padStart(2, '0');
    return `${value.getUTCFullYear()}-${pad(value.getUTCMonth() + 1)}-${pad(value.getUTCDate())}`;
  }
  if (typeof value === 'object') {
    const v = value as { richText?: { text: string }[]; text?: unknown; result?: unknown; error?: string };
    if (Array.isArray(v.richText)) return v.richText.map((r) => r.text).join('');
    if ('result' in v) return cellText(v.result);
    if (v.text !== undefined) return cellText(v.text);
    if (v.error) return v.error;
  }
  return '';
}

async function readWorkbook(bytes: Uint8Array): Promise<string[][]> {
  const { Workbook } = (await import('exceljs')).default;
  const workbook = new Workbook();
  try {
    await workbook.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  } catch {
    throw new SheetRefusal(NOT_A_WORKBOOK);
  }
  const sheet = workbook.worksheets[0];
  if (!sheet) throw new SheetRefusal(EMPTY_FILE);
  const rows: string[][] = [];
  sheet.eachRow({ includeEmpty: false }, (row) => {
    // Cells are numbered from 1; a missing cell is an empty text.
    const values = row.values as unknown[];
    const cells: string[] = [];
    for (let i = 1; i < values.length; i++) cells.push(cellText(values[i]));
    rows.push(cells);
  });
  return rows;
}
