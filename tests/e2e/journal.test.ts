// The journal as the owner meets it, in Chromium against the served bundle: a sale deleted from
// the sales screen comes back with the notice's "Undo", ids included, and the journal screen
// tells both changes in words and filters them.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let database: string;
const email = uniqueEmail('journal');
const password = 'pond-secret-1';

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const toast = (text: string) => page.locator('[data-sonner-toast]', { hasText: text });
const groupHeader = (badge: string) => page.getByRole('row').filter({ has: page.getByText(badge, { exact: true }) });

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  const ownerId = await createOwner(authd, email, password, { company_name: 'Reed Farm', address: '', contact_phone: '', representative_name: 'Ada' });
  database = `FishPondDB_${ownerId}_1`;
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await heading('Reed Farm').waitFor();
  const now = Date.now();
  await addRecord(page, database, 'customers', { name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: now });
  await addRecord(page, database, 'ponds', { name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: now });
  await addRecord(page, database, 'products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: now });
  for (const quantitySold of [120, 80]) {
    await addRecord(page, database, 'sales', {
      salesId: 'S-104',
      customerId: 1,
      customerName: 'Ada Foods',
      pondId: 1,
      pondName: 'North Pond',
      productId: 1,
      productName: 'Tilapia',
      quantitySold,
      salesPrice: 2.5,
      currency: 'USD',
      createdAt: now,
    });
  }
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('undo and the journal', () => {
  test('a deleted sale comes back with Undo, with its ids', async () => {
    await page.goto(`${served.url}/sales`);
    await heading('Sales').waitFor();
    const stored = await readStore(page, database, 'sales');
    await groupHeader('Sales #S-104').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
    const notice = toast('Sale removed');
    await notice.waitFor();
    await page.getByText('No sales recorded yet.').waitFor();
    expect(await readStore(page, database, 'sales')).toEqual([]);

    await notice.getByRole('button', { name: 'Undo' }).click();
    await toast('Change undone').waitFor();
    await groupHeader('Sales #S-104').waitFor();
    expect(await readStore(page, database, 'sales')).toEqual(stored);

    const journal = (await readStore(page, database, 'journal')) as { store: string; kind: string; who: string }[];
    const kinds = journal.filter((e) => e.store === 'sales').map((e) => [e.kind, e.who]);
    expect(kinds).toEqual([
      ['delete', email],
      ['undo', email],
    ]);
  });

  test('the journal screen reads the changes and filters them by kind', async () => {
    await page.getByRole('link', { name: 'Journal', exact: true }).click();
    await heading('Journal').waitFor();
    const table = page.getByRole('table', { name: 'Journal' });
    await table.getByText('Sale S-104 (Tilapia) deleted by').first().waitFor();
    const texts = await table.getByRole('row').allTextContents();
    expect(texts.filter((t) => t.includes('taken back') || t.includes('put back by undo'))).toHaveLength(2);
    expect(texts.filter((t) => / deleted by /.test(t))).toHaveLength(2);
    await page.screenshot({ path: 'build/journal-wide.png' });
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: 'build/journal-800.png' });
    await page.setViewportSize({ width: 1280, height: 800 });
    // A notice stays while the pointer rests on it (its Undo was pressed there); move off and let
    // the notices go before reaching for the filters they lie over.
    await page.mouse.move(400, 500);
    await page.locator('[data-sonner-toast]').first().waitFor({ state: 'detached', timeout: 20_000 });

    await page.getByLabel('Kind').click();
    await page.getByRole('option', { name: 'undo', exact: true }).click();
    await expect.poll(async () => (await table.getByRole('row').allTextContents()).filter((t) => / deleted by /.test(t)).length).toBe(0);
    expect((await table.getByRole('row').allTextContents()).filter((t) => t.includes('put back by undo'))).toHaveLength(2);
  });
});
