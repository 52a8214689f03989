// Purchases, feed allocation and sales as a staff member uses them, in Chromium against the served
// bundle: invoices in two currencies, edits and deletes, an allocation refused for exceeding the
// stock, sales with the stock check, and receipts read back from the downloaded PDF.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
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
const owner = `ops-owner-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const session = { staffId: 1, username: 'ola', ownerUserId: owner, branchId: 1, branchName: 'Main Branch' };

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const dialog = () => page.getByRole('dialog');
const toast = (text: string) => page.locator('[data-sonner-toast]', { hasText: text });
/** The header row of an invoice or sale group, found by its badge text. */
const groupHeader = (badge: string) => page.getByRole('row').filter({ has: page.getByText(badge, { exact: true }) });

async function pick(combobox: Locator, option: string) {
  await combobox.click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

async function expectToast(text: string) {
  await toast(text).first().waitFor();
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  outDir = await mkdtemp(join(tmpdir(), 'pondwise-ops-'));
  // A staff member of this owner's first branch, seeded from a document that runs no app.
  await page.goto(`${served.url}/robots.txt`);
  await page.evaluate((s) => localStorage.setItem('fp.staffSession', JSON.stringify(s)), session);
  await page.goto(`${served.url}/purchase`);
  await heading('Purchase').waitFor();
  await page.getByText('No purchases recorded yet.').waitFor();
  // The registers this journey buys, allocates and sells from.
  const now = Date.now();
  await addRecord(page, database, 'items', { name: 'Grower Feed', weight: 25, unit: 'Kg', createdAt: now });
  await addRecord(page, database, 'items', { name: 'Fingerling Feed', weight: 10, unit: 'Kg', createdAt: now });
  await addRecord(page, database, 'vendors', { name: 'Aqua Supply', address: 'x', phoneCode: '+234', phone: '1', email: 'a@b.c', createdAt: now });
  await addRecord(page, database, 'ponds', { name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: now });
  await addRecord(page, database, 'customers', { name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: now });
  await addRecord(page, database, 'products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: now });
  await page.reload();
  await heading('Purchase').waitFor();
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

describe('purchases', () => {
  test('an invoice with lines in USD and NGN shows both totals in its header', async () => {
    await page.getByRole('button', { name: 'New Invoice' }).click();
    await heading('New Purchase Invoice').waitFor();
    const save = dialog().getByRole('button', { name: 'Save Invoice' });
    await dialog().getByLabel('Invoice Number').fill('INV-2026-0001');
    await pick(dialog().getByLabel('Vendor'), 'Aqua Supply');
    await pick(dialog().getByRole('combobox', { name: 'Item' }).first(), 'Grower Feed');
    await dialog().getByLabel('Cost').first().fill('12.5');
    await dialog().getByLabel('Qty').first().fill('4');
    expect(await save.isEnabled()).toBe(true);
    await dialog().getByRole('button', { name: 'Add line' }).click();
    expect(await save.isEnabled()).toBe(false);
    await pick(dialog().getByRole('combobox', { name: 'Item' }).nth(1), 'Fingerling Feed');
    await pick(dialog().getByRole('combobox', { name: 'Currency' }).nth(1), '₦ NGN');
    await dialog().getByLabel('Cost').nth(1).fill('15000');
    await dialog().getByLabel('Qty').nth(1).fill('2');
    expect(await page.getByTestId('invoice-total').textContent()).toBe('Invoice Total: $50₦30,000');
    await save.click();
    await expectToast('Invoice INV-2026-0001 saved (2 items)');
    await dialog().waitFor({ state: 'detached' });

    const header = groupHeader('Invoice #INV-2026-0001');
    // Totals per currency in the order of the lines shown, newest (the naira line) first.
    expect(await header.textContent()).toMatch(/· 2 items₦30,000\$50/);
    const stored = (await readStore(page, database, 'purchases')) as Record<string, unknown>[];
    expect(stored).toHaveLength(2);
    expect(stored[1].createdAt).toBe((stored[0].createdAt as number) + 1);
    expect(stored[1]).toMatchObject({ invoiceNumber: 'INV-2026-0001', itemName: 'Fingerling Feed', vendorName: 'Aqua Supply', currency: 'NGN', sumCost: 30000, sumWeight: 20 });
    // Listed newest first: the second line comes first.
    const lines = page.locator('[data-group-line="INV-2026-0001"]');
    expect(await lines.first().textContent()).toContain('Fingerling Feed');
    expect(await lines.nth(1).textContent()).toMatch(/Grower Feed.*Aqua Supply.*\$12\.5.*4.*\$50.*100 Kg/);
  });

  test('search narrows the list and says when nothing matches', async () => {
    const search = page.getByRole('searchbox', { name: 'Search invoice number' });
    await search.fill('inv-2026');
    expect(await groupHeader('Invoice #INV-2026-0001').count()).toBe(1);
    await search.fill('zzz');
    await page.getByText('No invoices match your search.').waitFor();
    await search.fill('');
  });

  test('editing replaces every line of the invoice, and deleting asks first', async () => {
    const before = ((await readStore(page, database, 'purchases')) as { id: number }[]).map((p) => p.id);
    await groupHeader('Invoice #INV-2026-0001').getByRole('button', { name: 'Edit' }).click();
    await heading('Edit Purchase Invoice').waitFor();
    // The form lists the lines as shown, newest first.
    expect(await dialog().getByLabel('Cost').first().inputValue()).toBe('15000');
    await dialog().getByLabel('Qty').nth(1).fill('8');
    await dialog().getByRole('button', { name: 'Update Invoice' }).click();
    await expectToast('Invoice INV-2026-0001 updated (2 items)');
    const after = (await readStore(page, database, 'purchases')) as { id: number; quantity: number; itemName: string }[];
    expect(after.map((p) => p.id).some((id) => before.includes(id))).toBe(false);
    expect(after.find((p) => p.itemName === 'Grower Feed')!.quantity).toBe(8);

    await groupHeader('Invoice #INV-2026-0001').getByRole('button', { name: 'Delete' }).click();
    const question = page.getByRole('alertdialog');
    expect(await question.getByRole('heading').textContent()).toBe(
      'Delete entire invoice INV-2026-0001 (2 lines)? Related feed allocations may become orphaned.',
    );
    await question.getByRole('button', { name: 'Delete' }).click();
    await expectToast('Invoice deleted');
    await page.getByText('No purchases recorded yet.').waitFor();
    expect(await readStore(page, database, 'purchases')).toEqual([]);
  });
  test('an invoice whose item was deleted meanwhile writes nothing and stays open', async () => {
    await page.getByRole('button', { name: 'New Invoice' }).click();
    await dialog().getByLabel('Invoice Number').fill('INV-GONE');
    await pick(dialog().getByRole('combobox', { name: 'Item' }), 'Fingerling Feed');
    await dialog().getByLabel('Cost').fill('3');
    await dialog().getByLabel('Qty').fill('1');
    // Deleted behind the screen's back, as by another window of the same data.
    await page.evaluate((name) => new Promise<void>((resolve, reject) => {
      const open = indexedDB.open(name);
      open.onsuccess = () => {
        const tx = open.result.transaction('items', 'readwrite');
        tx.objectStore('items').delete(2);
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), database);
    await dialog().getByRole('button', { name: 'Save Invoice' }).click();
    const error = toast('The item of line 1 no longer exists. Choose another item; nothing was saved.');
    await error.waitFor();
    expect(await error.getAttribute('data-type')).toBe('error');
    expect(await dialog().getByLabel('Invoice Number').inputValue()).toBe('INV-GONE');
    expect(await readStore(page, database, 'purchases')).toEqual([]);
    await dialog().getByRole('button', { name: 'Cancel' }).click();
  });
});

describe('feed allocation', () => {
  test('an allocation beyond the remaining weight is refused, and a large one warns', async () => {
    // 4 bags of 25 Kg: 100 Kg bought.
    await page.getByRole('button', { name: 'New Invoice' }).click();
    await dialog().getByLabel('Invoice Number').fill('INV-FEED');
    await pick(dialog().getByRole('combobox', { name: 'Item' }), 'Grower Feed');
    await dialog().getByLabel('Cost').fill('10');
    await dialog().getByLabel('Qty').fill('4');
    await dialog().getByRole('button', { name: 'Save Invoice' }).click();
    await expectToast('Invoice INV-FEED saved (1 item)');

    await page.getByRole('link', { name: 'Feed Allocation' }).click();
    await heading('Feed Allocation').waitFor();
    await page.getByText('No Feed Allocation yet.').waitFor();
    await page.getByRole('button', { name: 'Allocate Feed' }).click();
    await pick(dialog().getByLabel('Pick Product (from registered items)'), 'Grower Feed (Kg)');
    expect(await page.getByTestId('total-purchased').textContent()).toBe('100 Kg');
    expect(await page.getByTestId('currently-remaining').textContent()).toBe('100 Kg');
    const save = dialog().getByRole('button', { name: 'Save', exact: true });

    await dialog().getByLabel('Feed Used').fill('101');
    expect(await page.getByTestId('remaining-after').textContent()).toBe('Remaining after: -1 Kg — exceeds available stock');
    expect(await save.isEnabled()).toBe(false);

    await dialog().getByLabel('Feed Used').fill('79');
    expect(await dialog().getByText('Low Stock Warning').count()).toBe(0);
    await dialog().getByLabel('Feed Used').fill('85');
    expect(await dialog().getByRole('alert').textContent()).toBe('Low Stock Warning85% of this item will have been used after this allocation.');
    await pick(dialog().getByLabel('Assign to Pond'), 'North Pond');
    await save.click();
    await expectToast('Feed Allocation saved');

    const row = page.getByRole('row').filter({ hasText: 'North Pond' });
    expect(await row.textContent()).toMatch(/Grower Feed.*North Pond.*3\.4.*85 Kg.*0\.6.*15 Kg/);
    expect(await row.locator('[data-danger]').count()).toBe(2);

    // Editing the allocation leaves it out of its own figures: all 100 Kg are available to it.
    await row.getByRole('button', { name: 'Edit' }).click();
    await heading('Edit Feed Allocation').waitFor();
    expect(await page.getByTestId('currently-remaining').textContent()).toBe('100 Kg');
    await dialog().getByLabel('Feed Used').fill('100');
    await dialog().getByRole('button', { name: 'Update' }).click();
    await expectToast('Feed allocation updated');
    const stored = (await readStore(page, database, 'feed')) as Record<string, unknown>[];
    expect(stored).toEqual([expect.objectContaining({ quantityUsed: 100, pondName: 'North Pond', itemName: 'Grower Feed', unit: 'Kg' })]);
  });
});

describe('sales', () => {
  test('a sale is recorded, two lines of one product are checked together, then edited and deleted', async () => {
    await page.getByRole('link', { name: 'Sales' }).click();
    await heading('Sales').waitFor();
    await page.getByText('No sales recorded yet.').waitFor();
    await page.getByRole('button', { name: 'New Sale' }).click();
    await heading('New Sale').waitFor();
    await dialog().getByLabel('Sales ID').fill('SALE-1001');
    await pick(dialog().getByLabel('Customer'), 'Ada Foods');
    await pick(dialog().getByRole('combobox', { name: 'Pond' }), 'North Pond');
    await pick(dialog().getByRole('combobox', { name: 'Product' }), 'Tilapia');
    expect(await page.getByTestId('stock').textContent()).toBe('1000/1000');
    await dialog().getByLabel('Quantity').fill('600');
    await dialog().getByLabel('Unit Price').fill('2.5');
    await dialog().getByRole('button', { name: 'Add Item' }).click();
    await pick(dialog().getByRole('combobox', { name: 'Pond' }).nth(1), 'North Pond');
    await pick(dialog().getByRole('combobox', { name: 'Product' }).nth(1), 'Tilapia');
    await dialog().getByLabel('Quantity').nth(1).fill('600');
    await dialog().getByLabel('Unit Price').nth(1).fill('3');
    expect(await page.getByTestId('sale-total').textContent()).toBe('Total: $3,300');
    const submit = dialog().getByRole('button', { name: 'Submit Sale' });
    // Each line alone fits the 1,000 fish; together they do not.
    await submit.click();
    await expectToast('Insufficient stock for Tilapia (remaining 1000)');
    expect(await dialog().isVisible()).toBe(true);
    expect(await readStore(page, database, 'sales')).toEqual([]);

    await dialog().getByLabel('Quantity').nth(1).fill('400');
    await submit.click();
    await expectToast('SALE-1001 recorded (2 items)');
    const header = groupHeader('Sales #SALE-1001');
    expect(await header.textContent()).toMatch(/Ada Foods.*· 2 items.*\$2,700/);

    await header.getByRole('button', { name: 'Edit' }).click();
    await heading('Edit Sale').waitFor();
    // The Stock column counts the sale being edited; the check leaves it out.
    expect(await page.getByTestId('stock').first().textContent()).toBe('0/1000');
    // Lines listed newest first: the 400 comes first; 300 + 600 fits the 1,000 again.
    expect(await dialog().getByLabel('Quantity').first().inputValue()).toBe('400');
    await dialog().getByLabel('Quantity').first().fill('300');
    await dialog().getByRole('button', { name: 'Update Sale' }).click();
    await expectToast('SALE-1001 updated (2 items)');
    const stored = (await readStore(page, database, 'sales')) as { quantitySold: number }[];
    expect(stored.map((s) => s.quantitySold).sort()).toEqual([300, 600]);

    await groupHeader('Sales #SALE-1001').getByRole('button', { name: 'Delete' }).click();
    const question = page.getByRole('alertdialog');
    expect(await question.getByRole('heading').textContent()).toBe('Delete entire sale SALE-1001 (2 items)?');
    await question.getByRole('button', { name: 'Delete' }).click();
    await expectToast('Sale removed');
    await page.getByText('No sales recorded yet.').waitFor();
  });

  async function recordSale(id: string, currency: string | null, lines: [string, string][]) {
    await page.getByRole('button', { name: 'New Sale' }).click();
    await dialog().getByLabel('Sales ID').fill(id);
    await pick(dialog().getByLabel('Customer'), 'Ada Foods');
    if (currency) await pick(dialog().getByLabel('Currency'), currency);
    for (let i = 0; i < lines.length; i++) {
      if (i > 0) await dialog().getByRole('button', { name: 'Add Item' }).click();
      await pick(dialog().getByRole('combobox', { name: 'Pond' }).nth(i), 'North Pond');
      await pick(dialog().getByRole('combobox', { name: 'Product' }).nth(i), 'Tilapia');
      await dialog().getByLabel('Quantity').nth(i).fill(lines[i][0]);
      await dialog().getByLabel('Unit Price').nth(i).fill(lines[i][1]);
    }
    await dialog().getByRole('button', { name: 'Submit Sale' }).click();
    await expectToast(`${id} recorded`);
    await dialog().waitFor({ state: 'detached' });
  }

  async function downloadReceipt(badge: string): Promise<{ name: string; path: string }> {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      groupHeader(badge).getByRole('button', { name: 'Download Receipt' }).click(),
    ]);
    const path = join(outDir, download.suggestedFilename());
    await download.saveAs(path);
    await expectToast('Download Successful!');
    return { name: download.suggestedFilename(), path };
  }

  const today = () => page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
  });

  test('the receipt of a sale is an A4 PDF with one row per line and the Grand Total', async () => {
    await recordSale('SALE-2001', null, [
      ['3', '1250.5'],
      ['2', '10'],
      ['1', '0'],
    ]);
    const { name, path } = await downloadReceipt('Sales #SALE-2001');
    expect(name).toBe(`Receipt_SALE-2001_${await today()}.pdf`);
    expect(execFileSync('pdfinfo', [path], { encoding: 'utf8' })).toMatch(/Page size:\s+595\.2\d* x 841\.8\d* pts \(A4\)/);
    const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' });
    for (const expected of ['Sales Receipt', 'Company: Main Branch', 'Sales ID: SALE-2001', 'Customer: Ada Foods']) expect(text).toContain(expected);
    expect(text).toMatch(/Product\s+Unit Price\s+Qty\s+Total/);
    // Lines of one sale share a time and are listed by id descending: the last entered first.
    const rows = text.split('\n').filter((line) => /^\s*Tilapia\s/.test(line));
    expect(rows).toHaveLength(3);
    expect(rows[0]).toMatch(/Tilapia\s+\$0\s+1\s+\$0/);
    expect(rows[1]).toMatch(/Tilapia\s+\$10\s+2\s+\$20/);
    expect(rows[2]).toMatch(/Tilapia\s+\$1,250\.5\s+3\s+\$3,751\.5/);
    expect(text).toMatch(/Grand Total\s+\$3,771\.5/);
  });

  test('a receipt in naira prints the ₦ sign', async () => {
    await recordSale('SALE-NGN', '₦ NGN', [['4', '1500']]);
    const { path } = await downloadReceipt('Sales #SALE-NGN');
    const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' });
    expect(text).toMatch(/Tilapia\s+₦1,500\s+4\s+₦6,000/);
    expect(text).toMatch(/Grand Total\s+₦6,000/);
    // Rendered for a person to look at (kept when OPS_RECEIPT_PNG names a file).
    const png = process.env.OPS_RECEIPT_PNG ?? join(outDir, 'receipt-ngn');
    execFileSync('pdftoppm', ['-png', '-r', '80', '-singlefile', path, png]);
  });
});

describe('screens at two window sizes', () => {
  test.each([
    [800, 600],
    [1280, 800],
  ])('purchase, feed and sales at %ix%i', async (width, height) => {
    await page.setViewportSize({ width, height });
    const dir = process.env.OPS_SCREENSHOTS;
    for (const [path, title] of [
      ['/purchase', 'Purchase'],
      ['/feed', 'Feed Allocation'],
      ['/sales', 'Sales'],
    ] as const) {
      await page.goto(`${served.url}${path}`);
      await heading(title).waitFor();
      await page.getByRole('table').first().waitFor();
      // Nothing of the page runs past the right edge of the window.
      expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
      if (dir) await page.screenshot({ path: join(dir, `${path.slice(1)}-${width}x${height}.png`) });
    }
    await page.setViewportSize({ width: 1280, height: 800 });
  });
});
