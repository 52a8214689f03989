import { afterAll, beforeAll, expect, test } from 'vitest';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';

let served: ServedBundle;
let browser: LaunchedBrowser;

beforeAll(async () => {
  served = await startServe();
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

test('the entry page loads its script and mounts the interface, also on a deep route', async () => {
  const errors: string[] = [];
  browser.page.on('pageerror', (e) => errors.push(e.message));
  for (const path of ['/', '/register/items']) {
    const response = await browser.page.goto(`${served.url}${path}`);
    expect(response?.status()).toBe(200);
    expect(response?.headers()['content-type']).toBe('text/html');
    await expect.poll(() => browser.page.title()).toBe('PONDWISE');
    // The UI has mounted when #root has content.
    await browser.page.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0, null, {
      timeout: 30_000,
    });
    expect(await browser.page.evaluate(() => window.isSecureContext)).toBe(true);
  }
  expect(errors).toEqual([]);
});
