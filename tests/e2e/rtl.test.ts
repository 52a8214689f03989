// Arabic mirrors the whole frame: every sidebar screen opened at 1280×800 and 800×600 has the
// sidebar at the right edge, the page no wider than the window, and a row's Edit and Delete inside
// it. Screenshots of each go to build/e2e-screenshots/rtl-*.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { repoRoot, startServe, type ServedBundle } from './support/serve';
import { addRecord, createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

const screenshots = join(repoRoot, 'build', 'e2e-screenshots');
const SCREENS = ['/', '/register/items', '/register/vendors', '/register/ponds', '/register/products', '/register/customers', '/purchase', '/feed', '/sales', '/report', '/journal', '/settings'];

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  const email = uniqueEmail('rtl');
  const ownerId = await createOwner(authd, email, 'pond-secret-1', { company_name: 'Reed Bank Fisheries' });
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, 'pond-secret-1');
  await page.getByRole('heading', { name: 'Dashboard', exact: true }).waitFor();
  await addRecord(page, `FishPondDB_${ownerId}_1`, 'items', { name: 'Grower Pellets 4mm', weight: 25, unit: 'Kg', createdAt: Date.now() });
  await page.evaluate(() => localStorage.setItem('fp.language', 'ar'));
  await mkdir(screenshots, { recursive: true });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('in Arabic', () => {
  test.each([
    [1280, 800],
    [800, 600],
  ])('at %d×%d every sidebar screen has the sidebar on the right and no sideways scrolling', async (width, height) => {
    await page.setViewportSize({ width, height });
    for (const path of SCREENS) {
      await page.goto(`${served.url}${path}`);
      await page.locator('[data-slot="sidebar-container"]').waitFor();
      await page.getByRole('link', { name: 'لوحة التحكم', exact: true }).waitFor();
      expect(await page.evaluate(() => document.documentElement.dir), path).toBe('rtl');
      const layout = await page.evaluate(() => {
        const sidebar = document.querySelector('[data-slot="sidebar-container"]')!.getBoundingClientRect();
        return { sidebarRight: sidebar.right, sidebarLeft: sidebar.left, scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth };
      });
      expect(layout.sidebarRight, path).toBe(width);
      expect(layout.sidebarLeft, path).toBeGreaterThan(width / 2);
      expect(layout.scroll, path).toBeLessThanOrEqual(layout.client);
      if (path === '/register/items') {
        for (const name of ['تعديل', 'حذف']) {
          const button = await page.getByRole('button', { name, exact: true }).first().boundingBox();
          expect(button, name).not.toBeNull();
          expect(button!.x, name).toBeGreaterThanOrEqual(0);
          expect(button!.x + button!.width, name).toBeLessThanOrEqual(width);
        }
      }
      await page.screenshot({ path: join(screenshots, `rtl${path === '/' ? '-dashboard' : path.replaceAll('/', '-')}-${width}x${height}.png`) });
    }
  });
});
