// Serves the built bench page, drives Chromium through it and prints one line for the store
// write benchmark. Usage: tsx bench/data-browser.ts [scale] [runs]

import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { launchChromium } from '../tests/e2e/support/browser';

const root = resolve(process.argv[4] ?? 'build/bench-data');
const scale = (process.argv[2] ?? 'large') as 'typical' | 'large';
const runs = Number(process.argv[3] ?? 5);
const TYPES: Record<string, string> = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url ?? '/', 'http://localhost').pathname);
  const file = normalize(join(root, path === '/' ? 'index.html' : path));
  if (!file.startsWith(root + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
const port = (server.address() as { port: number }).port;

const browser = await launchChromium();
try {
  const { page } = browser;
  await page.goto(`http://127.0.0.1:${port}/`);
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
