// The five registers as an owner uses them, in Chromium against the served bundle and a real authd.
// Records that only other screens write (purchase lines, allocations, sales) are seeded with raw
// IndexedDB and the page is loaded again, as the app reads each store once and then follows its
// own writes.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, countLoads, createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let database: string;
const email = uniqueEmail('registers');
const password = 'pond-secret-1';
const DAY = 24 * 60 * 60 * 1000;

type Stored = Record<string, unknown> & { id: number; createdAt: number };

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const dialog = () => page.getByRole('dialog');
const button = (name: string, scope: Page | Locator = page) => scope.getByRole('button', { name, exact: true });
const row = (text: string) => page.getByRole('row').filter({ hasText: text });
const cells = (text: string) => row(text).locator('td').allTextContents();
const store = (name: string) => readStore(page, database, name) as Promise<Stored[]>;

async function notified(text: string) {
  await page.locator('[data-sonner-toast]').filter({ hasText: text }).first().waitFor();
}

async function open(path: string, title: string) {
  await page.goto(`${served.url}${path}`);
  await heading(title).waitFor();
}

async function pick(trigger: Locator, option: string) {
  await trigger.click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

/** Names of the table's rows from top to bottom (first cell after any date). */
async function columnTexts(index: number): Promise<string[]> {
  return page.locator('tbody tr[aria-rowindex]').locator(`td:nth-child(${index + 1})`).allTextContents();
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  const ownerId = await createOwner(authd, email, password, { company_name: 'Reed Bank Fisheries' });
  database = `FishPondDB_${ownerId}_1`;
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await heading('Reed Bank Fisheries').waitFor();
  await heading('Dashboard').waitFor();
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('registers', () => {
  test('a vendor is created, edited keeping its registration time, filtered by week and deleted after confirmation', async () => {
    // A vendor of last week, seeded before the screen first reads the store.
    await page.goto(`${served.url}/register/vendors`);
    await addRecord(page, database, 'vendors', {
      name: 'Old Nets Ltd', address: 'Quay 4', phoneCode: '+44', phone: '20 7946 0001', email: 'old@nets.example', createdAt: Date.now() - 8 * DAY,
    });
    await open('/register/vendors', 'Register Vendors');
    await row('Old Nets Ltd').waitFor();
    const loads = countLoads(page);

    await button('New Vendor').click();
    expect(await dialog().getByRole('heading').textContent()).toBe('Register New Vendor');
    const save = button('Save', dialog());
    await dialog().getByLabel('Vendor Name').fill('  Aqua Feeds  ');
    await dialog().getByLabel('Address').fill('1 Dock Road');
    await pick(dialog().getByRole('combobox', { name: 'Calling code' }), '+234 Nigeria');
    await dialog().getByLabel('Phone Number').fill('8012345678');
    expect(await save.isDisabled()).toBe(true); // no e-mail yet
    await dialog().getByLabel('Email').fill('sales@aqua.example');
    await save.click();
    await notified('Vendor registered');
    await dialog().waitFor({ state: 'detached' });

    // Drawn by the write itself, newest first, without a reload.
    expect(await cells('Aqua Feeds')).toEqual(['Aqua Feeds', '—', '+234 8012345678', 'sales@aqua.example', '1 Dock Road', '']);
    expect(await columnTexts(0)).toEqual(['Aqua Feeds', 'Old Nets Ltd']);
    const [created] = (await store('vendors')).filter((v) => v.name === 'Aqua Feeds');
    expect(created).toMatchObject({ name: 'Aqua Feeds', address: '1 Dock Road', phoneCode: '+234', phone: '8012345678', email: 'sales@aqua.example' });

    // Weekly hides last week's vendor; All time shows it again.
    await button('All time').click();
    await button('Weekly').click();
    await row('Aqua Feeds').waitFor();
    expect(await row('Old Nets Ltd').count()).toBe(0);

    await button('Edit', row('Aqua Feeds')).click();
    expect(await dialog().getByRole('heading').textContent()).toBe('Edit Vendor');
    expect(await dialog().getByLabel('Vendor Name').inputValue()).toBe('Aqua Feeds');
    await dialog().getByLabel('Vendor Name').fill('Aqua Feeds West');
    await button('Update', dialog()).click();
    await notified('Vendor updated');
    await row('Aqua Feeds West').waitFor();
    const edited = (await store('vendors')).find((v) => v.id === created!.id)!;
    expect(edited.name).toBe('Aqua Feeds West');
    expect(edited.createdAt).toBe(created!.createdAt);

    await button('This week').click();
    await button('Clear').click();
    await row('Old Nets Ltd').waitFor();

    await button('Delete', row('Aqua Feeds West')).click();
    const question = page.getByRole('alertdialog');
    expect(await question.textContent()).toContain('Delete this vendor?');
    await button('Cancel', question).click();
    expect(await row('Aqua Feeds West').count()).toBe(1);
    await button('Delete', row('Aqua Feeds West')).click();
    await button('Delete', page.getByRole('alertdialog')).click();
    await notified('Vendor deleted');
    await row('Aqua Feeds West').waitFor({ state: 'detached' });
    expect((await store('vendors')).map((v) => v.name)).toEqual(['Old Nets Ltd']);

    await button('Delete', row('Old Nets Ltd')).click();
    await button('Delete', page.getByRole('alertdialog')).click();
    await page.getByText('No vendors registered yet.').waitFor();
    expect(loads.count).toBe(0);
  });

  test('the items figures follow purchases and allocations, and the Grand Total survives a filter and a deletion', async () => {
    await open('/register/items', 'Register Items');
    await page.getByText('No items registered yet.').waitFor();
    await button('New Item').click();
    const save = button('Save', dialog());
    await dialog().getByLabel('Item Name').fill('Catfish Feed');
    for (const weight of ['0', '', '  ']) {
      await dialog().getByLabel('Weight').fill(weight);
      expect(await save.isDisabled(), `weight ${JSON.stringify(weight)}`).toBe(true);
    }
    await dialog().getByLabel('Weight').fill('2.5');
    await save.click();
    await notified('Item registered');
    const [feed] = await store('items');
    expect(feed).toMatchObject({ name: 'Catfish Feed', weight: 2.5, unit: 'Kg' });
    expect(await cells('Catfish Feed')).toEqual(['Catfish Feed', '2.5', 'Kg', '0', '0', '0 Kg', '—', '—', '']);

    // An item registered three days ago, its line in NGN, and a line of an item deleted long ago.
    const old = await addRecord(page, database, 'items', { name: 'Lime', weight: 25, unit: 'Kg', createdAt: Date.now() - 3 * DAY });
    const line = (itemId: number, createdAt: number, fields: Record<string, unknown>) => ({
      invoiceNumber: `INV-${createdAt}`, itemId, itemName: '', unit: 'Kg', weight: 2.5, currency: 'USD', cost: 10, createdAt, ...fields,
    });
    const at = Date.now() - 2 * DAY;
    await addRecord(page, database, 'purchases', line(999, at - 3000, { currency: 'EUR', quantity: 1, sumCost: 5, sumWeight: 1 }));
    await addRecord(page, database, 'purchases', line(old, at - 2000, { currency: 'NGN', quantity: 2, sumCost: 3000, sumWeight: 50 }));
    const first = await addRecord(page, database, 'purchases', line(feed!.id, at - 1000, { quantity: 16, sumCost: 160, sumWeight: 40 }));
    await addRecord(page, database, 'purchases', line(feed!.id, at, { quantity: 24, sumCost: 240, sumWeight: 60 }));
    // 40 allocated: 25 naming the item, 15 naming only the first line.
    await addRecord(page, database, 'feed', { itemId: feed!.id, itemName: 'Catfish Feed', unit: 'Kg', quantityUsed: 25, createdAt: at });
    await addRecord(page, database, 'feed', { purchaseId: first, quantityUsed: 15, createdAt: at });
    await open('/register/items', 'Register Items');

    await row('Lime').waitFor();
    expect(await cells('Catfish Feed')).toEqual(['Catfish Feed', '2.5', 'Kg', '40', '24', '60 Kg', '$10', '$400', '']);
    expect(await cells('Lime')).toEqual(['Lime', '25', 'Kg', '2', '2', '50 Kg', '₦1,500', '₦3,000', '']);
    const grandTotal = () => page.getByTestId('grand-total').innerText();
    expect(await row('Grand Total').isVisible()).toBe(true);
    expect(await grandTotal()).toBe('€5\n₦3,000\n$400');

    await button('All time').click();
    await button('Daily').click();
    await row('Lime').waitFor({ state: 'detached' });
    expect(await grandTotal()).toBe('€5\n₦3,000\n$400');

    // Editing keeps the figures; deleting keeps the costs in the Grand Total.
    await button('Edit', row('Catfish Feed')).click();
    await dialog().getByLabel('Item Name').fill('Catfish Feed 2');
    await button('Update', dialog()).click();
    await notified('Item updated');
    expect(await cells('Catfish Feed 2')).toEqual(['Catfish Feed 2', '2.5', 'Kg', '40', '24', '60 Kg', '$10', '$400', '']);
    expect((await store('items')).find((i) => i.id === feed!.id)!.createdAt).toBe(feed!.createdAt);

    await page.getByRole('button', { name: /^Today · / }).click();
    await button('All time').click();
    await row('Lime').waitFor();
    await button('Delete', row('Catfish Feed 2')).click();
    await button('Delete', page.getByRole('alertdialog')).click();
    await notified('Item deleted');
    await row('Catfish Feed 2').waitFor({ state: 'detached' });
    expect(await grandTotal()).toBe('€5\n₦3,000\n$400');
    expect(await store('purchases')).toHaveLength(4);
  });

  test('a customer keeps the picked day at 00:00 and moves in the list when the date is edited', async () => {
    await open('/register/customers', 'Register Customer');
    await button('New Customer').click();
    await dialog().getByLabel('Name').fill('Ada Obi');
    await dialog().getByLabel('Phone').fill('555 0101');
    expect(await button('Save', dialog()).isEnabled()).toBe(true); // e-mail and address may stay empty
    await dialog().getByLabel('Date').click();
    await page.getByRole('button', { name: /Previous Month/ }).click();
    await page.getByRole('button', { name: /\b15th\b/ }).click();
    await button('Save', dialog()).click();
    await notified('Customer registered');

    const [ada] = await store('customers');
    const midnight = await page.evaluate((t) => {
      const d = new Date(t);
      return new Date(d.getFullYear(), d.getMonth(), 15).getTime();
    }, ada!.createdAt);
    expect(ada).toMatchObject({ name: 'Ada Obi', phone: '555 0101', address: '', email: '', createdAt: midnight });

    // A customer with the date left as it was gets the moment the form was cleared.
    const before = Date.now();
    await button('New Customer').click();
    await dialog().getByLabel('Name').fill('Bola Ade');
    await dialog().getByLabel('Phone').fill('555 0202');
    await button('Save', dialog()).click();
    await notified('Customer registered');
    const bola = (await store('customers')).find((c) => c.name === 'Bola Ade')!;
    expect(bola.createdAt).toBeGreaterThanOrEqual(before - 1000);
    expect(bola.createdAt).toBeLessThanOrEqual(Date.now());
    expect(await columnTexts(1)).toEqual(['Bola Ade', 'Ada Obi']);

    // Moving Ada's date two months on puts her first.
    await button('Edit', row('Ada Obi')).click();
    await dialog().getByLabel('Date').click();
    await page.getByRole('button', { name: /Next Month/ }).click();
    await page.getByRole('button', { name: /Next Month/ }).click();
    await page.getByRole('button', { name: /\b10th\b/ }).click();
    await button('Update', dialog()).click();
    await notified('Customer updated');
    await page.waitForFunction(() => document.querySelector('tbody tr[aria-rowindex] td:nth-child(2)')?.textContent === 'Ada Obi');
    expect(await columnTexts(1)).toEqual(['Ada Obi', 'Bola Ade']);
  });

  test('ponds show size and area; products count sales and deaths and mark a low stock', async () => {
    await open('/register/ponds', 'Register Ponds');
    await button('New Pond').click();
    expect(await dialog().getByRole('heading').textContent()).toBe('Create New Pond');
    await dialog().getByLabel('Pond Name').fill('North Pond');
    await dialog().getByLabel('Length').fill('12.5');
    await dialog().getByLabel('Width').fill('');
    expect(await button('Save', dialog()).isDisabled()).toBe(true);
    await dialog().getByLabel('Width').fill('4');
    await pick(dialog().getByLabel('Unit'), 'm');
    await button('Save', dialog()).click();
    await notified('Pond created');
    // The actions cell names the one text button there, the pond's water.
    expect(await cells('North Pond')).toEqual(['North Pond', '12.5 × 4 m', '50 m²', 'Water']);

    await open('/register/products', 'Register Product');
    await page.getByText('No products registered yet.').waitFor();
    await button('New Product').click();
    await dialog().getByLabel('Product Name (fish in the pool)').fill('Catfish');
    await dialog().getByLabel('Quantity (initial stock)').fill('1000');
    await pick(dialog().getByLabel('Pond'), 'North Pond');
    await button('Save', dialog()).click();
    await notified('Product registered');
    const [catfish] = await store('products');
    const [pond] = await store('ponds');
    expect(catfish).toMatchObject({ name: 'Catfish', quantity: 1000, pondId: pond!.id, pondName: 'North Pond' });

    for (const quantitySold of [450, 150]) {
      await addRecord(page, database, 'sales', {
        salesId: `S-${quantitySold}`, customerId: 1, customerName: 'Ada Obi', pondId: pond!.id, pondName: 'North Pond',
        productId: catfish!.id, productName: 'Catfish', quantitySold, salesPrice: 3, currency: 'USD', createdAt: Date.now(),
      });
    }
    await open('/register/products', 'Register Product');
    await row('Catfish').waitFor();
    expect(await cells('Catfish')).toEqual(['Catfish', 'North Pond', '1000', '600', '0', '400', 'Open', '+ DeadSample']);

    const remaining = () => row('Catfish').locator('td').nth(5).locator('span');
    const recordDeath = async (number: string) => {
      await button('+ Dead', row('Catfish')).click();
      expect(await dialog().getByText('Enter the number of dead fish for "Catfish".').isVisible()).toBe(true);
      expect(await dialog().getByLabel('Number of dead fish').evaluate((e) => e === document.activeElement)).toBe(true);
      await dialog().getByLabel('Number of dead fish').fill(number);
      await button('Save', dialog()).click();
      await notified(`Recorded ${number} dead fish for Catfish`);
      await dialog().waitFor({ state: 'detached' });
    };

    await recordDeath('150');
    expect(await cells('Catfish')).toEqual(['Catfish', 'North Pond', '1000', '600', '150', '250', 'Open', '+ DeadSample']);
    expect(await remaining().getAttribute('data-low-stock')).toBeNull();
    await recordDeath('25');
    await recordDeath('25');
    expect(await remaining().textContent()).toBe('200');
    expect(await remaining().getAttribute('data-low-stock')).toBe('true');
    const [danger, plain] = await Promise.all([
      remaining().evaluate((e) => getComputedStyle(e).color),
      row('Catfish').locator('td').nth(2).evaluate((e) => getComputedStyle(e).color),
    ]);
    expect(danger).not.toBe(plain);

    await recordDeath('2.5');
    expect(await cells('Catfish')).toEqual(['Catfish', 'North Pond', '1000', '600', '202.5', '197.5', 'Open', '+ DeadSample']);
    expect((await store('deaths')).map((d) => d.quantity)).toEqual([150, 25, 25, 2.5]);

    // A death of 0 cannot be saved; closing the dialog clears the number.
    await button('+ Dead', row('Catfish')).click();
    await dialog().getByLabel('Number of dead fish').fill('0');
    expect(await button('Save', dialog()).isDisabled()).toBe(true);
    await dialog().getByLabel('Number of dead fish').fill('7');
    await button('Cancel', dialog()).click();
    await button('+ Dead', row('Catfish')).click();
    expect(await dialog().getByLabel('Number of dead fish').inputValue()).toBe('');
    await page.keyboard.press('Escape');

    // Deleting the product keeps its history.
    await button('Delete', row('Catfish')).click();
    expect(await page.getByRole('alertdialog').textContent()).toContain('Delete this product? (sales/death history is preserved)');
    await button('Delete', page.getByRole('alertdialog')).click();
    await notified('Product deleted');
    await page.getByText('No products registered yet.').waitFor();
    expect(await store('deaths')).toHaveLength(4);
    expect(await store('sales')).toHaveLength(2);
  });
});
