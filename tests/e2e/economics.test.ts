// Growth samplings and the pond economics in Chromium against the served bundle and a real authd:
// a stocking weight typed into the product dialog, a sampling recorded, edited and listed with its
// average weight, the economics table read (the worked pond: biomass 142.5 kg, gained 137.5 kg,
// FCR 0.87), a dash explaining itself, the harvest date for 500 g, and the PDF read back.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addRecord } from './support/app';
import { useOwnerPage } from './support/owner-page';

const shots = process.env.PONDWISE_SHOTS_DIR;
const DAY = 86_400_000;

/** A pond of 1,000 fish stocked 90 days ago, 50 dead, fed 120 kg from 25 Kg bags at 20 a bag. */
async function seed(page: Page, database: string): Promise<void> {
  const stocked = Date.now() - 90 * DAY;
  const add = (store: string, record: Record<string, unknown>) => addRecord(page, database, store, { createdAt: stocked, ...record });
  await add('items', { name: 'Grower 4mm', weight: 25, unit: 'Kg' });
  await add('ponds', { name: 'North Pond', length: 30, width: 20, unit: 'Feet' });
  await add('purchases', { invoiceNumber: 'INV-1', itemId: 1, itemName: 'Grower 4mm', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 10, sumCost: 200, sumWeight: 250 });
  await add('products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond' });
  await add('products', { name: 'Catfish', quantity: 400 });
  for (const [kg, day] of [[70, 30], [50, 60]]) {
    await add('feed', { itemId: 1, itemName: 'Grower 4mm', unit: 'Kg', quantityUsed: kg, pondId: 1, pondName: 'North Pond', createdAt: stocked + day * DAY });
  }
  await add('deaths', { productId: 1, productName: 'Tilapia', quantity: 50, createdAt: stocked + 10 * DAY });
  // An earlier sampling, 40 days ago, so the harvest planner sees growth.
  await add('samplings', { productId: 1, productName: 'Tilapia', fishCount: 35, totalWeight: 2.8, unit: 'Kg', note: '', createdAt: new Date().setHours(0, 0, 0, 0) - 40 * DAY });
}

const owner = useOwnerPage('economics', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

const row = (name: string) => page.getByRole('row').filter({ has: page.getByRole('cell', { name, exact: true }) });

async function cells(name: string): Promise<string[]> {
  return row(name).first().locator('td').evaluateAll((tds) => tds.map((td) => (td as HTMLElement).innerText.trim()));
}

describe('growth samplings and pond economics', () => {
  test('types a stocking weight and records, edits and lists samplings of a product', async () => {
    await page.goto(`${owner.url}/register/products`);
    await row('Tilapia').getByRole('button', { name: 'Edit' }).click();
    await page.getByLabel('Stocking weight (g per fish, optional)').fill('5');
    await page.getByRole('button', { name: 'Update' }).click();
    await page.getByText('Product updated').first().waitFor();

    await row('Tilapia').getByRole('button', { name: 'Sample', exact: true }).click();
    const list = page.getByRole('dialog', { name: 'Growth Samplings' });
    await list.getByRole('table', { name: 'Samplings' }).waitFor();
    expect(await list.getByRole('row').count()).toBe(2);
    await list.getByRole('button', { name: 'New Sampling' }).click();
    const form = page.getByRole('dialog', { name: 'Record Sampling' });
    await form.getByLabel('Fish weighed').fill('40');
    await form.getByLabel('Total weight').fill('5.8');
    expect(await form.getByText('Average per fish:').innerText()).toBe('Average per fish: 145 g');
    await form.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Sampling recorded').first().waitFor();
    // Edited to 6 Kg: 150 g a fish.
    await list.getByRole('row').nth(1).getByRole('button', { name: 'Edit' }).click();
    await page.getByRole('dialog', { name: 'Edit Sampling' }).getByLabel('Total weight').fill('6');
    await page.getByRole('button', { name: 'Update' }).click();
    await page.getByText('Sampling updated').first().waitFor();
    await list.getByRole('cell', { name: '150 g' }).waitFor();
    expect(await list.getByRole('cell', { name: '80 g' }).count()).toBe(1);
    if (shots) {
      await page.screenshot({ path: join(shots, 'samplings-1280.png') });
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'samplings-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
    await page.keyboard.press('Escape');
  });

  test('shows the worked pond on the Pond Economics tab, with the reasons behind its dashes', async () => {
    await page.goto(`${owner.url}/report`);
    await page.getByRole('tab', { name: 'Pond Economics', exact: true }).click();
    await page.getByRole('cell', { name: 'Tilapia', exact: true }).waitFor();
    expect(await page.getByRole('combobox', { name: 'Period' }).innerText()).toBe('All time');
    const tilapia = await cells('Tilapia');
    // Stocked, alive, survival, weight, biomass, sold, gained, feed, cost, FCR, cost per kg.
    expect([tilapia[2], tilapia[3], tilapia[4], tilapia[5], ...tilapia.slice(7, 14)]).toEqual([
      '1000',
      '950',
      '95%',
      '150 g',
      '142.5',
      '0',
      '137.5',
      '120',
      '$96',
      '0.87',
      '$0.7',
    ]);
    // 80 g to 150 g in 40 days: 1.75 g a day, so 500 g is 200 days after today's sampling.
    expect(tilapia[16]).toBe(new Date(new Date().setHours(0, 0, 0, 0) + 200 * DAY).toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' }));
    const catfish = await cells('Catfish');
    expect(catfish[7]).toBe('—');
    expect(await row('Catfish').locator('td').nth(7).getAttribute('title')).toBe('No sampling of Catfish yet');
    expect((await cells('North Pond total'))[12]).toBe('0.87');

    await page.getByLabel('Target weight (g per fish)').fill('150');
    await expect.poll(async () => (await cells('Tilapia'))[16]).toBe('Reached');
    await page.getByLabel('Target weight (g per fish)').fill('500');
    if (shots) {
      await page.screenshot({ path: join(shots, 'economics-1280.png') });
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: join(shots, 'economics-800.png') });
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });

  test('downloads the economics table as a landscape PDF', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download PDF' }).click()]);
    const path = join(owner.downloads, download.suggestedFilename());
    await download.saveAs(path);
    if (shots) await download.saveAs(join(shots, download.suggestedFilename()));
    expect(download.suggestedFilename()).toMatch(/^Pond_Economics_Report_\d{8}\.pdf$/);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Lagoon Farms');
    expect(text).toContain('Harvest target: 500 g per fish');
    expect(text).toContain('— No sampling of Catfish yet');
    expect(text).toMatch(/Period: All time, to /);
    // Long names wrap within their cells: "North Pond" is split over two lines.
    expect(text).toMatch(/Tilapia\s+North\s+1000\s+950\s+95%\s+150 g/);
    expect(text).toMatch(/142\.5\s+0\s+137\.5\s+120\s+\$96\s+0\.87/);
  });
});
