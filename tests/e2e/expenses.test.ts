// The rest of a harvest's cost and what it earned, as a staff member records them in Chromium
// against the served bundle: expenses for the whole farm, a pond and a fish stock (one under a
// category of the farm's own), edited, deleted and undone, exported and imported; a sale with a
// weighed line and a counted line, its receipt read back; and a stocking marked harvested, which
// leaves the pick lists until Show closed brings it back.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, readStore, startTestAuthd } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let outDir: string;
const owner = `expenses-owner-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const session = { staffId: 1, username: 'ola', ownerUserId: owner, branchId: 1, branchName: 'Main Branch' };
const shots = process.env.PONDWISE_SHOTS_DIR;

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const dialog = () => page.getByRole('dialog');
const toast = (text: string) => page.locator('[data-sonner-toast]', { hasText: text });
const row = (text: string) => page.getByRole('row').filter({ hasText: text });

async function pick(combobox: Locator, option: string) {
  await combobox.click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

async function options(combobox: Locator): Promise<string[]> {
  await combobox.click();
  await page.getByRole('listbox').waitFor();
  const names = await page.getByRole('option').allTextContents();
  await page.keyboard.press('Escape');
  return names;
}

/** Wide and at 800x600, when screenshots are asked for. */
async function shoot(name: string): Promise<void> {
  if (!shots) return;
  await page.screenshot({ path: join(shots, `${name}-1280x800.png`) });
  await page.setViewportSize({ width: 800, height: 600 });
  await page.screenshot({ path: join(shots, `${name}-800x600.png`) });
  await page.setViewportSize({ width: 1280, height: 800 });
}

async function listed(): Promise<string[][]> {
  return page.evaluate(() =>
    [...document.querySelectorAll('table[aria-label="Expenses"] tbody tr[aria-rowindex]')].map((tr) =>
      [...tr.querySelectorAll('td')].slice(0, 7).map((td) => (td as HTMLElement).innerText.trim()),
    ),
  );
}

const totals = () => page.getByTestId('expense-totals').innerText();

interface Fields {
  category: string;
  amount: string;
  currency?: string;
  vendor?: string;
  pond?: string;
  stock?: string;
  reference?: string;
}

async function fillExpense(fields: Fields) {
  if (fields.category.startsWith('+')) {
    await pick(dialog().getByLabel('Category'), '+ Add category…');
    await dialog().getByLabel('New category').fill(fields.category.slice(1));
  } else await pick(dialog().getByLabel('Category'), fields.category);
  await dialog().getByLabel('Amount').fill(fields.amount);
  if (fields.currency) await pick(dialog().getByLabel('Currency'), fields.currency);
  if (fields.vendor) await pick(dialog().getByLabel('Vendor'), fields.vendor);
  if (fields.pond) {
    await pick(dialog().getByLabel('For'), 'A pond');
    await pick(dialog().getByLabel('Pond'), fields.pond);
  }
  if (fields.stock) {
    await pick(dialog().getByLabel('For'), 'A fish stock');
    await pick(dialog().getByLabel('Fish stock'), fields.stock);
  }
  if (fields.reference) await dialog().getByLabel('Reference').fill(fields.reference);
}

async function recordExpense(fields: Fields) {
  await page.getByRole('button', { name: 'New Expense' }).click();
  await heading('New Expense').waitFor();
  await fillExpense(fields);
  await dialog().getByRole('button', { name: 'Save' }).click();
  await toast('Expense recorded').first().waitFor();
  await dialog().waitFor({ state: 'detached' });
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  outDir = await mkdtemp(join(tmpdir(), 'pondwise-expenses-'));
  await page.goto(`${served.url}/robots.txt`);
  await page.evaluate((s) => localStorage.setItem('fp.staffSession', JSON.stringify(s)), session);
  await page.goto(`${served.url}/`);
  await heading('Dashboard').waitFor();
  const now = Date.now();
  await addRecord(page, database, 'vendors', { name: 'Power Co', address: 'x', phoneCode: '+234', phone: '1', email: 'a@b.c', createdAt: now });
  await addRecord(page, database, 'ponds', { name: 'North Pond', length: 20, width: 10, unit: 'm', createdAt: now });
  await addRecord(page, database, 'ponds', { name: 'South Pond', length: 20, width: 20, unit: 'm', createdAt: now });
  await addRecord(page, database, 'customers', { name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: now });
  await addRecord(page, database, 'products', { name: 'Tilapia', quantity: 2000, pondId: 1, pondName: 'North Pond', createdAt: now - 90 * 86_400_000 });
  await addRecord(page, database, 'products', { name: 'Catfish', quantity: 500, pondId: 2, pondName: 'South Pond', createdAt: now - 90 * 86_400_000 });
  await page.reload();
  await heading('Dashboard').waitFor();
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

describe('expenses', () => {
  test('for the whole farm, a pond and a stock, with a category of the farm’s own, totalled per currency', async () => {
    await page.getByRole('link', { name: 'Expenses', exact: true }).click();
    await heading('Expenses').waitFor();
    await page.getByText('No expenses recorded yet.').waitFor();
    await recordExpense({ category: 'Power and fuel', amount: '90000', currency: '₦ NGN', vendor: 'Power Co', reference: 'BILL-12' });
    await recordExpense({ category: 'Labour', amount: '60000', currency: '₦ NGN', pond: 'North Pond' });
    await recordExpense({ category: 'Fingerlings', amount: '80000', currency: '₦ NGN', stock: 'Tilapia (North Pond)' });
    await recordExpense({ category: '+Security', amount: '50' });

    const rows = (await listed()).map((cells) => cells.slice(1));
    expect(rows).toEqual(
      expect.arrayContaining([
        ['Power and fuel', 'Whole farm', 'Power Co', '₦90,000', 'NGN', 'BILL-12'],
        ['Labour', 'Pond: North Pond', '—', '₦60,000', 'NGN', '—'],
        ['Fingerlings', 'Stock: Tilapia', '—', '₦80,000', 'NGN', '—'],
        ['Security', 'Whole farm', '—', '$50', 'USD', '—'],
      ]),
    );
    expect(rows).toHaveLength(4);
    // Per currency, the newest expense's first; never added into one figure.
    expect(await totals()).toBe('Total:\n$50\n₦230,000');
    const stored = (await readStore(page, database, 'expenses')) as Record<string, unknown>[];
    expect(stored.map(({ category, pondId, productId, vendorId }) => [category, pondId, productId, vendorId])).toEqual([
      ['Power and fuel', undefined, undefined, 1],
      ['Labour', 1, undefined, undefined],
      ['Fingerlings', undefined, 1, undefined],
      ['Security', undefined, undefined, undefined],
    ]);
    await shoot('expenses-list');
  });

  test('an edit moves an expense and changes its amount; a delete asks first and Undo brings it back', async () => {
    await row('Labour').getByRole('button', { name: 'Edit' }).click();
    await heading('Edit Expense').waitFor();
    expect(await dialog().getByLabel('Amount').inputValue()).toBe('60000');
    await dialog().getByLabel('Amount').fill('65000');
    await pick(dialog().getByLabel('For'), 'Whole farm');
    await dialog().getByRole('button', { name: 'Update' }).click();
    await toast('Expense updated').first().waitFor();
    await expect.poll(totals).toMatch(/₦235,000/);
    const labour = ((await readStore(page, database, 'expenses')) as Record<string, unknown>[]).find((e) => e.category === 'Labour')!;
    expect([labour.amount, 'pondId' in labour, 'pondName' in labour]).toEqual([65000, false, false]);

    await row('Security').getByRole('button', { name: 'Delete' }).click();
    const question = page.getByRole('alertdialog');
    expect(await question.getByRole('heading').textContent()).toBe('Delete this Security expense of $50?');
    await question.getByRole('button', { name: 'Delete' }).click();
    await toast('Expense deleted').first().waitFor();
    await expect.poll(async () => (await listed()).length).toBe(3);
    await toast('Expense deleted').getByRole('button', { name: 'Undo' }).click();
    await toast('Change undone').first().waitFor();
    await expect.poll(async () => (await listed()).length).toBe(4);

    // The farm's own category stays on offer while an expense uses it.
    await page.getByRole('button', { name: 'New Expense' }).click();
    expect(await options(dialog().getByLabel('Category'))).toEqual([
      'Fingerlings', 'Labour', 'Power and fuel', 'Medicine and treatment', 'Repairs', 'Rent', 'Transport', 'Other', 'Security', '+ Add category…',
    ]);
    await shoot('expenses-dialog');
    await page.keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });
  });

  test('the list goes out as CSV and comes back in through the import', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export CSV' }).click()]);
    const path = join(outDir, download.suggestedFilename());
    await download.saveAs(path);
    const csv = (await readFile(path, 'utf8')).replace(/^\uFEFF/, '').split('\r\n');
    expect(csv[0]).toBe('Date,Category,For,Vendor,Amount,Currency,Reference,Note');
    expect(csv).toEqual(expect.arrayContaining([expect.stringMatching(/^"[^"]+",Fingerlings,Stock: Tilapia,—,"₦80,000",NGN,—,$/)]));

    const file = join(outDir, 'more-expenses.csv');
    await writeFile(file, 'Date,Category,For,Amount,Currency,Reference\n2026-03-05,medicine and treatment,Pond: South Pond,12000,ngn,M-1\n2026-03-06,Rent,Lake,5,USD,\n');
    await page.getByRole('button', { name: 'Import' }).click();
    await dialog().locator('#import-file').setInputFiles(file);
    await dialog().getByText('1 expenses ready to import; 1 row has problems and will be left out.').waitFor();
    expect(await dialog().getByText('No pond or fish stock is named "Lake"').count()).toBe(1);
    await dialog().getByRole('button', { name: 'Import 1 expenses' }).click();
    await toast('Imported 1 expenses').first().waitFor();
    await expect.poll(async () => (await listed()).length).toBe(5);
    const imported = ((await readStore(page, database, 'expenses')) as Record<string, unknown>[]).at(-1)!;
    expect(imported).toMatchObject({ category: 'Medicine and treatment', pondId: 2, pondName: 'South Pond', amount: 12000, currency: 'NGN', reference: 'M-1' });
    expect(await totals()).toBe('Total:\n$50\n₦247,000');
  });
});

describe('sales by weight', () => {
  test('one sale with a weighed line and a counted line: its total, its list cells and its receipt', async () => {
    await page.getByRole('link', { name: 'Sales', exact: true }).click();
    await heading('Sales').waitFor();
    await page.getByRole('button', { name: 'New Sale' }).click();
    await dialog().getByLabel('Sales ID').fill('SALE-W1');
    await pick(dialog().getByLabel('Customer'), 'Ada Foods');
    await pick(dialog().getByLabel('Currency'), '₦ NGN');
    await pick(dialog().getByRole('combobox', { name: 'Pond' }), 'North Pond');
    await pick(dialog().getByRole('combobox', { name: 'Product' }), 'Tilapia');
    await pick(dialog().getByRole('combobox', { name: 'Sold by' }), 'Weight, kg');
    await dialog().getByLabel('Quantity').fill('1700');
    const submit = dialog().getByRole('button', { name: 'Submit Sale' });
    await dialog().getByLabel('Price per kg').fill('2200');
    // Without its weight a weighed line cannot be submitted.
    expect(await submit.isEnabled()).toBe(false);
    await dialog().getByRole('spinbutton', { name: 'Weight' }).fill('850');
    await dialog().getByRole('button', { name: 'Add Item' }).click();
    await pick(dialog().getByRole('combobox', { name: 'Pond' }).nth(1), 'South Pond');
    await pick(dialog().getByRole('combobox', { name: 'Product' }).nth(1), 'Catfish');
    await dialog().getByLabel('Quantity').nth(1).fill('10');
    await dialog().getByLabel('Unit Price').fill('1500');
    expect(await page.getByTestId('sale-total').textContent()).toBe('Total: ₦1,885,000');
    await shoot('sales-weighed-dialog');
    await submit.click();
    await toast('SALE-W1 recorded (2 items)').first().waitFor();
    await dialog().waitFor({ state: 'detached' });

    expect(await row('Sales #SALE-W1').first().textContent()).toContain('₦1,885,000');
    const cells = (text: string) => row(text).filter({ hasNot: page.getByText('Sales #SALE-W1') }).first().locator('td').allInnerTexts();
    expect((await cells('Tilapia')).slice(0, 6)).toEqual(['North Pond', 'Tilapia', '1700', '850 kg', '₦2,200/kg', '₦1,870,000']);
    expect((await cells('Catfish')).slice(0, 6)).toEqual(['South Pond', 'Catfish', '10', '—', '₦1,500', '₦15,000']);
    const stored = (await readStore(page, database, 'sales')) as Record<string, unknown>[];
    expect(stored.map(({ productName, quantitySold, salesPrice, weightSold, weightUnit }) => [productName, quantitySold, salesPrice, weightSold, weightUnit])).toEqual([
      ['Tilapia', 1700, 2200, 850, 'Kg'],
      ['Catfish', 10, 1500, undefined, undefined],
    ]);

    // The sale's notice (with its Undo, for ten seconds or while it holds the pointer) lies over the
    // receipt button; the button is pressed as its own click event rather than through the notice.
    const receiptButton = row('Sales #SALE-W1').first().getByRole('button', { name: 'Download Receipt' });
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120_000 }), receiptButton.dispatchEvent('click')]);
    const path = join(outDir, download.suggestedFilename());
    await download.saveAs(path);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toMatch(/Product\s+Unit Price\s+Qty\s+Total/);
    expect(text).toMatch(/Tilapia\s+\S*2,200\/kg\s+850 kg \(1700 fish\)\s+\S*1,870,000/);
    expect(text).toMatch(/Catfish\s+\S*1,500\s+10\s+\S*15,000/);
    expect(text).toMatch(/Grand Total\s+\S*1,885,000/);
    // The receipt's writer and font load on demand, which a busy machine takes its time over.
  }, 180_000);
});

describe('closing a stocking', () => {
  test('a harvested stock leaves the list and the pick lists, comes back with Show closed, and opens again', async () => {
    await page.goto(`${served.url}/register/products`);
    await heading('Register Product').waitFor();
    await row('Catfish').getByRole('button', { name: 'Mark harvested' }).click();
    await heading('Mark harvested').waitFor();
    await dialog().getByRole('button', { name: 'Mark harvested' }).click();
    await toast('Catfish marked harvested').first().waitFor();
    await expect.poll(() => row('Catfish').count()).toBe(0);
    const catfish = ((await readStore(page, database, 'products')) as Record<string, unknown>[]).find((p) => p.name === 'Catfish')!;
    expect(typeof catfish.closedAt).toBe('number');

    await page.getByLabel('Show closed').check();
    const harvested = await row('Catfish').first().innerText();
    expect(harvested).toMatch(/Harvested \w{3} \d{1,2}, \d{4}/);
    expect(await row('Catfish').getByRole('button', { name: '+ Dead' }).count()).toBe(0);
    await shoot('products-harvested');

    await page.getByRole('link', { name: 'Sales', exact: true }).click();
    await page.getByRole('button', { name: 'New Sale' }).click();
    await pick(dialog().getByRole('combobox', { name: 'Pond' }), 'South Pond');
    // The pond's only stock is harvested: the list offers nothing.
    await dialog().getByRole('combobox', { name: 'Product' }).click();
    await page.getByRole('listbox').waitFor();
    expect(await page.getByRole('option').count()).toBe(0);
    await page.keyboard.press('Escape');
    await dialog().getByLabel('Show closed').check();
    expect(await options(dialog().getByRole('combobox', { name: 'Product' }))).toEqual(['Catfish — harvested']);
    await page.keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });

    await page.getByRole('link', { name: 'Expenses', exact: true }).click();
    await page.getByRole('button', { name: 'New Expense' }).click();
    await pick(dialog().getByLabel('For'), 'A fish stock');
    expect(await options(dialog().getByLabel('Fish stock'))).toEqual(['Tilapia (North Pond)']);
    await dialog().getByLabel('Show closed').check();
    expect(await options(dialog().getByLabel('Fish stock'))).toEqual(['Catfish (South Pond) — harvested', 'Tilapia (North Pond)']);
    await page.keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });

    await page.goto(`${served.url}/register/products`);
    await page.getByLabel('Show closed').check();
    await row('Catfish').getByRole('button', { name: 'Reopen' }).click();
    await toast('Catfish is open again').first().waitFor();
    await row('Catfish').getByRole('button', { name: '+ Dead' }).waitFor();
    expect(await row('Catfish').first().innerText()).toContain('Open');
    const reopened = ((await readStore(page, database, 'products')) as Record<string, unknown>[]).find((p) => p.name === 'Catfish')!;
    expect('closedAt' in reopened).toBe(false);
  }, 120_000);
});
