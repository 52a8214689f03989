// Serves the built export bench page (build/bench-export) and has Chromium export a Purchase report
// of ROWS lines as .xlsx RUNS times; prints one line against the floors of the same page.
// Usage: tsx bench/export-browser.ts [rows] [runs]
import { launchChromium } from '../tests/e2e/support/browser';
import { formatExportLine, type ExportRun } from './export-results';
import { serveFolder } from './static-server';

const rows = Number(process.argv[2] ?? 10_000);
const runs = Number(process.argv[3] ?? 5);
const server = await serveFolder('build/bench-export');
const browser = await launchChromium();
try {
  const { page } = browser;
  await page.goto(server.url);
  await page.waitForFunction(() => typeof window.runExportBench === 'function');
  const results: ExportRun[] = [];
  for (let i = 0; i < runs; i++) results.push(await page.evaluate(([n]) => window.runExportBench(n), [rows] as const));
  console.log(formatExportLine('chromium', results));
} finally {
  await browser.close();
  server.close();
}
