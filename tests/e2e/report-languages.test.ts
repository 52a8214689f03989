// A Sales Report and a receipt downloaded in Hindi, Arabic and Chinese and read back with
// pdftotext: their headings and column headers are the catalogue's texts of the language chosen,
// and the files keep their English names.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

/** PDFs and page renderings go here when set, for looking at them by eye. */
const shots = process.env.PONDWISE_SHOTS_DIR;

async function seed(page: Page, database: string): Promise<void> {
  const createdAt = Date.now() - 60_000;
  await addRecord(page, database, 'customers', { name: 'Ada Obi', address: '', phone: '0801', email: '', createdAt });
  await addRecord(page, database, 'ponds', { name: 'North Pond', length: 30, width: 20, unit: 'm', createdAt });
  await addRecord(page, database, 'products', { name: 'Tilapia A', quantity: 100, pondId: 1, pondName: 'North Pond', createdAt });
  const sale = { pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia A', customerId: 1, customerName: 'Ada Obi', currency: 'USD', createdAt };
  await addRecord(page, database, 'sales', { ...sale, salesId: 'S-7', quantitySold: 30, salesPrice: 2 });
}

const owner = useOwnerPage('report-languages', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

type Catalogue = Record<string, string | { defaultMessage: string }>;
const catalogueOf = (lang: string): Catalogue => JSON.parse(readFileSync(join(__dirname, `../../ui/i18n/catalogues/${lang}.json`), 'utf8')) as Catalogue;

/**
 * A message of the language, or its English wording where the language has no message of that id
 * yet (the sales screen's own texts, translated on their own).
 */
function text(catalogue: Catalogue, id: string, english: string): string {
  const entry = catalogue[id];
  return entry === undefined ? english : typeof entry === 'string' ? entry : entry.defaultMessage;
}

/**
 * pdftotext hands Arabic back in its presentation forms, between direction marks and sometimes in
 * the order the glyphs were drawn; all of that is folded away so the reading text can be compared with the catalogue's.
 */
const folded = (value: string) => value.normalize('NFKC').replace(/[\u200e\u200f\u202a-\u202e]/g, '').replace(/\s+/g, ' ');

function readsAs(pdfText: string, expected: string): boolean {
  const page = folded(pdfText);
  const wanted = folded(expected);
  return page.includes(wanted) || page.includes([...wanted].reverse().join(''));
}

async function savedPdf(click: () => Promise<void>): Promise<{ name: string; text: string; path: string }> {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const path = join(owner.downloads, download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), path, text: execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' }) };
}

function keep(pdf: { path: string }, name: string): void {
  if (!shots) return;
  execFileSync('cp', [pdf.path, join(shots, `${name}.pdf`)]);
  execFileSync('pdftoppm', ['-png', '-r', '60', '-singlefile', pdf.path, join(shots, name)]);
}

const today = () => {
  const d = new Date();
  return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
};

const SALES_COLUMNS = ['date', 'salesId', 'customer', 'productSold', 'unitPrice', 'quantity', 'sumCost'];
const RECEIPT_COLUMNS = ['product', 'unitPrice', 'qty', 'total'];

describe.each(['hi', 'ar', 'zh'])('in %s', (lang) => {
  const catalogue = catalogueOf(lang);
  const t = (id: string) => text(catalogue, id, '');

  test('the Sales Report prints its title and column headers in the language', async () => {
    await page.evaluate((code) => localStorage.setItem('fp.language', code), lang);
    await page.goto(`${owner.url}/report`);
    await page.getByRole('tab', { name: t('report.tab.sales'), exact: true }).click();
    await page.getByRole('cell', { name: 'S-7' }).waitFor();
    const pdf = await savedPdf(() => page.getByRole('button', { name: t('report.downloadPdf') }).click());
    keep(pdf, `sales-report-${lang}`);
    expect(pdf.name).toBe(`Sales_Report_${today()}.pdf`);
    const missing = [t('report.title.sales'), ...SALES_COLUMNS.map((id) => t(`report.column.${id}`))].filter((wanted) => !readsAs(pdf.text, wanted));
    expect({ lang, missing }).toEqual({ lang, missing: [] });
    // The records print as typed.
    expect(pdf.text).toContain('Ada Obi');
  });

  test('the receipt prints its title, labels and column headers in the language', async () => {
    await page.goto(`${owner.url}/sales`);
    const badge = text(catalogue, 'ops.sales.badge', 'Sales #{number}').replace('{number}', 'S-7');
    const group = page.getByRole('row').filter({ has: page.getByText(badge, { exact: true }) });
    const pdf = await savedPdf(() => group.getByRole('button', { name: text(catalogue, 'ops.sales.downloadReceipt', 'Download Receipt') }).click());
    keep(pdf, `receipt-${lang}`);
    expect(pdf.name).toBe(`Receipt_S-7_${today()}.pdf`);
    const wanted = [t('receipt.title'), t('receipt.grandTotal'), ...RECEIPT_COLUMNS.map((id) => t(`receipt.${id}`))];
    const missing = wanted.filter((label) => !readsAs(pdf.text, label));
    expect({ lang, missing }).toEqual({ lang, missing: [] });
  });
});
