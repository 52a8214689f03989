// Exports a Purchase report of many lines as .xlsx the way the reports screen does (report rows,
// the sheet table, the workbook writer loaded on demand) and measures the floors in the same page:
// the same table as CSV text, and fflate zipping the workbook's own entries (the ZIP floor).
// The driver reads the timings from window.runExportBench.

import { unzipSync, zipSync } from 'fflate';
import { csvText } from '@/components/export/sheet-table';
import { sheetFile } from '@/components/export/export-sheet';
import { defaultPeriodFields, reportPeriod } from '@/reporting/report-period';
import { purchaseSheet } from '@/reporting/report-sheets';
import { purchaseReport } from '@/reporting/transaction-reports';
import type { ExportRun } from '../export-results';
import { purchaseLines } from '../export-table';

declare global {
  interface Window {
    runExportBench: (rows: number) => Promise<ExportRun>;
  }
}

window.runExportBench = async (rows) => {
  const lines = purchaseLines(rows);
  const now = Date.now();
  const period = reportPeriod(defaultPeriodFields(now), now);
  const start = performance.now();
  const report = purchaseReport(lines, { invoices: [] }, period);
  const table = purchaseSheet(report);
  const { bytes } = await sheetFile(table, 'xlsx');
  const ms = performance.now() - start;

  const csvStart = performance.now();
  const text = csvText(purchaseSheet(purchaseReport(lines, { invoices: [] }, period)));
  const csvMs = performance.now() - csvStart;

  const entries = unzipSync(new Uint8Array(bytes as ArrayBuffer));
  const zipStart = performance.now();
  zipSync(entries);
  const zipMs = performance.now() - zipStart;
  if (text.length === 0) throw new Error('empty CSV');
  return { ms, csvMs, zipMs, bytes: (bytes as ArrayBuffer).byteLength, rows: report.rows.length };
};
