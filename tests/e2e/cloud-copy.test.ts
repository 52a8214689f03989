// The cloud copy in Chromium against the served bundle, a real authd gateway and a real
// PostgreSQL: the owner turns it on, the branch is copied, an item registered through the screen
// reaches the copy, and the header says up to date only then.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { copiedNames, createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
const email = uniqueEmail('cloud');
const password = 'pond-secret-1';
const company = 'Cloud Lagoon Farms';
const shots = process.env.PONDWISE_SCREENSHOTS;

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  await createOwner(authd, email, password, {
    representative_name: 'Ada Reed',
    company_name: company,
    contact_phone: '',
    country: 'Kenya',
    role: 'President',
    annual_gross_revenue: '$0 - $50,000',
  });
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await page.getByRole('heading', { name: company }).first().waitFor();
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});


/** The copy's item names, read through the gateway with the page's own session. */
async function copiedItems(): Promise<string[]> {
  const token = await page.evaluate(() => (JSON.parse(localStorage.getItem('sb-owner-auth-token') ?? '{}') as { access_token?: string }).access_token);
  return copiedNames(authd, token ?? '', 'items');
}

describe('cloud copy', () => {
  test('is off at first, and once on copies the branch and each new write, saying up to date', async () => {
    await page.goto(`${served.url}/settings`);
    await page.getByRole('heading', { name: 'Settings', exact: true }).waitFor();
    await page.getByRole('tab', { name: 'Local Backup', exact: true }).click();
    const toggle = page.getByRole('checkbox', { name: 'Cloud copy' });
    expect(await toggle.getAttribute('aria-checked')).toBe('false');
    expect(await page.getByTestId('cloud-copy-pill').count()).toBe(0);

    await toggle.click();
    await page.getByTestId('cloud-copy-status').getByText('Cloud copy: up to date').waitFor({ timeout: 30_000 });
    expect(await page.getByTestId('cloud-copy-pill').textContent()).toBe('Cloud copy: up to date');
    if (shots) await page.screenshot({ path: `${shots}/cloud-copy-on-1280.png` });

    await page.goto(`${served.url}/register/items`);
    await page.getByRole('heading', { name: 'Register Items', exact: true }).waitFor();
    await page.getByRole('button', { name: 'New Item', exact: true }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByLabel('Item Name').fill('Catfish Feed');
    await dialog.getByLabel('Weight').fill('2.5');
    await dialog.getByRole('button', { name: 'Save', exact: true }).click();
    await expect.poll(copiedItems, { timeout: 30_000 }).toEqual(['Catfish Feed']);
    await page.getByTestId('cloud-copy-pill').getByText('Cloud copy: up to date').waitFor({ timeout: 30_000 });
    if (shots) {
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: `${shots}/cloud-copy-items-800.png` });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });
});
