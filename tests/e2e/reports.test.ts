// The reports screen in Chromium against the served bundle and a real authd: every tab filtered,
// its totals read from the table, and its PDF downloaded and read back with pdftotext.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

/** Screenshots go here when set, for looking at the screen by eye. */
const shots = process.env.PONDWISE_SHOTS_DIR;

/** The branch's records, all dated a minute ago so the default Monthly period covers them. */
async function seed(page: Page, database: string): Promise<void> {
  const t = Date.now() - 60_000;
  const add = (store: string, record: Record<string, unknown>) => addRecord(page, database, store, { createdAt: t, ...record });
  await add('items', { name: 'Floating Feed', weight: 25, unit: 'Kg' });
  await add('items', { name: 'Sinking Feed', weight: 10, unit: 'g' });
  await add('ponds', { name: 'North Pond', length: 30, width: 20, unit: 'Feet' });
  await add('ponds', { name: 'South Pond', length: 10, width: 5, unit: 'm' });
  const line = { vendorId: 1, vendorName: 'Agro Supplies' };
  await add('purchases', { ...line, invoiceNumber: 'INV-B', itemId: 1, itemName: 'Floating Feed', unit: 'Kg', weight: 25, currency: 'NGN', cost: 1000, quantity: 4, sumCost: 4000, sumWeight: 100 });
  await add('purchases', { ...line, invoiceNumber: 'INV-A', itemId: 2, itemName: 'Sinking Feed', unit: 'g', weight: 10, currency: 'USD', cost: 2, quantity: 10, sumCost: 20, sumWeight: 100 });
  await add('feed', { itemId: 1, itemName: 'Floating Feed', unit: 'Kg', quantityUsed: 80, pondId: 1, pondName: 'North Pond' });
  // An older record that names only its purchase line.
  await add('feed', { purchaseId: 2, itemName: 'Sinking Feed', unit: 'g', quantityUsed: 30, pondId: 2, pondName: 'South Pond' });
  await add('customers', { name: 'Ada Obi', address: '', phone: '0801', email: '' });
  await add('customers', { name: 'Bayo Ltd', address: '', phone: '0802', email: '' });
  await add('products', { name: 'Tilapia A', quantity: 100, pondId: 1, pondName: 'North Pond' });
  const sale = { pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia A' };
  await add('sales', { ...sale, salesId: 'S-1', customerId: 1, customerName: 'Ada Obi', quantitySold: 30, salesPrice: 2, currency: 'USD' });
  await add('sales', { ...sale, salesId: 'S-2', customerId: 2, customerName: 'Bayo Ltd', quantitySold: 5, salesPrice: 3, currency: 'GHS' });
  await add('deaths', { productId: 1, productName: 'Tilapia A', quantity: 10 });
}

const owner = useOwnerPage('reports', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

const tab = (name: string) => page.getByRole('tab', { name, exact: true });
const downloadButton = () => page.getByRole('button', { name: 'Download PDF' });

/** Cell texts of the body rows, and of the footer row when there is one. */
async function table(): Promise<{ rows: string[][]; footer: string[] | null }> {
  return page.evaluate(() => {
    const texts = (row: Element) => [...row.querySelectorAll('td')].map((cell) => (cell as HTMLElement).innerText.trim());
    const rows = [...document.querySelectorAll('tbody tr')].filter((row) => row.querySelector('td')).map(texts);
    const footer = document.querySelector('tfoot tr');
    return { rows, footer: footer ? texts(footer) : null };
  });
}

async function choose(field: string, option: string): Promise<void> {
  await page.getByRole('combobox', { name: field }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

/** Presses Download PDF and returns the saved file's name and its text. */
async function downloadPdf(): Promise<{ name: string; text: string }> {
  const [download] = await Promise.all([page.waitForEvent('download'), downloadButton().click()]);
  const path = join(owner.downloads, download.suggestedFilename());
  await download.saveAs(path);
  if (shots) await download.saveAs(join(shots, download.suggestedFilename()));
  await page.getByText('Download Successful!').first().waitFor();
  return { name: download.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' }) };
}

const today = () => {
  const d = new Date();
  return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
};

describe('reports screen', () => {
  test('opens on the Inventory report for this month, marking low stock', async () => {
    await page.goto(`${owner.url}/report`);
    await page.getByRole('heading', { name: 'Report', exact: true }).waitFor();
    expect(await tab('Inventory').getAttribute('aria-selected')).toBe('true');
    expect(await page.getByRole('combobox', { name: 'Period' }).innerText()).toBe('Monthly');
    await page.getByRole('cell', { name: 'Floating Feed' }).waitFor();
    const { rows, footer } = await table();
    expect(rows.map((row) => row.slice(1))).toEqual([
      ['Floating Feed', 'Kg', '0.8', '20 Kg', '₦800'],
      ['Sinking Feed', 'g', '7', '70 g', '$14'],
    ]);
    expect(footer).toEqual(['Totals', '7.8', '90', '₦800\n$14']);
    // 20 of 100 Kg left: low stock, shown bold in red.
    const low = page.getByRole('cell', { name: '20 Kg' });
    expect(await low.evaluate((cell) => getComputedStyle(cell).fontWeight)).toBe('700');
    if (shots) {
      await page.screenshot({ path: join(shots, 'report-1280.png') });
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'report-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });

  test('Inventory downloads its portrait report', async () => {
    const pdf = await downloadPdf();
    expect(pdf.name).toBe(`Inventory_Report_${today()}.pdf`);
    expect(pdf.text).toContain('Lagoon Farms');
    expect(pdf.text).toContain('Generated: ');
    expect(pdf.text).toMatch(/Total items: 2\s/);
    expect(pdf.text).toMatch(/Totals\s+7\.8\s+90\s+₦800 \+ \$14/);
  });

  test('Purchase filters by invoices in the order ticked, and forgets them on another tab', async () => {
    await tab('Purchase').click();
    await page.getByRole('button', { name: 'All invoices' }).click();
    await page.getByRole('checkbox', { name: 'INV-B' }).click();
    await page.getByRole('checkbox', { name: 'INV-A' }).click();
    if (shots) await page.screenshot({ path: join(shots, 'invoices-1280.png') });
    await page.keyboard.press('Escape');
    expect(await page.getByRole('button', { name: '2 selected' }).isVisible()).toBe(true);
    expect(await page.locator('[data-slot=badge]').allInnerTexts()).toEqual(['INV-B', 'INV-A']);
    const { footer } = await table();
    expect(footer).toEqual(['Totals', '14', '₦4,000\n$20', '200']);
    const pdf = await downloadPdf();
    expect(pdf.name).toBe(`Purchase_Report_${today()}.pdf`);
    expect(pdf.text).toContain('Invoices: INV-B, INV-A');
    expect(pdf.text).toContain('Total cost: ₦4,000, $20');
    if (shots) await page.screenshot({ path: join(shots, 'purchase-1280.png') });

    await tab('Ponds').click();
    await tab('Purchase').click();
    expect(await page.getByRole('button', { name: 'All invoices' }).isVisible()).toBe(true);
    expect(await page.getByRole('combobox', { name: 'Period' }).innerText()).toBe('Monthly');
  });

  test('Feed Allocation keeps only allocations taken from a selected invoice', async () => {
    await tab('Feed Allocation').click();
    await page.getByRole('cell', { name: '80 Kg' }).waitFor();
    expect((await table()).footer).toEqual(['Overall Used', '110', '110 (mixed units)']);
    await page.getByRole('button', { name: 'All invoices' }).click();
    await page.getByRole('checkbox', { name: 'INV-A' }).click();
    await page.keyboard.press('Escape');
    await choose('Pond', 'South Pond');
    const { rows, footer } = await table();
    expect(rows.map((row) => row.slice(1))).toEqual([['Sinking Feed', 'South Pond', '30', '30 g']]);
    expect(footer).toEqual(['Overall Used', '30', '30 g']);
    const pdf = await downloadPdf();
    expect(pdf.name).toBe(`Feed_Allocation_Report_${today()}.pdf`);
    expect(pdf.text).toContain('• Sinking Feed: 30 g');
    expect(pdf.text).toContain('Pond: South Pond');
    if (shots) {
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'feed-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });

  test('Ponds totals mixed units', async () => {
    await tab('Ponds').click();
    await page.getByRole('cell', { name: 'North Pond' }).waitFor();
    expect((await table()).footer).toEqual(['Totals', '2 ponds · 650 (mixed)']);
    const pdf = await downloadPdf();
    expect(pdf.text).toContain('Total area: 650 (mixed units)');
  });

  test('Sales Report filters by customer and downloads landscape', async () => {
    await tab('Sales Report').click();
    await page.getByRole('cell', { name: 'S-2' }).waitFor();
    await choose('Customer', 'Bayo Ltd');
    const { rows, footer } = await table();
    expect(rows.map((row) => row.slice(1))).toEqual([['S-2', 'Bayo Ltd', 'Tilapia A', '₵3', '5', '₵15']]);
    expect(footer).toEqual(['Overall Quantity / Overall Total', '', '5', '₵15']);
    const pdf = await downloadPdf();
    expect(pdf.name).toBe(`Sales_Report_${today()}.pdf`);
    expect(pdf.text).toContain('Total sales lines: 1');
    expect(pdf.text).toContain('Overall total: ₵15');
  });

  test('Fish Inventory counts the period, and an empty custom period offers no download', async () => {
    await tab('Fish Inventory').click();
    await page.getByRole('cell', { name: 'Tilapia A' }).waitFor();
    expect((await table()).footer).toEqual(['Overall', '100', '35', '10', '55']);
    const pdf = await downloadPdf();
    expect(pdf.text).toContain('Overall Remaining: 55');
    if (shots) {
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'fish-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }

    await choose('Period', 'Custom');
    await page.getByLabel('From', { exact: true }).fill('2030-01-02');
    await page.getByLabel('To', { exact: true }).fill('2030-01-01');
    await downloadButton().and(page.locator(':disabled')).waitFor();
    expect(await table()).toEqual({ rows: [], footer: null });
    expect(await downloadButton().isDisabled()).toBe(true);
  });
});
