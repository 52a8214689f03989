// Money owed in Chromium, as the owner uses it: a sale on credit with part paid now, a payment from
// the sale's header and the last one from the customer's account, the state badge at each step, a
// payment larger than the balance refused, the Balance column, the state filter, and the
// customer's statement PDF read back with pdftotext.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import type { Locator } from 'playwright-core';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

const DAY = 86_400_000;
const owner = useOwnerPage('payments', async (page, database) => {
  const now = Date.now();
  await addRecord(page, database, 'customers', { name: 'Mama Ngozi', address: 'Stall 4', phone: '080', email: '', createdAt: now - 90 * DAY });
  await addRecord(page, database, 'ponds', { name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: now - 90 * DAY });
  await addRecord(page, database, 'products', { name: 'Catfish', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: now - 90 * DAY });
  // A sale written before payments existed, and one on credit long overdue.
  const sale = { customerId: 1, customerName: 'Mama Ngozi', pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Catfish', quantitySold: 10, salesPrice: 20, currency: 'USD' };
  await addRecord(page, database, 'sales', { ...sale, salesId: 'S-OLD', createdAt: now - 80 * DAY });
  await addRecord(page, database, 'sales', { ...sale, salesId: 'S-LATE', createdAt: now - 60 * DAY, dueDate: now - 46 * DAY });
});

const page = () => owner.page;
const dialog = (name: string) => page().getByRole('dialog', { name });
const toast = (text: string) => page().locator('[data-sonner-toast]', { hasText: text }).first();
const groupHeader = (badge: string) => page().getByRole('row').filter({ has: page().getByText(badge, { exact: true }) });
const stateOf = (badge: string) => groupHeader(badge).locator('[data-invoice-state]').getAttribute('data-invoice-state');

async function pick(combobox: Locator, option: string) {
  await combobox.click();
  await page().getByRole('option', { name: option, exact: true }).click();
}

/** Screenshots to look at, in PONDWISE_SHOTS when set. */
async function shot(name: string) {
  const folder = process.env.PONDWISE_SHOTS;
  if (folder) await page().screenshot({ path: join(folder, `${name}.png`) });
}

describe('a sale on credit', () => {
  test('is paid in two payments, its badge following each step', async () => {
    await page().goto(`${owner.url}/sales`);
    await groupHeader('Sales #S-LATE').waitFor();
    expect(await stateOf('Sales #S-OLD')).toBe('paid');
    expect(await stateOf('Sales #S-LATE')).toBe('overdue');

    await page().getByRole('button', { name: 'New Sale' }).click();
    const sale = dialog('New Sale');
    await sale.getByLabel('Sales ID').fill('S-CREDIT');
    await pick(sale.getByLabel('Customer'), 'Mama Ngozi');
    await pick(sale.getByRole('combobox', { name: 'Pond' }), 'North Pond');
    await pick(sale.getByRole('combobox', { name: 'Product' }), 'Catfish');
    await sale.getByLabel('Quantity').fill('25');
    await sale.getByLabel('Unit Price').fill('20');
    // "Paid now" follows the total until it is changed: the quick path stays a cash sale.
    await expect.poll(() => sale.getByLabel('Paid now').inputValue()).toBe('500');
    await sale.getByLabel('Paid now').fill('100');
    await expect.poll(() => sale.getByTestId('balance-due').innerText()).toBe('Balance due: $400');
    await shot('sale-dialog-credit');
    await sale.getByRole('button', { name: 'Submit Sale' }).click();
    await toast('S-CREDIT recorded').waitFor();
    await expect.poll(() => stateOf('Sales #S-CREDIT')).toBe('part-paid');

    await groupHeader('Sales #S-CREDIT').getByRole('button', { name: 'Payments' }).click();
    const paying = dialog('Record payment Part paid');
    await expect.poll(() => paying.getByLabel('Amount').inputValue()).toBe('400');
    await paying.getByLabel('Amount').fill('400.5');
    await paying.getByRole('alert').filter({ hasText: 'Only $400 is still due on S-CREDIT: a payment cannot be larger.' }).waitFor();
    expect(await paying.getByRole('button', { name: 'Record payment' }).isDisabled()).toBe(true);
    await paying.getByLabel('Amount').fill('150');
    await pick(paying.getByLabel('Method'), 'Mobile money');
    await paying.getByLabel('Reference').fill('MM-2231');
    await shot('record-payment');
    await paying.getByRole('button', { name: 'Record payment' }).click();
    await toast('Payment of $150 recorded for S-CREDIT').waitFor();
    await expect.poll(() => stateOf('Sales #S-CREDIT')).toBe('part-paid');
    await shot('sales-badges');

    // The filter keeps only what is still owed, or only one state.
    await pick(page().getByRole('combobox', { name: 'Payment state' }), 'Overdue');
    await expect.poll(() => page().locator('[data-invoice-state]').evaluateAll((badges) => badges.map((b) => b.getAttribute('data-invoice-state')))).toEqual(['overdue']);
    await pick(page().getByRole('combobox', { name: 'Payment state' }), 'All states');
  });

  test('is settled from the customer’s account, which then hands over the statement', { timeout: 120_000 }, async () => {
    await page().goto(`${owner.url}/register/customers`);
    await page().getByRole('heading', { name: 'Register Customer' }).waitFor();
    const row = page().getByRole('row').filter({ hasText: 'Mama Ngozi' });
    // S-LATE owes $200, S-CREDIT $250; the cells are Date (which may be folded away), Name, Balance.
    await expect.poll(() => row.locator('td').nth(2).innerText()).toBe('$450');
    await shot('customers-balance');
    await row.getByRole('button', { name: 'Account' }).click();
    const account = dialog('Mama Ngozi');
    const ageing = account.getByRole('table', { name: 'Ageing' });
    await expect.poll(() => ageing.getByRole('row').nth(1).innerText()).toMatch(/^USD\s+\$250\s+—\s+\$200\s+—\s+—\s+\$450$/);
    await shot('customer-account');
    await account.locator('tr[data-invoice="S-CREDIT"]').getByRole('button', { name: 'Record payment' }).click();
    const paying = dialog('Record payment Part paid');
    await expect.poll(() => paying.getByLabel('Amount').inputValue()).toBe('250');
    await paying.getByRole('button', { name: 'Record payment' }).click();
    await toast('Payment of $250 recorded for S-CREDIT').waitFor();
    await expect.poll(() => account.locator('tr[data-invoice]').count()).toBe(1);

    const [download] = await Promise.all([page().waitForEvent('download'), account.getByRole('button', { name: 'Statement PDF' }).click()]);
    const path = join(owner.downloads, download.suggestedFilename());
    await download.saveAs(path);
    const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Lagoon Farms');
    expect(text).toContain('Statement Mama Ngozi');
    // From the start of the year: the older sales come before the credit sale, S-LATE still owing $200.
    expect(text).toMatch(/USD: opening balance \$\d+, closing balance \$200/);
    expect(text).toMatch(/Invoice S-CREDIT\s+\$500\s+\$700/);
    expect(text).toMatch(/Payment · Cash\s+\$100\s+\$600/);
    expect(text).toMatch(/Payment · Mobile money · MM-2231\s+\$150\s+\$450/);
    expect(text).toMatch(/Payment · Cash\s+\$250\s+\$200/);
    expect(text).toMatch(/Closing balance\s+\$200/);
    if (process.env.PONDWISE_SHOTS) execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', path, join(process.env.PONDWISE_SHOTS, 'statement')]);
    await page().keyboard.press('Escape');

    await page().goto(`${owner.url}/sales`);
    await expect.poll(() => stateOf('Sales #S-CREDIT')).toBe('paid');
    await expect.poll(() => groupHeader('Sales #S-CREDIT').getByRole('button', { name: 'Delete' }).isEnabled()).toBe(true);
    await groupHeader('Sales #S-CREDIT').getByRole('button', { name: 'Delete' }).click();
    await page().getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
    await toast('3 payments are recorded against S-CREDIT. Delete them first; the invoice was kept.').waitFor();
    await page().getByRole('alertdialog').getByRole('button', { name: 'Cancel' }).click();
    await groupHeader('Sales #S-CREDIT').waitFor();

    await page().goto(`${owner.url}/`);
    await expect.poll(() => page().getByTestId('owed-to-you').innerText()).toBe('$200');
    expect(await page().getByTestId('you-owe').innerText()).toBe('Nothing');
    expect(await page().getByTestId('overdue-insight').innerText()).toBe('Mama Ngozi owes $200 overdue, the oldest by 46 days.');
    await shot('dashboard');
  });
});
