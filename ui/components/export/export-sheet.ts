// Exports a sheet table as a CSV or .xlsx file: `exportSheet(table, 'xlsx')` resolves to whether it
// worked. The workbook writer (and exceljs with it) loads only here, on the first .xlsx export. The
// file is handed over the way PDFs are (in the desktop window the host saves it into Downloads),
// named from the table's title and the day, and confirmed with "Download Successful!"; a failure
// shows a red notification in plain words and the error on the console.

import { toast } from 'sonner';
import { DOWNLOAD_SUCCESS, handOverFile } from '../download';
import { csvText, exportFileName, type SheetFormat, type SheetTable } from './sheet-table';

const TYPES: Record<SheetFormat, string> = {
  csv: 'text/csv;charset=utf-8',
  xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
};

/** The file's bytes and name, as the export writes them. */
export async function sheetFile(table: SheetTable, format: SheetFormat, now: number = Date.now()): Promise<{ bytes: BlobPart; name: string }> {
  const name = exportFileName(table.title, now, format);
  if (format === 'csv') return { bytes: csvText(table), name };
  const { xlsxBytes } = await import('./sheet-xlsx');
  return { bytes: await xlsxBytes(table), name };
}

const LOAD_FAILED = /dynamically imported module|importing a module script failed|unable to preload|failed to load module script/i;

export function exportFailureText(error: unknown): string {
  const message = error instanceof Error ? error.message : String(error ?? '');
  const why = LOAD_FAILED.test(message) ? 'the spreadsheet writer could not be loaded' : 'an unexpected error stopped it';
  return `The spreadsheet could not be written: ${why}. Try again; if it keeps failing, restart Pondwise.`;
}

export async function exportSheet(table: SheetTable, format: SheetFormat): Promise<boolean> {
  try {
    const { bytes, name } = await sheetFile(table, format);
    handOverFile(bytes, name, TYPES[format]);
    toast.success(DOWNLOAD_SUCCESS);
    return true;
  } catch (error) {
    console.error(error);
    toast.error(exportFailureText(error));
    return false;
  }
}
