// The signed-in owner's page in Chromium as one test file uses it: a real authd and the served
// bundle, an owner of "Lagoon Farms" made and signed in, the file's records put into the first
// branch, and a scratch downloads folder; all set up before the file's tests and ended after them.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../../authd/tests/support/authd';
import { createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './app';
import { launchChromium, type LaunchedBrowser } from './browser';
import { startServe, type ServedBundle } from './serve';

export interface OwnerPage {
  readonly page: Page;
  /** The served bundle's address, without a trailing slash. */
  readonly url: string;
  /** The folder downloads are saved into by the file's tests. */
  readonly downloads: string;
}

/**
 * Signs an owner in on the dashboard before the file's tests, then hands `seed` the page and the
 * first branch's database name.
 */
export function useOwnerPage(tag: string, seed: (page: Page, database: string) => Promise<void>): OwnerPage {
  let authd: RunningAuthd | undefined;
  let served: ServedBundle | undefined;
  let browser: LaunchedBrowser | undefined;
  let downloads = '';
  beforeAll(async () => {
    authd = await startTestAuthd({ autoconfirm: true });
    served = await startServe();
    browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
    const { page } = browser;
    downloads = await mkdtemp(join(tmpdir(), `pondwise-${tag}-`));
    const email = uniqueEmail(tag);
    const password = 'pond-secret-1';
    const ownerId = await createOwner(authd, email, password, { company_name: 'Lagoon Farms' });
    await page.goto(`${served.url}/`);
    await signInAsOwner(page, email, password);
    await page.getByRole('heading', { name: 'Dashboard', exact: true }).waitFor();
    await seed(page, `FishPondDB_${ownerId}_1`);
  }, 120_000);
  afterAll(async () => {
    await browser?.close();
    await served?.stop();
    await authd?.stop();
    if (downloads) await rm(downloads, { recursive: true, force: true });
  });
  return {
    get page() {
      if (!browser) throw new Error('the browser is not started');
      return browser.page;
    },
    get url() {
      if (!served) throw new Error('the bundle is not served');
      return served.url;
    },
    get downloads() {
      return downloads;
    },
  };
}
