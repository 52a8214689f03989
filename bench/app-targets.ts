// The two places a benchmark runs the app: the desktop window (WebKitWebDriver under Xvfb) and
// Chromium against the served bundle, each able to open a path of the app and run a script in it.

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/e2e/support/browser';
import { startServe } from '../tests/e2e/support/serve';
import { openWindow, startWebDriver, startXvfb } from '../tests/e2e/support/window';

export interface Target {
  name: string;
  go: (path: string) => Promise<void>;
  /** Runs `code`, then calls `call` (an expression naming a function) with `args`. */
  exec: <T>(code: string, call: string, args: unknown[]) => Promise<T>;
  close: () => Promise<void>;
}

const body = (code: string, call: string) => `${code}\nreturn await (${call})(...args);`;

export async function chromiumTarget(): Promise<Target> {
  const served = await startServe();
  const browser = await launchChromium();
  const { page } = browser;
  return {
    name: 'chromium',
    go: async (path) => void (await page.goto(`${served.url}${path}`)),
    exec: (code, call, args) => page.evaluate(`(async (args) => { ${body(code, call)} })(${JSON.stringify(args)})`),
    close: async () => {
      await browser.close();
      await served.stop();
    },
  };
}

export async function windowTarget(): Promise<Target> {
  const dataDir = await mkdtemp(join(tmpdir(), 'pondwise-bench-window-'));
  const display = await startXvfb();
  const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
  const session = await openWindow(driver, ['--data-dir', dataDir]);
  // Filling a large branch takes longer than the driver's default script time-out.
  await fetch(`${driver.url}/session/${session.id}/timeouts`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ script: 900_000 }),
  });
  return {
    name: 'window',
    go: (path) => session.navigate(`pondwise://localhost${path}`),
    exec: (code, call, args) => session.run(body(code, call), ...args),
    close: async () => {
      await session.close();
      await driver.stop();
      await display.stop();
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
