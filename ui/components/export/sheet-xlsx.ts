// Writes a sheet table as an .xlsx workbook with exceljs. Loaded only when a table is exported (the
// library is large), never at start-up.
//
// What it adds to exceljs: one worksheet named after the table, the header row and the totals rows
// in bold, the header kept in view while scrolling, numbers as numbers (a figure with its number
// format), texts as texts, and column widths from the longest text of each column (capped), since a
// workbook keeps no automatic widths.

import ExcelJS from 'exceljs';
import { cellNumber, isFigure, type SheetCell, type SheetTable } from './sheet-table';

/** Excel refuses sheet names over 31 characters or with any of : \ / ? * [ ]. */
export function sheetName(title: string): string {
  const name = title.replace(/[:\\/?*[\]]/g, ' ').trim().slice(0, 31);
  return name === '' ? 'Sheet1' : name;
}

const MIN_WIDTH = 8;
const MAX_WIDTH = 50;

function cellValue(cell: SheetCell): string | number | null {
  const value = cellNumber(cell);
  if (value !== null) return value;
  // An empty text is an empty cell, as in CSV.
  return typeof cell === 'string' && cell !== '' ? cell : null;
}

function cellWidth(cell: SheetCell): number {
  if (isFigure(cell)) return (cell.text ?? String(cell.value)).length + 2;
  if (typeof cell === 'number') return String(cell).length;
  return typeof cell === 'string' ? cell.length : 0;
}

export async function xlsxBytes(table: SheetTable): Promise<ArrayBuffer> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet(sheetName(table.title), { views: [{ state: 'frozen', ySplit: 1 }] });
  const widths = table.headers.map((header) => header.length);
  const add = (cells: readonly SheetCell[], bold: boolean) => {
    const row = sheet.addRow(cells.map(cellValue));
    if (bold) row.font = { bold: true };
    for (let column = 0; column < cells.length; column++) {
      const cell = cells[column];
      if (isFigure(cell)) row.getCell(column + 1).numFmt = cell.format;
      const width = cellWidth(cell);
      if (width > (widths[column] ?? 0)) widths[column] = width;
    }
  };
  add(table.headers, true);
  for (const cells of table.rows) add(cells, false);
  for (const cells of table.totals ?? []) add(cells, true);
  sheet.columns.forEach((column, index) => {
    column.width = Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, (widths[index] ?? 0) + 2));
  });
  const buffer = await workbook.xlsx.writeBuffer();
  // Under node a Buffer (a view into a larger pool), in the browser an ArrayBuffer.
  const bytes = buffer as unknown as ArrayBuffer | Uint8Array;
  return bytes instanceof Uint8Array ? bytes.slice().buffer : bytes;
}
