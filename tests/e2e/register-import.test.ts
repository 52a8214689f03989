// Spreadsheets into the registers and a record's history, as the owner meets them in Chromium
// against the served bundle: 200 customers come in from a CSV file (a row with a problem shown and
// left out) and go again with the notice's "Undo"; the same from an .xlsx workbook; a file that is
// no spreadsheet is refused; and an edited customer's History tells the change.
import ExcelJS from 'exceljs';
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
const email = uniqueEmail('import');
const password = 'pond-secret-1';

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const toast = (text: string) => page.locator('[data-sonner-toast]', { hasText: text });
const dialog = () => page.getByRole('dialog');
const customers = () => page.getByRole('table', { name: 'Customers' });

const names = Array.from({ length: 200 }, (_, i) => `Buyer ${String(i + 1).padStart(3, '0')}`);

function customersCsv(): Buffer {
  const lines = ['Customer name;Mobile;E-mail;Date added'];
  names.forEach((name, i) => {
    lines.push(`"${name}";080${i};b${i}@shop.example;2025-03-05`);
    if (i === 0) lines.push('"Nobody";;x@shop.example;2025-03-05');
  });
  // Windows-1252, as a spreadsheet program on Windows writes it: "Café" is one byte 0xE9.
  return Buffer.concat([Buffer.from(lines.join('\r\n') + '\r\nCaf', 'latin1'), Buffer.from([0xe9]), Buffer.from(';0999;;\r\n', 'latin1')]);
}

async function customersXlsx(): Promise<Buffer> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Customers');
  sheet.addRow(['Name', 'Phone', 'Address', 'Date']);
  names.forEach((name, i) => sheet.addRow([name, `080${i}`, `${i} Dock Road`, new Date(Date.UTC(2025, 2, 5))]));
  return Buffer.from(await workbook.xlsx.writeBuffer());
}

async function chooseFile(name: string, buffer: Buffer) {
  await page.getByRole('button', { name: 'Import', exact: true }).click();
  await page.getByLabel('File').setInputFiles({ name, mimeType: 'application/octet-stream', buffer });
}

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
  await addRecord(page, database, 'customers', { name: 'Ann', address: '', phone: '1', email: '', createdAt: Date.UTC(2026, 0, 1) });
  await page.goto(`${served.url}/register/customers`);
  await heading('Register Customer').waitFor();
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('a record history', () => {
  test('an edited customer tells the change from its row', async () => {
    const row = customers().getByRole('row').filter({ hasText: 'Ann' });
    await row.getByRole('button', { name: 'Edit' }).click();
    await dialog().getByLabel('Phone').fill('0801');
    await dialog().getByRole('button', { name: 'Update' }).click();
    await toast('Customer updated').waitFor();
    await row.getByRole('button', { name: 'History' }).click();
    const changes = dialog().getByRole('list', { name: 'Changes' });
    await expect.poll(() => changes.getByRole('listitem').allTextContents()).toEqual([expect.stringMatching(new RegExp(`Customer Ann: phone 1 → 0801 by ${email.replace(/[.+]/g, '\\$&')}, \\d\\d:\\d\\d$`))]);
    await page.keyboard.press('Escape');
  });
});

describe('importing customers', () => {
  test('200 customers from a CSV file, a row with a problem left out, and Undo takes them back', async () => {
    const before = await readStore(page, database, 'customers');
    await chooseFile('customers.csv', customersCsv());
    await dialog().getByText('customers.csv: 202 rows, text read as Windows-1252').waitFor();
    const status = dialog().getByRole('status');
    await expect.poll(() => status.textContent()).toBe('201 customers ready to import; 1 row has problems and will be left out.');
    const preview = dialog().getByRole('table', { name: 'Import preview' });
    expect(await preview.getByRole('row').nth(1).textContent()).toBe('3Nobodyx@shop.example2025-03-05Phone is empty');
    await page.screenshot({ path: 'build/import-preview-wide.png' });
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: 'build/import-preview-800.png' });
    await page.setViewportSize({ width: 1280, height: 800 });
    // Nothing is written before the owner confirms.
    expect(await readStore(page, database, 'customers')).toEqual(before);

    await dialog().getByRole('button', { name: 'Import 201 customers' }).click();
    const notice = toast('Imported 201 customers');
    await notice.waitFor();
    await expect.poll(() => customers().getAttribute('aria-rowcount')).toBe('203');
    await customers().getByText('Café').waitFor();
    const stored = (await readStore(page, database, 'customers')) as { name: string; createdAt: number }[];
    expect(stored.map((c) => c.name)).toEqual(['Ann', ...names, 'Café']);
    expect(stored[1]!.createdAt).toBe(await page.evaluate(() => new Date(2025, 2, 5).getTime()));

    await notice.getByRole('button', { name: 'Undo' }).click();
    await toast('Change undone').waitFor();
    await expect.poll(() => customers().getAttribute('aria-rowcount')).toBe('2');
    expect(await readStore(page, database, 'customers')).toEqual(before);
  });

  test('200 customers from an .xlsx workbook', async () => {
    await chooseFile('customers.xlsx', await customersXlsx());
    await dialog().getByText('customers.xlsx: 200 rows, first sheet').waitFor();
    await dialog().getByRole('button', { name: 'Import 200 customers' }).click();
    await toast('Imported 200 customers').waitFor();
    await expect.poll(() => customers().getAttribute('aria-rowcount')).toBe('202');
    const stored = (await readStore(page, database, 'customers')) as { name: string; address: string }[];
    expect(stored.slice(1).map((c) => [c.name, c.address])).toEqual(names.map((n, i) => [n, `${i} Dock Road`]));
  });

  test('a file that is no spreadsheet is refused and nothing changes', async () => {
    const before = await readStore(page, database, 'customers');
    await chooseFile('photo.csv', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]));
    await toast('This file is not a spreadsheet').waitFor();
    expect(await dialog().getByRole('button', { name: 'Import customers' }).isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
    expect(await readStore(page, database, 'customers')).toEqual(before);
  });
});
