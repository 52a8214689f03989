import ExcelJS from 'exceljs';
import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { UNCLOSED_QUOTE, UNREADABLE_TEXT } from './csv-read';
import {
  EMPTY_FILE,
  NOT_A_WORKBOOK,
  OLD_XLS,
  readSheetBytes,
  readSheetFile,
  SHEET_LIMITS,
  SheetRefusal,
  TOO_LARGE,
  TOO_MANY_ROWS,
  ZIP_BOMB,
} from './sheet-file';

const MB = 1024 * 1024;
const small = { ...SHEET_LIMITS, inflatedBytes: MB, entries: 4, rows: 3 };
const bytes = (...values: number[]) => new Uint8Array(values);
const concat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
};
const workbookZip = (extra: Record<string, Uint8Array> = {}) => zipSync({ 'xl/workbook.xml': strToU8('<workbook/>'), ...extra });

/** A zip whose directory and local header claim every entry inflates to 100 bytes. */
function lyingZip(entries: Record<string, Uint8Array>): Uint8Array {
  const zip = zipSync(entries);
  const view = new DataView(zip.buffer);
  for (let at = 0; at + 4 <= zip.length; at++) {
    const signature = view.getUint32(at, true);
    if (signature === 0x04034b50) view.setUint32(at + 22, 100, true);
    if (signature === 0x02014b50) view.setUint32(at + 24, 100, true);
  }
  return zip;
}

describe('files that are refused, changing nothing', () => {
  it.each([
    ['an empty file', new Uint8Array(0), EMPTY_FILE],
    ['a header row only', strToU8('Name,Phone\r\n'), EMPTY_FILE],
    ['blank lines only', strToU8('\n\n ,\n'), EMPTY_FILE],
    ['a PNG image', bytes(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13), UNREADABLE_TEXT],
    ['UTF-16 text without its byte-order mark', new Uint8Array(new Uint16Array([...'Name,Phone\n'].map((c) => c.charCodeAt(0))).buffer), UNREADABLE_TEXT],
    ['an old .xls workbook', bytes(0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0), OLD_XLS],
    ['a zip of something else', zipSync({ 'notes.txt': strToU8('hello') }), NOT_A_WORKBOOK],
    ['a cut-off zip', zipSync({ 'xl/workbook.xml': strToU8('<workbook/>') }).subarray(0, 30), NOT_A_WORKBOOK],
    ['a workbook declaring more than the inflate limit', workbookZip({ 'xl/sharedStrings.xml': new Uint8Array(2 * MB) }), ZIP_BOMB],
    ['a workbook whose directory understates what it inflates to', lyingZip({ 'xl/workbook.xml': strToU8('<w/>'), 'xl/big.xml': new Uint8Array(3 * MB) }), ZIP_BOMB],
    ['a workbook of too many entries', workbookZip(Object.fromEntries(['a', 'b', 'c', 'd'].map((n) => [n, strToU8(n)]))), ZIP_BOMB],
    ['a quoted cell never closed', strToU8('Name,Phone\n"Ada,555\nBo,556\n'), UNCLOSED_QUOTE(2)],
    ['a quoted cell never closed, after line breaks of every kind inside quotes', strToU8('Name,Note\r\n"a\r\nb\rc",x\nBo,"open\n'), UNCLOSED_QUOTE(5)],
    ['more rows than the limit', strToU8('Name\na\nb\nc\nd\n'), TOO_MANY_ROWS(4, small)],
  ])('%s', async (_, file, message) => {
    const read = readSheetBytes(file, small);
    await expect(read).rejects.toBeInstanceOf(SheetRefusal);
    await expect(read).rejects.toThrow(message);
  });

  it('refuses a 50 MB file by its size, before reading a byte', async () => {
    const file = { size: 50 * MB, arrayBuffer: () => Promise.reject(new Error('read')) } as unknown as Blob;
    await expect(readSheetFile(file)).rejects.toThrow(TOO_LARGE(50 * MB));
    expect(TOO_LARGE(50 * MB)).toBe('This file is 50.0 MB; files up to 20.0 MB can be imported.');
  });
});

describe('CSV files', () => {
  it('reads quoted cells, doubled quotes, line breaks in quotes and every line ending', async () => {
    const text = 'Name,Address,Phone\r\n"Ada ""Fish"" Foods","1 Dock Rd\nLagos",555\rBo,,556\n\nCy,x,557';
    const sheet = await readSheetBytes(strToU8(text));
    expect(sheet).toEqual({
      kind: 'CSV',
      encoding: 'UTF-8',
      headers: ['Name', 'Address', 'Phone'],
      rows: [
        ['Ada "Fish" Foods', '1 Dock Rd\nLagos', '555'],
        ['Bo', '', '556'],
        ['Cy', 'x', '557'],
      ],
    });
  });

  it.each([
    ['UTF-8 with a byte-order mark', concat(bytes(0xef, 0xbb, 0xbf), strToU8('Name;Phone\nCafé Ålund;555')), 'UTF-8'],
    ['Windows-1252 (not valid UTF-8)', bytes(...[...'Name;Phone\nCaf'].map((c) => c.charCodeAt(0)), 0xe9, 0x20, 0xc5, ...[...'lund;555'].map((c) => c.charCodeAt(0))), 'Windows-1252'],
    ['UTF-16 with its byte-order mark', concat(bytes(0xff, 0xfe), new Uint8Array(new Uint16Array([...'Name\tPhone\nCafé Ålund\t555'].map((c) => c.charCodeAt(0))).buffer)), 'UTF-16'],
  ])('reads %s, semicolon- or tab-separated', async (_, file, encoding) => {
    const sheet = await readSheetBytes(file);
    expect(sheet.encoding).toBe(encoding);
    expect(sheet.headers).toEqual(['Name', 'Phone']);
    expect(sheet.rows).toEqual([['Café Ålund', '555']]);
  });
});

describe('.xlsx workbooks', () => {
  it('reads the first sheet: texts, numbers, dates, rich text and formula results', async () => {
    const workbook = new ExcelJS.Workbook();
    const sheet = workbook.addWorksheet('Customers');
    workbook.addWorksheet('Other').addRow(['ignored']);
    sheet.addRow(['Name', 'Phone', 'Date', 'Weight']);
    sheet.addRow([{ richText: [{ text: 'Ada ' }, { text: 'Foods', font: { bold: true } }] }, 555, new Date(Date.UTC(2025, 2, 5)), 2.5]);
    sheet.addRow(['Bo', '0803', null, { formula: '1+1', result: 2 }]);
    const file = new Uint8Array(await workbook.xlsx.writeBuffer());
    expect(await readSheetBytes(file)).toEqual({
      kind: 'xlsx',
      headers: ['Name', 'Phone', 'Date', 'Weight'],
      rows: [
        ['Ada Foods', '555', '2025-03-05', '2.5'],
        ['Bo', '0803', '', '2'],
      ],
    });
  });
});
