// Exported spreadsheets read back by Debian's Python (its csv module and openpyxl), independent of
// the writer that made them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const READER = fileURLToPath(new URL('./read-sheet.py', import.meta.url));
/** Debian's interpreter, where python3-openpyxl is installed (a python3 earlier on PATH may lack it). */
const PYTHON = '/usr/bin/python3';

export interface CsvReadBack {
  bom: boolean;
  crlf: boolean;
  rows: string[][];
}

export interface XlsxCell {
  v: string | number | null;
  /** openpyxl's type: "s" text, "n" number. */
  t: string;
  b: boolean;
  f: string;
}

export interface XlsxReadBack {
  sheet: string;
  sheets: number;
  rows: XlsxCell[][];
}

export function readFile(kind: 'csv', bytes: BlobPart | Uint8Array | string): CsvReadBack;
export function readFile(kind: 'xlsx', bytes: BlobPart | Uint8Array | string): XlsxReadBack;
export function readFile(kind: 'csv' | 'xlsx', bytes: BlobPart | Uint8Array | string): CsvReadBack | XlsxReadBack {
  const dir = mkdtempSync(join(tmpdir(), 'pondwise-sheet-'));
  try {
    const path = join(dir, `table.${kind}`);
    const data = typeof bytes === 'string' ? bytes : bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : (bytes as Uint8Array);
    writeFileSync(path, data);
    return JSON.parse(execFileSync(PYTHON, [READER, kind, path], { encoding: 'utf8' }));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
