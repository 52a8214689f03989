// Water, deaths and the day's feeding in Chromium against the served bundle and a real authd: a
// day's entries for three ponds typed with the keyboard alone and taken back by one Undo, a reading
// outside its safe range shown red in the pond's water and named by the dashboard's alerts, the
// suggested ration beside each pond, and the daily pond sheet read back with pdftotext.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addRecord, readStore } from './support/app';
import { useOwnerPage } from './support/owner-page';

const shots = process.env.PONDWISE_SHOTS_DIR;
const DAY = 86_400_000;
let database = '';

/** Three ponds of one stock each, 100 Kg of pellets bought, and North's water read warm yesterday. */
async function seed(page: Page, name: string): Promise<void> {
  database = name;
  const at = Date.now() - 30 * DAY;
  const add = (store: string, record: Record<string, unknown>) => addRecord(page, database, store, { createdAt: at, ...record });
  await add('items', { name: 'Pellets', weight: 25, unit: 'Kg' });
  await add('purchases', { invoiceNumber: 'INV-1', itemId: 1, itemName: 'Pellets', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 4, sumCost: 80, sumWeight: 100 });
  for (const pond of ['North', 'South', 'East']) await add('ponds', { name: pond, length: 20, width: 10, unit: 'm' });
  await add('products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North', stockingWeight: 50 });
  await add('products', { name: 'Catfish', quantity: 400, pondId: 2, pondName: 'South', stockingWeight: 100 });
  await add('products', { name: 'Carp', quantity: 300, pondId: 3, pondName: 'East', stockingWeight: 20 });
  await add('waterReadings', { pondId: 1, pondName: 'North', temperature: 28, oxygen: 5.5, note: '', createdAt: Date.now() - DAY });
}

const owner = useOwnerPage('water-day', seed);
let page: Page;
beforeAll(() => {
  page = owner.page;
});

const counts = async () => Promise.all(['feed', 'deaths', 'waterReadings'].map(async (store) => (await readStore(page, database, store)).length));

async function shoot(name: string) {
  if (!shots) return;
  await page.screenshot({ path: join(shots, `${name}-1280.png`), fullPage: true });
  await page.setViewportSize({ width: 800, height: 600 });
  await page.screenshot({ path: join(shots, `${name}-800.png`) });
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("water, deaths and the day's feeding", () => {
  test("enters a day for three ponds with the keyboard alone, and one Undo takes it back", async () => {
    await page.goto(`${owner.url}/day`);
    const first = page.getByLabel('East feed item');
    await first.waitFor();
    // North's ration: 1,000 fish of 50 g at 4 % in 28 °C water.
    expect(await page.getByRole('row').filter({ hasText: 'North' }).getByText('Suggested:').innerText()).toBe('Suggested: 2 Kg');
    await first.focus();
    const type = async (...keys: string[]) => {
      for (const key of keys) {
        if (key === '⏎') await page.keyboard.press('Enter');
        else await page.keyboard.type(key);
      }
    };
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent);
    // The rows come by pond name. East: 1 dead (its one stock chosen ahead, no cause), 27 °C, and
    // a pH of "x", so the day is refused and the row named.
    await type('⏎', '⏎', '⏎', '1', '⏎', '⏎', '27', '⏎', '⏎', 'x', '⏎', '⏎', '⏎', '⏎', '⏎');
    expect(await focused()).toBe('North feed item');
    // North: 5 Kg of pellets, 3 dead of low oxygen, 29 °C and 2.5 mg/L.
    await type('P', '⏎', '5', '⏎', '⏎', '3', '⏎', 'L', '⏎', '29', '⏎', '2.5', '⏎', '⏎', '⏎', '⏎', '⏎', '⏎');
    expect(await focused()).toBe('South feed item');
    // South: a wrong figure first, cleared with Esc, then 4 Kg and pH 7.2.
    await type('P', '⏎', '9');
    await page.keyboard.press('Escape');
    expect(await page.getByLabel('South feed quantity').inputValue()).toBe('');
    await page.getByLabel('South feed item').focus();
    await type('P', '⏎', '4', '⏎', '⏎', '⏎', '⏎', '⏎', '⏎', '7.2', '⏎', '⏎', '⏎', '⏎', '⏎');
    expect(await focused()).toBe('Save day');
    await page.keyboard.press('Enter');
    await page.getByText('Row 1 (East): pH must be a number').first().waitFor();
    expect(await page.getByRole('alert').filter({ hasText: 'Nothing was saved' }).locator('li').allInnerTexts()).toEqual(['Row 1 (East): pH must be a number']);
    expect(await counts()).toEqual([0, 0, 1]);
    await page.getByLabel('East ph').fill('7');
    await page.getByRole('button', { name: 'Save day' }).focus();
    await page.keyboard.press('Enter');
    await page.getByText("Saved the day's entries of 3 ponds: 2 feed allocations, 2 death records, 3 water readings.").first().waitFor();
    expect(await counts()).toEqual([2, 2, 4]);
    const deaths = (await readStore(page, database, 'deaths')) as { productName: string; quantity: number; cause?: string }[];
    expect(deaths.map((d) => [d.productName, d.quantity, d.cause])).toEqual([
      ['Carp', 1, undefined],
      ['Tilapia', 3, 'lowOxygen'],
    ]);
    await shoot('day-entries');

    await page.getByRole('button', { name: 'Undo' }).first().click();
    await expect.poll(counts).toEqual([0, 0, 1]);
  });

  test('shows a reading outside its safe range red in the pond view, and the dashboard names it', async () => {
    await page.goto(`${owner.url}/register/ponds`);
    await page.getByRole('row').filter({ hasText: 'South' }).getByRole('button', { name: 'Water' }).click();
    const view = page.getByRole('dialog', { name: 'Water Quality of South' });
    await view.getByText('No water readings in this period.').waitFor();
    await view.getByRole('button', { name: 'New Reading' }).click();
    const form = page.getByRole('dialog', { name: 'Record Water Reading' });
    await form.getByLabel('Temperature (°C)').fill('27');
    await form.getByLabel('Dissolved oxygen (mg/L)').fill('1.8');
    await form.getByLabel('pH').fill('7.4');
    await form.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Water reading recorded').first().waitFor();
    const red = view.locator('[data-out-of-range]');
    await red.first().waitFor();
    expect(await red.allInnerTexts()).toEqual(['1.8']);
    await view.locator('[data-water-chart="oxygen"] .recharts-reference-area').first().waitFor();
    await shoot('pond-water');
    await page.keyboard.press('Escape');

    await page.goto(`${owner.url}/`);
    const alerts = page.getByRole('region', { name: 'Water alerts' });
    await alerts.waitFor();
    expect(await alerts.locator('[data-water-alert="unsafe"]').innerText()).toMatch(/^South: Dissolved oxygen 1\.8 mg\/L \(safe: at least 4 mg\/L\)/);
    // East's water was never read, and it is older than a week.
    expect(await alerts.locator('[data-water-alert="silent"]').innerText()).toMatch(/^East: no water reading for 7 days or more/);
    await shoot('dashboard-water-alerts');
  });

  test("records dead fish with a cause, seeing the pond's last water reading, and shows the settings' defaults", async () => {
    await page.goto(`${owner.url}/register/products`);
    await page.getByRole('row').filter({ hasText: 'Tilapia' }).getByRole('button', { name: '+ Dead' }).click();
    const dialog = page.getByRole('dialog', { name: 'Record Dead Fish' });
    expect(await dialog.getByTestId('water-before-death').innerText()).toMatch(/^Last water reading of North: .*Temperature 28 °C, Dissolved oxygen 5\.5 mg\/L$/);
    await dialog.getByLabel('Number of dead fish').fill('7');
    await dialog.getByRole('combobox', { name: 'Cause (optional)' }).click();
    await page.getByRole('option', { name: 'Disease' }).click();
    await dialog.getByLabel('Note (optional)').fill('white spots');
    await shoot('dead-with-cause');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Recorded 7 dead fish for Tilapia').first().waitFor();
    const deaths = (await readStore(page, database, 'deaths')) as { quantity: number; cause?: string; note?: string }[];
    expect(deaths.map((d) => [d.quantity, d.cause, d.note])).toEqual([[7, 'disease', 'white spots']]);

    await page.goto(`${owner.url}/settings`);
    await page.getByRole('tab', { name: 'Water & Feeding' }).click();
    expect(await page.getByLabel('Dissolved oxygen lowest').inputValue()).toBe('4');
    expect(await page.getByLabel('Rate for 20–100 g at 25–32 °C').inputValue()).toBe('4');
    await shoot('settings-water-feeding');
  });

  test('prints the daily pond sheet with each pond and its suggested ration', async () => {
    await page.goto(`${owner.url}/feed`);
    const suggested = page.getByRole('region', { name: 'Suggested today' });
    await suggested.waitFor();
    expect(await suggested.locator('[data-pond="North"]').innerText()).toMatch(/North\s+2 Kg/);
    expect(await suggested.locator('[data-pond="East"]').innerText()).toMatch(/East\s+—\s+no water temperature in the last 7 days/);
    await shoot('feed-suggested');

    await page.goto(`${owner.url}/day`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Print pond sheet' }).click()]);
    const path = join(owner.downloads, download.suggestedFilename());
    await download.saveAs(path);
    expect(download.suggestedFilename()).toMatch(/^pond-sheet-\d{8}\.pdf$/);
    const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
    expect(info).toMatch(/Page size:\s+841\.89 x 595\.28 pts \(A4\)/);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Daily Pond Sheet');
    expect(text).toContain('Lagoon Farms');
    expect(text).toMatch(/North\s+Tilapia: 993 fish\s+2 Kg/);
    expect(text).toMatch(/South\s+Catfish: 400 fish\s+[\d.]+ Kg/);
    expect(text).toMatch(/East\s+Carp: 300 fish\s+— \(no water/);
    if (shots) execFileSync('pdftoppm', ['-png', '-r', '60', path, join(shots, 'pond-sheet')]);
  });
});
