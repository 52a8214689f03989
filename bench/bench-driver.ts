// Drives a bench page in the desktop window (build/pondwise under WebKitWebDriver) or in Chromium:
// a blank document of the app's origin to inject the bench script into, and a way to run page
// scripts there. Shared by the page benchmarks.

import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../tests/e2e/support/browser';
import { openWindow, startWebDriver, startXvfb } from '../tests/e2e/support/window';

export type BrowserName = 'window' | 'chromium';

export interface Driven {
  /** Loads a blank document of the origin; its storage survives. */
  blank: () => Promise<void>;
  run: <T>(body: string, ...args: unknown[]) => Promise<T>;
  close: () => Promise<void>;
}

/** `scratch` names the window's throw-away data folder. */
export async function drive(browserName: BrowserName, scratch: string): Promise<Driven> {
  if (browserName === 'chromium') {
    const server = createServer((_req, res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>bench</title><body></body>'));
    await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
    const url = `http://127.0.0.1:${(server.address() as { port: number }).port}/`;
    const browser = await launchChromium({ viewport: { width: 1366, height: 900 } });
    return {
      blank: async () => void (await browser.page.goto(url)),
      run: (body, ...args) => browser.page.evaluate(`(async (args) => { ${body} })(${JSON.stringify(args)})`),
      close: async () => {
        await browser.close();
        server.close();
      },
    };
  }
  const dataRoot = mkdtempSync(join(tmpdir(), `pondwise-bench-${scratch}-`));
  const display = await startXvfb();
  const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
  const session = await openWindow(driver, ['--data-dir', join(dataRoot, 'data')]);
  // Filling a large branch takes longer than WebDriver's default script time-out.
  await fetch(`${driver.url}/session/${session.id}/timeouts`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ script: 900_000 }),
  });
  return {
    blank: () => session.navigate('pondwise://localhost/robots.txt'),
    run: (body, ...args) => session.run(body, ...args),
    close: async () => {
      await session.close();
      await driver.stop();
      await display.stop();
      rmSync(dataRoot, { recursive: true, force: true });
    },
  };
}
