// Runs the backup benchmark script (built by bench/backup-page/vite.config.ts) in the desktop
// window or in Chromium and prints one line each for backup and restore.
// Usage: tsx bench/backup-bench.ts window|chromium [runs] [typical|large]

import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/e2e/support/browser';
import { entryUrl, openWindow, startWebDriver, startXvfb, waitUntil } from '../tests/e2e/support/window';
import type { BackupBenchResult } from './backup-page/main';

const where = process.argv[2] === 'chromium' ? 'chromium' : 'window';
const runs = Number(process.argv[3] ?? 3);
const scaleName = process.argv[4] === 'typical' ? 'typical' : 'large';
const script = readFileSync('build/bench-backup/backup-bench.js', 'utf8');

// The bench runs for minutes: start it, then poll for its result instead of holding one call open.
const start = `${script}
  window.__benchResult = null;
  window.runBackupBench(args[0], args[1]).then((r) => (window.__benchResult = { ok: r }), (e) => (window.__benchResult = { error: String(e && e.stack || e) }));
  return true;`;
const poll = `return window.__benchResult === undefined ? { error: 'the page was reloaded' } : window.__benchResult;`;
type Polled = { ok?: BackupBenchResult; error?: string } | null;

async function inChromium(): Promise<BackupBenchResult> {
  const server = createServer((_, res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>bench</title>'));
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  const browser = await launchChromium();
  try {
    await browser.page.goto(`http://127.0.0.1:${(server.address() as { port: number }).port}/`);
    await browser.page.evaluate(`(async (...args) => { ${start} })(${runs}, '${scaleName}')`);
    return await waitFor(() => browser.page.evaluate(poll.replace('return ', '')) as Promise<Polled>);
  } finally {
    await browser.close();
    server.close();
  }
}

async function inWindow(): Promise<BackupBenchResult> {
  const scratch = mkdtempSync(join(tmpdir(), 'pondwise-bench-backup-'));
  const display = await startXvfb();
  const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
  try {
    const session = await openWindow(driver, ['--data-dir', join(scratch, 'data')]);
    try {
      await session.navigate(entryUrl);
      // The page is the program's own: let its session gate settle on the sign-in screen first, or
      // the gate's reload (no session, so no active user) would end the bench half-way.
      await waitUntil(() => session.run<boolean>(`return document.body.innerText.includes('Sign In as Owner');`), 'the sign-in screen');
      await session.run(start, runs, scaleName);
      return await waitFor(() => session.run<Polled>(poll));
    } finally {
      await session.close();
    }
  } finally {
    await driver.stop();
    await display.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function waitFor(read: () => Promise<Polled>): Promise<BackupBenchResult> {
  for (;;) {
    const polled = await read();
    if (polled?.error) throw new Error(polled.error);
    if (polled?.ok) return polled.ok;
    await new Promise((r) => setTimeout(r, 2000));
  }
}

const result = where === 'chromium' ? await inChromium() : await inWindow();
const m = result.medians;
const ms = (n: number) => `${n.toFixed(0)} ms`;
const backupFloor = m.readFloor + m.zipFloor;
const backupRatio = m.backup / backupFloor;
const restoreRatio = m.restore / m.writeFloor;
const scale = `${scaleName}, 2 branches, ${result.records} records`;
console.log(
  `backup  ${where}  ${scale}  median ${ms(m.backup)}  floor ${ms(backupFloor)} (read ${ms(m.readFloor)} + zip ${ms(m.zipFloor)})  ` +
    `ratio ${backupRatio.toFixed(2)}  goal (≤1.5× read+zip floor) ${backupRatio <= 1.5 ? 'held' : 'NOT held'}  ` +
    `archive ${(result.archiveBytes / 1048576).toFixed(1)} MB  longest pause ${ms(m.backupGap)}  (n=${runs})`,
);
console.log(
  `restore ${where}  ${scale}  median ${ms(m.restore)}  floor ${ms(m.writeFloor)} (write)  ` +
    `ratio ${restoreRatio.toFixed(2)}  goal (≤1.3× write floor) ${restoreRatio <= 1.3 ? 'held' : 'NOT held'}  ` +
    `longest pause ${ms(m.restoreGap)}  (n=${runs})`,
);
