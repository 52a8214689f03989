// The reports screen's main journey in the real desktop window under Xvfb, against a real authd:
// sign in at /report, read the Inventory report, filter the Purchase report by an invoice and save
// its PDF and its workbook into the Downloads folder, and see a reversed custom period offer nothing;
// and at the window's first-run size, four report tabs show their headings, figures and totals whole.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { readFile, type XlsxReadBack } from '../integration/support/sheet-tools';
import { byText, labelled, signInOwnerInWindow, waitUntil } from './support/window';
import { useWindow } from './support/window-harness';
import { tableProblems } from './support/table-fit';

let authd: RunningAuthd;
let ownerId: string;
const email = uniqueEmail('reports-window');
const password = 'window-secret-1';
const win = useWindow('reports-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, { company_name: 'Window Ponds' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

// XPath 1.0 has no string escaping; the texts used here hold no apostrophes.

async function waitForText(text: string, what = text) {
  await waitUntil(() => win.session.run<boolean>(`return document.body.innerText.includes(args[0]);`, text), what, 30_000);
}

/** Cell texts of the footer row, or null without one. */
const footer = () =>
  win.session.run<string[] | null>(
    `const row = document.querySelector('tfoot tr');
     return row ? [...row.querySelectorAll('td')].map((cell) => cell.innerText.trim()) : null;`,
  );

/** Adds records to a store of the branch database with raw IndexedDB. */
const seed = (store: string, records: Record<string, unknown>[]) => win.putRecords(`FishPondDB_${ownerId}_1`, store, records);

test('the owner filters and saves reports in the desktop window', async () => {
  const session = await win.open();
  await session.navigate('pondwise://localhost/report');
  await signInOwnerInWindow(session, email, password);
  await waitForText('Filter, total, and export your records as PDF.', 'the reports screen');
  expect(await session.run<string>(`return location.pathname;`)).toBe('/report');

  const t = Date.now() - 60_000;
  await seed('items', [{ name: 'Floating Feed', weight: 25, unit: 'Kg', createdAt: t }]);
  await seed('purchases', [
    { invoiceNumber: 'INV-B', itemId: 1, itemName: 'Floating Feed', unit: 'Kg', weight: 25, currency: 'NGN', cost: 1000, quantity: 4, sumCost: 4000, sumWeight: 100, createdAt: t },
    { invoiceNumber: 'INV-A', itemId: 1, itemName: 'Floating Feed', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 1, sumCost: 20, sumWeight: 25, createdAt: t },
  ]);
  await seed('feed', [{ itemId: 1, itemName: 'Floating Feed', unit: 'Kg', quantityUsed: 100, createdAt: t }]);
  await session.navigate('pondwise://localhost/report');

  // Inventory, this month: 125 Kg bought, 100 used; valued in the currency of the last line.
  await waitForText('Floating Feed', 'the inventory row');
  await waitUntil(async () => (await footer())?.[2] === '25', 'the inventory totals', 30_000);
  expect(await footer()).toEqual(['Totals', '1', '25', '$804']);

  // Purchase: one invoice ticked; its lines alone, and its PDF saved.
  await session.click(byText('button', 'Purchase'));
  await session.click(byText('button', 'All invoices'));
  await session.click(`//label[normalize-space()='INV-B']//button[@role='checkbox']`);
  await waitForText('1 selected');
  await session.run<void>(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));`);
  await waitUntil(async () => (await footer())?.[1] === '4', 'the filtered purchase totals', 30_000);
  expect(await footer()).toEqual(['Totals', '4', '₦4,000', '100']);
  await session.click(byText('button', 'Download PDF'));
  await waitForText('Download Successful!', 'the export to finish');
  const downloads = win.downloads;
  await waitUntil(() => readdirSync(downloads).some((name) => name.startsWith('Purchase_Report_')), 'the saved PDF', 30_000);
  const saved = join(downloads, readdirSync(downloads).find((name) => name.startsWith('Purchase_Report_'))!);
  expect(existsSync(saved)).toBe(true);
  const text = execFileSync('pdftotext', ['-layout', saved, '-'], { encoding: 'utf8' });
  expect(text).toContain('Window Ponds');
  expect(text).toContain('Invoices: INV-B');

  // The same rows as a workbook, saved beside it; read back once the host has written it whole.
  await session.click(byText('button', 'Export Excel'));
  let workbook: XlsxReadBack | null = null;
  await waitUntil(() => {
    const name = readdirSync(downloads).find((entry) => entry.startsWith('Purchase_Report_') && entry.endsWith('.xlsx'));
    try {
      workbook = name ? readFile('xlsx', readFileSync(join(downloads, name))) : null;
    } catch {
      workbook = null;
    }
    return workbook !== null;
  }, 'the saved workbook', 30_000);
  expect(workbook!.rows.map((row) => row.map((cell) => cell.v))).toEqual([
    ['Date', 'Invoice', 'Item', 'Vendor', 'Currency', 'Cost', 'Qty', 'Sum Cost', 'Weight', 'Unit'],
    [expect.any(String), 'INV-B', 'Floating Feed', '—', 'NGN', 1000, 4, 4000, 100, 'Kg'],
    [null, null, 'Totals', null, 'NGN', null, 4, 4000, 100, null],
  ]);

  // A reversed custom period leaves no rows and nothing to download.
  await session.click(byText('button', 'Sales Report'));
  await session.click(`//button[@role='combobox']`);
  await session.click(`//*[@role='option'][normalize-space()='Custom']`);
  await session.type(labelled('From'), '2030-01-02');
  await waitUntil(
    () => win.session.run<boolean>(`return [...document.querySelectorAll('button')].find((b) => b.innerText.includes('Download PDF'))?.disabled === true;`),
    'the download to be disabled',
    30_000,
  );
  expect(await footer()).toBeNull();
}, 240_000);

test('at the first-run size (800×600) the report tabs keep their headings, figures and totals in view and the page never sideways', async () => {
  const session = win.session;
  expect(await session.run<number[]>(`return [innerWidth, innerHeight];`)).toEqual([800, 600]);
  for (const tab of ['Inventory', 'Purchase', 'Feed Allocation', 'Pond Economics']) {
    await session.click(`//button[@role='tab'][normalize-space()='${tab}']`);
    await waitUntil(() => session.run<boolean>(`return document.querySelector('[role=tabpanel] table') !== null;`), `the ${tab} table`, 30_000);
    let problems: string[] = [];
    await waitUntil(async () => {
      problems = await session.run<string[]>(`return (${tableProblems.toString()})();`);
      return problems.length === 0;
    }, `the ${tab} table to fit`, 10_000).catch(() => undefined);
    expect(problems, tab).toEqual([]);
  }
}, 120_000);
