// Spreadsheet export in Chromium against the served bundle and a real authd: a report as .xlsx and
// a register as CSV, each downloaded and read back with Debian's Python (openpyxl, csv) and held
// against the table on screen; and the workbook writer kept out of the entry chunk.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { readFile } from '../integration/support/sheet-tools';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

const shots = process.env.PONDWISE_SHOTS_DIR;

async function seed(page: Page, database: string): Promise<void> {
  const t = Date.now() - 60_000;
  const add = (store: string, record: Record<string, unknown>) => addRecord(page, database, store, { createdAt: t, ...record });
  await add('items', { name: 'Floating Feed', weight: 25, unit: 'Kg' });
  const line = { vendorId: 1, vendorName: 'Agro Supplies' };
  await add('purchases', { ...line, invoiceNumber: 'INV-B', itemId: 1, itemName: 'Floating Feed', unit: 'Kg', weight: 25, currency: 'NGN', cost: 1250.5, quantity: 4, sumCost: 5002, sumWeight: 100 });
  await add('purchases', { ...line, invoiceNumber: '=1+1', itemId: 1, itemName: 'Feed, "gold"', unit: 'Kg', weight: 25, currency: 'USD', cost: 2, quantity: -5, sumCost: -10, sumWeight: -125 });
  await add('customers', { name: 'Ada Obi', address: '12 Marina, Lagos', phone: '0801', email: 'ada@example.com' });
  await add('customers', { name: '@SUM(A1)', address: 'Line "one"', phone: '-2+3', email: '' });
}

const owner = useOwnerPage('export', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

/** Cell texts of the body rows, and of the footer row when there is one. */
async function screenTable(): Promise<{ rows: string[][]; footer: string[] | null }> {
  return page.evaluate(() => {
    const texts = (row: Element) => [...row.querySelectorAll('td')].map((cell) => (cell as HTMLElement).innerText.trim());
    // The screen's own table, not the card of what is owed that a register shows above it.
    const rows = [...document.querySelectorAll('tbody tr')].filter((row) => row.querySelector('td') && !row.closest('[data-testid="money-owed"]')).map(texts);
    const footer = document.querySelector('tfoot tr');
    return { rows, footer: footer ? texts(footer) : null };
  });
}

/** Presses the button and returns the saved file's name and path. */
async function download(button: string): Promise<{ name: string; path: string }> {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: button }).click()]);
  const path = join(owner.downloads, file.suggestedFilename());
  await file.saveAs(path);
  if (shots) await file.saveAs(join(shots, file.suggestedFilename()));
  await page.getByText('Download Successful!').first().waitFor();
  return { name: file.suggestedFilename(), path };
}

const today = () => {
  const d = new Date();
  return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
};

const SIGN: Record<string, string> = { NGN: '₦', USD: '$' };
/** As the screen writes an amount: the currency sign, then the grouped figure, a minus sign first ("-$10"). */
const money = (currency: unknown, amount: unknown) =>
  `${Number(amount) < 0 ? '-' : ''}${SIGN[String(currency)]}${Math.abs(Number(amount)).toLocaleString('en-US', { maximumFractionDigits: 3 })}`;

describe('spreadsheet export', () => {
  test('the workbook writer is not in the entry chunk', async () => {
    const entry = await (await fetch(`${owner.url}/index.html`)).text();
    const script = /src="\/(assets\/index-[\w-]+\.js)"/.exec(entry)?.[1];
    expect(script).toBeTruthy();
    const code = await (await fetch(`${owner.url}/${script}`)).text();
    // A path only a workbook writer carries.
    expect(code).not.toContain('xl/sharedStrings.xml');
  });

  test('a report as .xlsx: the screen rows and totals, figures as numbers', async () => {
    await page.goto(`${owner.url}/report`);
    await page.getByRole('tab', { name: 'Purchase', exact: true }).click();
    await page.getByRole('cell', { name: 'INV-B' }).waitFor();
    const screen = await screenTable();
    if (shots) await page.screenshot({ path: join(shots, 'report-export-1280.png') });
    const { name, path } = await download('Export Excel');
    expect(name).toBe(`Purchase_Report_${today()}.xlsx`);
    const book = readFile('xlsx', readFileSync(path));
    expect(book.sheet).toBe('Purchase Report');
    const [headers, ...rest] = book.rows;
    expect(headers.map((cell) => cell.v)).toEqual(['Date', 'Invoice', 'Item', 'Vendor', 'Currency', 'Cost', 'Qty', 'Sum Cost', 'Weight', 'Unit']);
    const body = rest.slice(0, screen.rows.length);
    for (const row of body) expect(row.map((cell) => cell.t)).toEqual(['s', 's', 's', 's', 's', 'n', 'n', 'n', 'n', 's']);
    const asScreen = body.map((row) => {
      const [date, invoice, item, vendor, currency, cost, qty, sum, weight, unit] = row.map((cell) => cell.v);
      return [date, invoice, item, vendor, money(currency, cost), String(qty), money(currency, sum), `${weight} ${unit}`];
    });
    expect(asScreen).toEqual(screen.rows);
    // The formula-like invoice number is a text in the workbook, never a formula.
    expect(body.some((row) => row[1].v === '=1+1' && row[1].t === 's')).toBe(true);
    const totals = rest.slice(screen.rows.length);
    expect(totals.every((row) => row.every((cell) => cell.b))).toBe(true);
    expect(screen.footer).toEqual(['Totals', String(totals[0][6].v), totals.map((row) => money(row[4].v, row[7].v)).join('\n'), String(totals[0][8].v)]);
  });

  test('a register as CSV: the screen rows with formula-like texts neutralised', async () => {
    await page.goto(`${owner.url}/register/customers`);
    await page.getByRole('cell', { name: 'Ada Obi' }).waitFor();
    const screen = await screenTable();
    if (shots) {
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'register-export-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
    const { name, path } = await download('Export CSV');
    expect(name).toBe(`Customers_${today()}.csv`);
    const csv = readFile('csv', readFileSync(path));
    expect([csv.bom, csv.crlf]).toEqual([true, true]);
    expect(csv.rows[0]).toEqual(['Date', 'Name', 'Balance', 'Address', 'Phone', 'Email']);
    const shown = screen.rows.map((row) => row.slice(0, 6));
    expect(csv.rows.slice(1).map((row) => row.map((cell) => cell.replace(/^'(?=[=+\-@])/, '')))).toEqual(shown);
    expect(csv.rows.slice(1).flat()).toEqual(expect.arrayContaining(["'@SUM(A1)", "'-2+3", 'Line "one"']));
  });
});
