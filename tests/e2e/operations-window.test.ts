// The operation screens in the desktop window under Xvfb: invoices, allocations and sales drawn
// from stored records, a delete through its confirmation, and a receipt saved by the window's own
// download handling into the Downloads folder.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { openAsStaff, waitUntil } from './support/window';
import { useWindow } from './support/window-harness';

const ORIGIN = 'pondwise://localhost';
const owner = `ops-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('ops-window');
const until = (expression: string, what: string) => desktop.until(expression, what);
const put = (store: string, records: object[]) => desktop.putRecords(database, store, records);

const heading = (title: string) => `[...document.querySelectorAll('h1')].some((h) => h.textContent === ${JSON.stringify(title)})`;

async function open(path: string, title: string) {
  await desktop.session.navigate(`${ORIGIN}${path}`);
  await until(heading(title), title);
}

test('the operation screens work in the window and a receipt lands in the Downloads folder', async () => {
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/purchase');
  await until(heading('Purchase'), 'Purchase');
  await until(`document.body.textContent.includes('No purchases recorded yet.')`, 'the empty purchases list');

  const day = new Date(2026, 2, 3).getTime();
  await put('items', [{ id: 1, name: 'Grower Feed', weight: 25, unit: 'Kg', createdAt: day }]);
  await put('ponds', [{ id: 1, name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: day }]);
  await put('customers', [{ id: 1, name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: day }]);
  await put('products', [{ id: 1, name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: day }]);
  const line = { invoiceNumber: 'INV-W', itemId: 1, itemName: 'Grower Feed', unit: 'Kg', weight: 25, cost: 10, quantity: 2, sumCost: 20, sumWeight: 50 };
  await put('purchases', [
    { ...line, id: 1, currency: 'USD', createdAt: day },
    { ...line, id: 2, currency: 'NGN', cost: 5000, sumCost: 10000, createdAt: day + 1 },
  ]);
  await put('feed', [
    { id: 1, itemId: 1, itemName: 'Grower Feed', unit: 'Kg', quantityUsed: 30, pondId: 1, pondName: 'North Pond', createdAt: day + 10 },
    { id: 2, itemId: 1, itemName: 'Grower Feed', unit: 'Kg', quantityUsed: 55, createdAt: day + 20 },
  ]);
  const sale = { salesId: 'SALE-W1', customerId: 1, customerName: 'Ada Foods', pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia', currency: 'NGN', createdAt: day };
  await put('sales', [
    { ...sale, id: 1, quantitySold: 3, salesPrice: 1250.5 },
    { ...sale, id: 2, quantitySold: 2, salesPrice: 10 },
  ]);

  // Purchases: one invoice with a total per currency, the naira line listed first.
  await open('/purchase', 'Purchase');
  await until(`document.querySelector('tr[data-group="INV-W"]')`, 'the invoice');
  const invoice = await session.run<string>(`return document.querySelector('tr[data-group="INV-W"]').textContent;`);
  expect(invoice).toMatch(/Invoice #INV-WPaidMar 3, 2026· 2 items₦10,000\$20/);

  // Feed: running remaining 100 → 70 → 15, the last one marked.
  await open('/feed', 'Feed Allocation');
  await until(`document.querySelectorAll('table[aria-label="Feed allocations"] tr[aria-rowindex]').length === 2`, 'the allocations');
  const feed = await session.run<{ text: string; marked: number }[]>(
    `return [...document.querySelectorAll('table[aria-label="Feed allocations"] tr[aria-rowindex]')]
       .map((r) => ({ text: r.textContent, marked: r.querySelectorAll('[data-danger]').length }));`,
  );
  expect(feed[0].text).toContain('15 Kg');
  expect(feed[0].marked).toBe(2);
  expect(feed[1].text).toContain('70 Kg');
  expect(feed[1].marked).toBe(0);

  // Sales: the receipt is saved by the window into the Downloads folder.
  await open('/sales', 'Sales');
  await until(`document.querySelector('tr[data-group="SALE-W1"]')`, 'the sale');
  await session.run(`document.querySelector('tr[data-group="SALE-W1"] button[aria-label="Download Receipt"]').click();`);
  await until(`document.body.textContent.includes('Download Successful!')`, 'the download notification');
  const stamp = await session.run<string>(`const d = new Date(); return '' + d.getFullYear() + String(d.getMonth() + 1).padStart(2, '0') + String(d.getDate()).padStart(2, '0');`);
  const downloads = desktop.downloads;
  const receipt = join(downloads, `Receipt_SALE-W1_${stamp}.pdf`);
  await waitUntil(() => existsSync(receipt) && !readdirSync(downloads).some((f) => f.endsWith('.part') || f.endsWith('.wkdownload')), receipt);
  await waitUntil(() => {
    try {
      return execFileSync('pdfinfo', [receipt], { encoding: 'utf8' }).includes('A4');
    } catch {
      return false;
    }
  }, 'a complete PDF');
  const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', receipt, '-'], { encoding: 'utf8' });
  expect(text).toContain('Sales ID: SALE-W1');
  expect(text).toMatch(/Tilapia\s+₦10\s+2\s+₦20/);
  expect(text).toMatch(/Tilapia\s+₦1,250\.5\s+3\s+₦3,751\.5/);
  expect(text).toMatch(/Grand Total\s+₦3,771\.5/);

  // Deleting the sale through its confirmation empties the list.
  await session.run(`document.querySelector('tr[data-group="SALE-W1"] button[aria-label="Delete"]').click();`);
  await until(`document.querySelector('[role=alertdialog]')`, 'the confirmation');
  expect(await session.run<string>(`return document.querySelector('[role=alertdialog] h2').textContent;`)).toBe('Delete entire sale SALE-W1 (2 items)?');
  await session.run(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Delete').click();`);
  await until(`document.body.textContent.includes('No sales recorded yet.')`, 'the empty sales list');
}, 240_000);
