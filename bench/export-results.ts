// Lines for the spreadsheet export benchmark: a report of many rows written as .xlsx, against
// floors measured in the same browser and run, and the goal: within 3 s.
import { median } from './pdf-results';

export interface ExportRun {
  /** Report rows, sheet table and workbook, as the Export Excel button runs them. */
  ms: number;
  /** The same table as CSV text (where the page has the CSV writer). */
  csvMs: number | null;
  /** Deflating the workbook's own entries (the ZIP floor). */
  zipMs: number;
  bytes: number;
  rows: number;
}

export function formatExportLine(where: string, runs: ExportRun[]): string {
  const ms = median(runs.map((r) => r.ms));
  const zip = median(runs.map((r) => r.zipMs));
  const csv = runs.every((r) => typeof r.csvMs === 'number') ? median(runs.map((r) => r.csvMs as number)) : null;
  const held = ms <= 3000 && runs[0].ms <= 3000;
  return (
    `report-xlsx  ${where}  ${runs[0].rows} rows (${(runs[0].bytes / 1e6).toFixed(2)} MB)  median ${ms.toFixed(0)} ms  ` +
    `first (writer loaded on demand) ${runs[0].ms.toFixed(0)} ms  ` +
    `floor (ZIP of the workbook's entries) ${zip.toFixed(0)} ms  ratio ${(ms / zip).toFixed(1)}  ` +
    `${csv === null ? '' : `same table as CSV ${csv.toFixed(0)} ms  `}goal (≤3 s) ${held ? 'held' : 'NOT held'}  (n=${runs.length})`
  );
}
