// Times the "All branches" dashboard in the desktop window (build/pondwise under WebKitWebDriver)
// or in Chromium: the bench script of bench/all-branches-page is injected into a blank document
// of the app's origin, fills two generated branches once, then opens the dashboard once per page
// load. Prints one line. Usage: tsx bench/all-branches-browser.ts window|chromium [runs] [scale]

import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { drive } from './bench-driver';

const browserName = (process.argv[2] ?? 'window') as 'window' | 'chromium';
const runs = Number(process.argv[3] ?? 3);
const scale = process.argv[4] ?? 'large';
const built = resolve('build/bench-all-branches');
const css = readFileSync(join(built, 'bench.css'), 'utf8');
const js = readFileSync(join(built, 'bench.js'), 'utf8');

const INJECT = `
  const style = document.createElement('style');
  style.textContent = args[0];
  document.head.append(style);
  const script = document.createElement('script');
  script.textContent = args[1];
  document.head.append(script);
  document.body.replaceChildren();
  return typeof window.allBranchesBench;`;
const FILL = `return await window.allBranchesBench.fill(args[0], args[1], args[2], args[3], args[4]);`;
const SLICE = 15_000;
const STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths'];
const OPEN = `return await window.allBranchesBench.open(args[0]);`;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

const page = await drive(browserName, 'all-branches');
try {
  await page.blank();
  await page.run(INJECT, css, js);
  let records = 0;
  for (const branch of [1, 2]) {
    for (const store of STORES) {
      let count = Infinity;
      for (let from = 0; from < count; from += SLICE) count = await page.run<number>(FILL, scale, branch, store, from, from + SLICE);
      records += count;
    }
  }
  const results: { floor: number; open: number }[] = [];
  for (let run = 0; run < runs; run++) {
    await page.blank();
    if ((await page.run<string>(INJECT, css, js)) !== 'object') throw new Error('the bench script did not load');
    results.push(await page.run(OPEN, scale));
  }
  const open = median(results.map((r) => r.open));
  const floor = median(results.map((r) => r.floor));
  const ratio = open / floor;
  console.log(
    `all-branches-dashboard-open  ${browserName} ${scale} two branches (${records} records)  median ${open.toFixed(0)} ms  floor ${floor.toFixed(0)} ms  ` +
      `ratio ${ratio.toFixed(2)}  goal (≤1.5× read floor of both branches) ${ratio <= 1.5 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
} finally {
  await page.close();
}
