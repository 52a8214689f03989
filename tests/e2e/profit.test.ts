// What a harvest earned, in Chromium against the served bundle and a real authd: the worked harvest
// (2,000 fingerlings for ₦80,000, 600 kg of feed at ₦500, labour ₦60,000, a farm power bill of
// ₦90,000 shared with a pond twice the size, 150 dead, 1,700 fish of 850 kg sold at ₦2,200 a
// kilogram, the stock closed) read on Pond Economics' whole cost, on the Profit and Loss report and
// the dashboard, and the P&L's PDF read back with pdftotext.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

const shots = process.env.PONDWISE_SHOTS_DIR;
const DAY = 86_400_000;

// Both stocks from the first of this month until a minute ago, so the month holds the whole harvest.
const monthStart = new Date(new Date().getFullYear(), new Date().getMonth(), 1).getTime();
const closed = Date.now() - 60_000;
const daysStocked = Math.round((closed - monthStart) / DAY);

async function seed(page: Page, database: string): Promise<void> {
  const add = (store: string, record: Record<string, unknown>) => addRecord(page, database, store, { createdAt: monthStart, ...record });
  await add('items', { name: 'Grower', weight: 1, unit: 'Kg' });
  await add('purchases', { invoiceNumber: 'INV-1', itemId: 1, itemName: 'Grower', unit: 'Kg', weight: 1, currency: 'NGN', cost: 500, quantity: 600, sumCost: 300_000, sumWeight: 600 });
  await add('ponds', { name: 'Pond A', length: 20, width: 10, unit: 'm' });
  await add('ponds', { name: 'Pond B', length: 20, width: 20, unit: 'm' });
  await add('products', { name: 'Tilapia', quantity: 2000, pondId: 1, pondName: 'Pond A', closedAt: closed });
  await add('products', { name: 'Catfish', quantity: 1000, pondId: 2, pondName: 'Pond B', closedAt: closed });
  await add('feed', { itemId: 1, itemName: 'Grower', unit: 'Kg', quantityUsed: 600, pondId: 1, pondName: 'Pond A', createdAt: closed - 2000 });
  await add('deaths', { productId: 1, productName: 'Tilapia', quantity: 150, createdAt: closed - 3000 });
  const expense = { reference: '', note: '', currency: 'NGN', createdAt: closed - 4000 };
  await add('expenses', { ...expense, category: 'Fingerlings', amount: 80_000, productId: 1, productName: 'Tilapia', createdAt: monthStart });
  await add('expenses', { ...expense, category: 'Labour', amount: 60_000, pondId: 1, pondName: 'Pond A' });
  await add('expenses', { ...expense, category: 'Power and fuel', amount: 90_000 });
  await add('customers', { name: 'Market', address: '', phone: '0801', email: '' });
  const sale = { salesId: 'S-1', customerId: 1, customerName: 'Market', pondId: 1, pondName: 'Pond A', productId: 1, productName: 'Tilapia', currency: 'NGN', createdAt: closed - 1000 };
  await add('sales', { ...sale, quantitySold: 1700, weightSold: 850, weightUnit: 'Kg', salesPrice: 2200 });
}

const owner = useOwnerPage('profit', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

const tab = (name: string) => page.getByRole('tab', { name, exact: true });

/** The body rows' cell texts. */
const bodyRows = () =>
  page.evaluate(() => [...document.querySelectorAll('tbody tr')].filter((row) => row.querySelector('td')).map((row) => [...row.querySelectorAll('td')].map((td) => (td as HTMLElement).innerText.trim())));

async function screenshots(name: string): Promise<void> {
  if (!shots) return;
  for (const [width, height] of [
    [1280, 800],
    [800, 600],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: join(shots, `${name}-${width}.png`) });
  }
}

const WORKED = ['₦1,870,000', '₦80,000', '₦300,000', '₦60,000', '₦30,000', `33.33% · 200 m² × ${daysStocked} d`, '₦470,000', '₦35,250', '₦1,400,000', '850', '₦552.94', '₦0', '₦7,000'];

describe('what a harvest earned', () => {
  test('Pond Economics gives the whole cost of the stock and its pond, over the period and the cycle', async () => {
    // Wide enough that no column folds away.
    await page.setViewportSize({ width: 2400, height: 900 });
    await page.goto(`${owner.url}/report`);
    await tab('Pond Economics').click();
    await tab('Whole cost and profit').click();
    await page.getByRole('cell', { name: 'Pond A total', exact: true }).waitFor();
    for (const over of ['The report period', "Each stock's whole cycle"]) {
      if (over !== 'The report period') {
        await page.getByRole('combobox', { name: 'Over' }).click();
        await page.getByRole('option', { name: over, exact: true }).click();
      }
      const rows = await bodyRows();
      const tilapia = rows.find((row) => row[0] === 'Tilapia')!;
      expect(tilapia.slice(4), over).toEqual(WORKED);
      expect(rows.find((row) => row[0] === 'Pond A total')!.slice(4), over).toEqual(WORKED);
    }
    // Catfish has no fingerlings expense: the dash tells why.
    const catfishFingerlings = page.getByRole('row').filter({ has: page.getByRole('cell', { name: 'Catfish', exact: true }) }).locator('td').nth(5);
    expect([await catfishFingerlings.innerText(), await catfishFingerlings.getAttribute('title')]).toEqual(['—', 'No Fingerlings expense for Catfish']);
    await screenshots('whole-cost');

    await page.setViewportSize({ width: 1280, height: 800 });
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download PDF' }).click()]);
    const path = join(owner.downloads, download.suggestedFilename());
    await download.saveAs(path);
    if (shots) await download.saveAs(join(shots, download.suggestedFilename()));
    expect(download.suggestedFilename()).toMatch(/^Whole_Cost_and_Profit_\d{8}\.pdf$/);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain("Over: each stock's whole cycle");
    expect(text).toContain('— No Fingerlings expense for Catfish');
    expect(text).toMatch(/Tilapia\s+Pond A[\s\S]*₦1,400,000\s+850\s+₦552\.94/);
  });

  test('the Profit and Loss report gives each pond its statement and the farm its own, and prints them', async () => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.goto(`${owner.url}/report`);
    await tab('Profit and Loss').click();
    await page.getByRole('cell', { name: 'Farm', exact: true }).first().waitFor();
    expect(await page.getByRole('combobox', { name: 'Period' }).innerText()).toBe('Monthly');
    const rows = (await bodyRows()).map((row) => `${row[0]} | ${row[1]} | ${row[3]}`);
    expect(rows).toEqual([
      'Pond A | Revenue | ₦1,870,000',
      'Pond A | Feed | ₦300,000',
      'Pond A | Fingerlings | ₦80,000',
      'Pond A | Labour | ₦60,000',
      `Pond A | Share of farm expenses (33.33%: 200 m² × ${daysStocked} d) | ₦30,000`,
      'Pond A | Profit | ₦1,400,000',
      'Pond B | Revenue | ₦0',
      'Pond B | Feed | ₦0',
      `Pond B | Share of farm expenses (66.67%: 400 m² × ${daysStocked} d) | ₦60,000`,
      'Pond B | Profit | -₦60,000',
      'Farm | Revenue | ₦1,870,000',
      'Farm | Feed | ₦300,000',
      'Farm | Fingerlings | ₦80,000',
      'Farm | Labour | ₦60,000',
      'Farm | Power and fuel | ₦90,000',
      'Farm | Profit | ₦1,340,000',
    ]);
    await screenshots('profit-loss');
    await page.setViewportSize({ width: 1280, height: 800 });

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download PDF' }).click()]);
    const path = join(owner.downloads, download.suggestedFilename());
    await download.saveAs(path);
    if (shots) await download.saveAs(join(shots, download.suggestedFilename()));
    expect(download.suggestedFilename()).toMatch(/^Profit_and_Loss_\d{8}\.pdf$/);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Lagoon Farms');
    expect(text).toContain('Profit and Loss');
    expect(text).toMatch(/Period: .* – /);
    expect(text).toMatch(/Pond A\s+Share of farm expenses \(33\.33%: 200 m² × \d+ d\)\s+NGN\s+₦30,000/);
    expect(text).toMatch(/Pond A\s+Profit\s+NGN\s+₦1,400,000/);
    expect(text).toMatch(/Farm\s+Power and fuel\s+NGN\s+₦90,000/);
    expect(text).toMatch(/Farm\s+Profit\s+NGN\s+₦1,340,000/);
  });

  test("the dashboard gives each pond's profit and cost per kilogram this month, and names the costliest", async () => {
    await page.goto(`${owner.url}/`);
    const card = page.getByLabel('Profit this month', { exact: true });
    await card.getByText('₦552.94', { exact: true }).waitFor();
    expect(await card.innerText()).toContain('₦1,400,000');
    expect(await card.getByText('costs the most per kilogram').innerText()).toBe(
      'Pond A costs the most per kilogram this month, ₦552.94. Its largest cost is feed: ₦300,000 of ₦470,000 (64%).',
    );
    if (shots) {
      await card.scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(shots, 'dashboard-profit-1280.png') });
    }
  });
});
