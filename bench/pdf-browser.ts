// Serves the built PDF bench page (build/bench-pdf), has Chromium export a report of ROWS rows
// through the worker and, as the floor, write the same PDF on the page's own thread, interleaved
// with a look at the idle page, and prints one line: median time, longest freeze of the page, and
// the ratio to the floor.
// Usage: tsx bench/pdf-browser.ts [rows] [runs]
import { launchChromium } from '../tests/e2e/support/browser';
import { formatPdfLine, formatScriptsLine, type PdfRun } from './pdf-results';
import { serveFolder } from './static-server';

const rows = Number(process.argv[2] ?? 10_000);
const runs = Number(process.argv[3] ?? 3);
const server = await serveFolder('build/bench-pdf');

const browser = await launchChromium();
try {
  const { page } = browser;
  await page.goto(server.url);
  await page.waitForFunction(() => typeof window.runPdfBench === 'function');
  const exported: PdfRun[] = [];
  const floor: PdfRun[] = [];
  const idle: PdfRun[] = [];
  const scripts: PdfRun[] = [];
  for (let i = 0; i < runs; i++) {
    idle.push(await page.evaluate(([n]) => window.runPdfBench(n, 'idle'), [rows] as const));
    exported.push(await page.evaluate(([n]) => window.runPdfBench(n, 'worker'), [rows] as const));
    floor.push(await page.evaluate(([n]) => window.runPdfBench(n, 'page'), [rows] as const));
    scripts.push(await page.evaluate(([n]) => window.runPdfBench(n, 'worker', 'scripts'), [rows] as const));
  }
  console.log(formatPdfLine('chromium', rows, exported, floor, idle));
  console.log(formatScriptsLine('chromium', rows, scripts, exported));
} finally {
  await browser.close();
  server.close();
}
