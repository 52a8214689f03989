// Times the dashboard in the desktop window (build/pondwise under WebKitWebDriver) or in Chromium:
// the bench script of bench/dashboard-page is injected into a blank document of the app's origin,
// fills a generated branch once per scale, then opens the dashboard once per page load.
// Prints one line per measure and scale. Usage: tsx bench/dashboard-browser.ts window|chromium [runs]

import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { drive, type Driven } from './bench-driver';

type Scale = 'typical' | 'large';
interface OpenResult {
  floor: number;
  open: number;
  rows: number;
  charts: number;
  saleWrites: number[];
  feedWrites: number[];
}

const browserName = (process.argv[2] ?? 'window') as 'window' | 'chromium';
const runs = Number(process.argv[3] ?? 3);
const WRITES = 3;
const built = resolve('build/bench-dashboard');
const css = readFileSync(join(built, 'bench.css'), 'utf8');
const js = readFileSync(join(built, 'bench.js'), 'utf8');

/** Page scripts, as bodies of an async function with `args`. */
const SELECT = `localStorage.setItem('fp.activeUserId', 'bench'); localStorage.setItem('fp.currentBranchId.bench', args[0]);`;
const INJECT = `
  const style = document.createElement('style');
  style.textContent = args[0];
  document.head.append(style);
  const script = document.createElement('script');
  script.textContent = args[1];
  document.head.append(script);
  document.body.replaceChildren();
  return typeof window.dashboardBench;`;
const FILL = `return await window.dashboardBench.fill(args[0], args[1]);`;
const FILLED_STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths', 'settings'];
const OPEN = `return await window.dashboardBench.open(args[0]);`;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(page: Driven, scale: Scale) {
  await page.blank();
  await page.run(SELECT, scale);
  await page.run(INJECT, css, js);
  let records = 0;
  for (const store of FILLED_STORES) records += await page.run<number>(FILL, scale, store);
  const results: OpenResult[] = [];
  for (let run = 0; run < runs; run++) {
    await page.blank();
    if ((await page.run<string>(INJECT, css, js)) !== 'object') throw new Error('the bench script did not load');
    results.push(await page.run<OpenResult>(OPEN, WRITES));
  }
  const open = median(results.map((r) => r.open));
  const floor = median(results.map((r) => r.floor));
  const charts = median(results.map((r) => r.charts));
  const rows = median(results.map((r) => r.rows));
  const ratio = open / floor;
  const held = ratio <= 1.5 && (scale === 'large' || open <= 300);
  const goal = scale === 'typical' ? '≤1.5× read floor, ≤300 ms' : '≤1.5× read floor';
  console.log(
    `dashboard-open  ${browserName} ${scale} (${records} records)  median ${open.toFixed(0)} ms  floor ${floor.toFixed(0)} ms  ` +
      `ratio ${ratio.toFixed(2)}  goal (${goal}) ${held ? 'held' : 'NOT held'}  (rows in memory at ${rows.toFixed(0)} ms, charts drawn at ${charts.toFixed(0)} ms, n=${runs})`,
  );
  const sale = median(results.flatMap((r) => r.saleWrites));
  const feed = median(results.flatMap((r) => r.feedWrites));
  console.log(
    `dashboard-write  ${browserName} ${scale}  sale line median ${sale.toFixed(0)} ms, allocation median ${feed.toFixed(0)} ms ` +
      `(write to screen)  goal (<150 ms) ${Math.max(sale, feed) < 150 ? 'held' : 'NOT held'}  (n=${runs * WRITES})`,
  );
}

const page = await drive(browserName, 'dashboard');
try {
  for (const scale of (process.argv[4] ? [process.argv[4]] : ['typical', 'large']) as Scale[]) await measure(page, scale);
} finally {
  await page.close();
}
