// The pond economics' main journey in the real desktop window under Xvfb, against a real authd:
// the worked pond (1,000 fish of 5 g, 50 dead, 120 kg of feed) sampled at 150 g through the products
// register's "Sample" dialog, read on the Pond Economics tab, and its PDF saved into the Downloads
// folder and read back.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, labelled, signInOwnerInWindow, waitUntil } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let ownerId: string;
const email = uniqueEmail('economics-window');
const password = 'window-secret-1';
const win = useWindow('economics-window');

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

/** Cell texts of the first body row whose first cell reads `name`. */
const rowCells = (name: string) =>
  win.session.run<string[] | null>(
    `const row = [...document.querySelectorAll('tbody tr')].find((r) => r.querySelector('td')?.innerText.trim() === args[0]);
     return row ? [...row.querySelectorAll('td')].map((cell) => cell.innerText.trim()) : null;`,
    name,
  );

/** Adds records to a store of the branch database with raw IndexedDB. */
const seed = (store: string, records: Record<string, unknown>[]) => win.putRecords(`FishPondDB_${ownerId}_1`, store, records);

test('the owner reads what a kilogram of fish cost and saves it as PDF in the desktop window', async () => {
  const session = await win.open();
  await session.navigate('pondwise://localhost/report');
  await signInOwnerInWindow(session, email, password);
  await waitForText('Filter, total, and export your records as PDF.', 'the reports screen');

  const t = Date.now() - 60_000;
  await seed('items', [{ name: 'Grower 4mm', weight: 25, unit: 'Kg', createdAt: t }]);
  await seed('purchases', [
    { invoiceNumber: 'INV-1', itemId: 1, itemName: 'Grower 4mm', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 10, sumCost: 200, sumWeight: 250, createdAt: t },
  ]);
  await seed('products', [{ name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', stockingWeight: 5, createdAt: t }]);
  await seed('feed', [{ itemId: 1, itemName: 'Grower 4mm', unit: 'Kg', quantityUsed: 120, pondId: 1, pondName: 'North Pond', createdAt: t }]);
  await seed('deaths', [{ productId: 1, productName: 'Tilapia', quantity: 50, createdAt: t }]);

  // 40 fish weighing 6 Kg together (the dialog's unit unless another is picked): 150 g a fish.
  await session.navigate('pondwise://localhost/register/products');
  await session.click(`//tr[td[normalize-space()='Tilapia']]//button[normalize-space()='Sample']`, 30_000);
  await waitForText('No samplings in this period.', 'the empty samplings list');
  await session.click(byText('button', 'New Sampling'));
  await session.type(labelled('Fish weighed'), '40');
  await session.type(labelled('Total weight'), '6');
  await waitForText('Average per fish: 150 g', 'the average preview');
  await session.click(byText('button', 'Save'));
  await waitForText('Sampling recorded', 'the notification');
  const listed = () =>
    win.session.run<string[][]>(
      `return [...document.querySelectorAll('table[aria-label=Samplings] tbody tr')].map((r) => [...r.querySelectorAll('td')].map((c) => c.innerText.trim()));`,
    );
  await waitUntil(async () => (await listed()).length === 1, 'the sampling listed', 30_000);
  expect((await listed())[0].slice(1, 4)).toEqual(['40', '6 Kg', '150 g']);

  await session.navigate('pondwise://localhost/report');
  await waitForText('Pond Economics', 'the tab');
  await session.click(byText('button', 'Pond Economics'));
  await waitUntil(async () => (await rowCells('Tilapia'))?.[7] === '142.5', 'the worked pond', 30_000);
  const cells = (await rowCells('Tilapia'))!;
  expect([cells[3], cells[5], cells[7], cells[9], cells[10], cells[11], cells[12]]).toEqual(['950', '150 g', '142.5', '137.5', '120', '$96', '0.87']);

  await session.click(byText('button', 'Download PDF'));
  await waitForText('Download Successful!', 'the export to finish');
  const downloads = win.downloads;
  await waitUntil(() => readdirSync(downloads).some((name) => name.startsWith('Pond_Economics_Report_')), 'the saved PDF', 30_000);
  const saved = join(downloads, readdirSync(downloads).find((name) => name.startsWith('Pond_Economics_Report_'))!);
  expect(existsSync(saved)).toBe(true);
  const text = execFileSync('pdftotext', ['-layout', saved, '-'], { encoding: 'utf8' });
  expect(text).toContain('Window Ponds');
  expect(text).toMatch(/142\.5\s+0\s+137\.5\s+120\s+\$96\s+0\.87/);
}, 240_000);
