// The spreadsheet export benchmark in the desktop window (WebKitGTK under Xvfb, driven by
// WebKitWebDriver): the workbook writer as the program's bundle ships it (dist-desktop, built by
// scripts/build.sh) writes a Purchase report of ROWS lines; the sheet table is built here with the
// same pure functions the screen uses (a few milliseconds of the whole). The floor, in the same
// window and run, deflates the workbook's own entries with the engine's CompressionStream.
// Usage: tsx bench/export-window.ts [rows] [runs]
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { unzipSync } from 'fflate';
import { sheetFile } from '@/components/export/export-sheet';
import { defaultPeriodFields, reportPeriod } from '@/reporting/report-period';
import { purchaseSheet } from '@/reporting/report-sheets';
import { purchaseReport } from '@/reporting/transaction-reports';
import { entryUrl, openWindow, startWebDriver, startXvfb, waitUntil } from '../tests/e2e/support/window';
import { formatExportLine, type ExportRun } from './export-results';
import { purchaseLines } from './export-table';

const rows = Number(process.argv[2] ?? 10_000);
const runs = Number(process.argv[3] ?? 5);
const assets = 'dist-desktop/assets';
const writerFile = readdirSync(assets).find((f) => /^sheet-xlsx-.*\.js$/.test(f));
if (!writerFile) throw new Error(`${assets} has no workbook writer: run scripts/build.sh first`);

const now = Date.now();
const report = purchaseReport(purchaseLines(rows, now), { invoices: [] }, reportPeriod(defaultPeriodFields(now), now));
const table = purchaseSheet(report);
// The workbook's entries, for the floor: written once here, deflated in the window.
const entries = Object.values(unzipSync(new Uint8Array((await sheetFile(table, 'xlsx')).bytes as ArrayBuffer))).map((bytes) =>
  Buffer.from(bytes).toString('base64'),
);

const pageScript = `
  const [url, table, entries, rows] = args;
  const start = performance.now();
  const { xlsxBytes } = await import(url);
  const bytes = await xlsxBytes(table);
  const ms = performance.now() - start;
  const raw = entries.map((text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
  let zipMs = -1;
  if (typeof CompressionStream === 'function') {
    const zipStart = performance.now();
    for (const entry of raw) await new Response(new Blob([entry]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
    zipMs = performance.now() - zipStart;
  }
  return { ms, csvMs: null, zipMs, bytes: bytes.byteLength, rows };
`;

const root = mkdtempSync(join(tmpdir(), 'pondwise-export-bench-'));
const display = await startXvfb();
const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
try {
  const session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  try {
    await session.navigate(entryUrl);
    await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the entry page');
    await fetch(`${driver.url}/session/${session.id}/timeouts`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ script: 600_000 }),
    });
    const results: ExportRun[] = [];
    for (let i = 0; i < runs; i++) results.push(await session.run<ExportRun>(pageScript, `/assets/${writerFile}`, table, entries, report.rows.length));
    console.log(formatExportLine('window', results));
  } finally {
    await session.close();
  }
} finally {
  await driver.stop();
  await display.stop();
  rmSync(root, { recursive: true, force: true });
}
