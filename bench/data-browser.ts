// Serves the built bench page, drives Chromium through it and prints one line for the store
// write benchmark. Usage: tsx bench/data-browser.ts [scale] [runs]

import { launchChromium } from '../tests/e2e/support/browser';
import { serveFolder } from './static-server';

const scale = (process.argv[2] ?? 'large') as 'typical' | 'large';
const runs = Number(process.argv[3] ?? 5);

const server = await serveFolder(process.argv[4] ?? 'build/bench-data');

const browser = await launchChromium();
try {
  const { page } = browser;
  await page.goto(server.url);
  await page.waitForFunction(() => typeof window.runDataBench === 'function');
  const result = await page.evaluate(([s, n]) => window.runDataBench(s, n), [scale, runs] as const);
  const ratio = result.storeMedian / result.floorMedian;
  console.log(
    `store-fill-branch  ${scale} (${result.records} records)  median ${result.storeMedian.toFixed(0)} ms  ` +
      `floor ${result.floorMedian.toFixed(0)} ms  ratio ${ratio.toFixed(2)}  goal (≤1.3× write floor) ${ratio <= 1.3 ? 'held' : 'NOT held'}`,
  );
} finally {
  await browser.close();
  server.close();
}
