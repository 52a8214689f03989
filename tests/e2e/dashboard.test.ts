// The dashboard as a staff member opens it: figures, charts and the insight carousel, in Chromium
// against the served bundle, and its main journey once more in the desktop window.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { repoRoot, startServe, type ServedBundle } from './support/serve';
import { addRecord, startTestAuthd } from './support/app';
import { hostPidsWith, openWindow, startWebDriver, startXvfb, waitUntil, type Display, type Driver, type WindowSession } from './support/window';

const DAY = 86_400_000;
const owner = `owner-dashboard-${Date.now()}`;
const staffSession = { staffId: 1, username: 'kim', ownerUserId: owner, branchId: 1, branchName: 'East Gate' };
const database = `FishPondDB_${owner}_1`;
const screenshots = join(repoRoot, 'build', 'e2e-screenshots');

/** A few days of a small farm, dated from `now`: 3 items, 2 ponds, purchases, feed, sales and deaths. */
function farmRecords(now: number): [string, Record<string, unknown>][] {
  const today = new Date(now).setHours(9, 0, 0, 0);
  const line = (itemId: number, itemName: string, cost: number, quantity: number, daysAgo: number) => ({
    invoiceNumber: `INV-${itemId}-${daysAgo}`, itemId, itemName, unit: 'Kg', weight: 25, currency: 'USD', cost, quantity,
    sumCost: cost * quantity, sumWeight: 25 * quantity, createdAt: today - daysAgo * DAY,
  });
  const feed = (quantityUsed: number, daysAgo: number) => ({
    itemId: 1, itemName: 'Grower Pellets 4mm', unit: 'Kg', quantityUsed, pondId: 1, pondName: 'North', createdAt: today - daysAgo * DAY,
  });
  const sale = (customerId: number, customerName: string, productId: number, quantitySold: number, salesPrice: number, daysAgo: number) => ({
    salesId: `S-${customerId}-${daysAgo}`, customerId, customerName, pondId: productId, pondName: productId === 1 ? 'North' : 'South', productId,
    productName: productId === 1 ? 'Tilapia' : 'Catfish', quantitySold, salesPrice, currency: 'USD', createdAt: today - daysAgo * DAY,
  });
  return [
    ['items', { name: 'Grower Pellets 4mm', weight: 25, unit: 'Kg', createdAt: now }],
    ['items', { name: 'Lime', weight: 10, unit: 'Kg', createdAt: now }],
    ['items', { name: 'Starter Feed', weight: 20, unit: 'Kg', createdAt: now }],
    ['ponds', { name: 'North', length: 40, width: 20, unit: 'Feet', createdAt: now }],
    ['ponds', { name: 'South', length: 30, width: 20, unit: 'Feet', createdAt: now }],
    ['purchases', line(1, 'Grower Pellets 4mm', 40, 10, 3)],
    ['purchases', line(2, 'Lime', 15.5, 4, 2)],
    ['purchases', line(3, 'Starter Feed', 60, 2, 30)],
    ['feed', feed(50, 1)],
    ['feed', feed(20, 0)],
    ['customers', { name: 'Ann Smith', address: '', phone: '555 0101', email: '', createdAt: now }],
    ['products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North', createdAt: now }],
    ['products', { name: 'Catfish', quantity: 500, pondId: 2, pondName: 'South', createdAt: now }],
    ['sales', sale(1, 'Ann', 1, 30, 12.5, 1)],
    ['sales', sale(1, 'Ann', 2, 10, 8, 0)],
    ['deaths', { productId: 2, productName: 'Catfish', quantity: 90, createdAt: now }],
  ];
}
// Purchases 400 + 62 + 120 = 582; weight 250 + 100 + 50 = 400, less 70 used = 330.
// Sales 375 + 80 = 455; the last 14 days hold 455 revenue and 462 expense: a loss of 7.
// 90 dead of 1,500 fish is 6 % combined, all of it in South (90 of 500, 18 %).
const FIGURES = { Items: '3', 'Total Purchase Cost': '582', 'Feed Records': '2', Ponds: '2', 'Remaining Weight (KG)': '330' };
const CHART_HEADINGS = [
  'Stock vs Used (per item)',
  'Purchase Cost by Item',
  'Feed Allocation — Last 14 Days',
  'Sales Revenue & Quantity — Last 14 Days',
  'Fish Stock by Product',
  'Sales Revenue vs Purchase Expense (14d)',
];

/** In the page: the title of the slide that fills the carousel's viewport, once it has settled. */
const VISIBLE_SLIDE = `
  const viewport = document.querySelector('[aria-roledescription="carousel"] > div').getBoundingClientRect();
  const slides = [...document.querySelectorAll('[aria-roledescription="slide"]')];
  const shown = slides.filter((s) => Math.abs(s.getBoundingClientRect().left - viewport.left) < 20);
  return shown.length === 1 ? shown[0].getAttribute('aria-label') : null;`;

describe('in Chromium', () => {
  let authd: RunningAuthd;
  let served: ServedBundle;
  let browser: LaunchedBrowser;
  let page: Page;

  const heading = (name: string) => page.getByRole('heading', { name, exact: true });
  const figure = (label: string) => page.getByText(label, { exact: true }).locator('xpath=following-sibling::p').textContent();
  const visibleSlide = () => page.evaluate(`(() => { ${VISIBLE_SLIDE} })()`) as Promise<string | null>;
  const slideSettlesOn = (title: string) => expect.poll(visibleSlide, { timeout: 5000 }).toBe(title);

  beforeAll(async () => {
    authd = await startTestAuthd();
    served = await startServe();
    browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
    page = browser.page;
    // Seeded from a document that runs no app, so nothing reacts to it half-way.
    await page.goto(`${served.url}/robots.txt`);
    await page.evaluate((s) => localStorage.setItem('fp.staffSession', JSON.stringify(s)), staffSession);
  });
  afterAll(async () => {
    await browser?.close();
    await served?.stop();
    await authd?.stop();
  });

  test('an empty branch shows five zeros, the default texts and a profit of 0', async () => {
    await page.goto(`${served.url}/`);
    await heading('Dashboard').waitFor();
    await page.getByText('Profit: 0', { exact: true }).waitFor();
    for (const label of Object.keys(FIGURES)) expect(await figure(label), label).toBe('0');
    expect(await page.getByRole('group', { name: 'Money & Profits' }).textContent()).toContain('Revenue 0 versus expenses 0 gives a net profit of 0');
    expect(await page.getByRole('group', { name: 'Feeding History' }).textContent()).toContain('Not enough feed allocation history yet');
  });

  test('after a few records the cards, the charts and the insight texts show them', async () => {
    for (const [store, record] of farmRecords(Date.now())) await addRecord(page, database, store, record);
    await page.reload();
    await page.getByText('Loss: -7', { exact: true }).waitFor();
    for (const [label, value] of Object.entries(FIGURES)) expect(await figure(label), label).toBe(value);
    for (const name of CHART_HEADINGS) expect(await heading(name).isVisible(), name).toBe(true);
    expect(await page.getByText('Loss: -7', { exact: true }).evaluate((e) => getComputedStyle(e).color)).toBe(
      await page.evaluate(() => {
        const probe = document.createElement('span');
        probe.className = 'text-destructive';
        document.body.append(probe);
        const color = getComputedStyle(probe).color;
        probe.remove();
        return color;
      }),
    );
    // Six drawn charts, the pie with its slice values beside the slices.
    await expect.poll(() => page.locator('svg.recharts-surface').count(), { timeout: 15_000 }).toBeGreaterThanOrEqual(6);
    expect(await page.locator('.recharts-pie-label-text').allTextContents()).toEqual(['400', '62', '120']);

    const money = await page.getByRole('group', { name: 'Money & Profits' }).textContent();
    expect(money).toContain('Revenue $455 versus expenses $582 gives a net loss of $127 at a -27.9% margin. Largest cost line: Grower Pellets 4mm ($400).');
    expect(await page.getByRole('group', { name: 'Best Customers' }).textContent()).toContain('Your top buyer is Ann Smith, contributing $455 across 2 orders.');
    const pond = page.getByRole('group', { name: 'Pond Health' });
    expect(await pond.textContent()).toContain('heavily driven by South (18.0%).');
  });

  test('the next button and the arrow keys move the carousel, and it moves on by itself unless the pointer rests on it', async () => {
    await page.reload();
    await page.getByText('Loss: -7', { exact: true }).waitFor();
    await slideSettlesOn('Money & Profits');
    await page.getByRole('button', { name: 'Next slide' }).click();
    await slideSettlesOn('Pond Health');
    expect(await page.getByRole('group', { name: 'Pond Health' }).getByText('Action needed').isVisible()).toBe(true);
    await page.keyboard.press('ArrowRight');
    await slideSettlesOn('Best Customers');
    await page.keyboard.press('ArrowLeft');
    await slideSettlesOn('Pond Health');
    await page.getByRole('button', { name: 'Previous slide' }).click();
    await page.getByRole('button', { name: 'Previous slide' }).click();
    await slideSettlesOn('Feeding History'); // from the first slide back to the last

    // The pointer is still over the carousel after the clicks: nothing moves.
    await page.waitForTimeout(10_500);
    expect(await visibleSlide()).toBe('Feeding History');
    // Once it leaves, the next slide (the first, after the last) comes after a full wait.
    await page.mouse.move(5, 790);
    await page.waitForTimeout(6_000);
    expect(await visibleSlide()).toBe('Feeding History');
    await expect.poll(visibleSlide, { timeout: 8_000 }).toBe('Money & Profits');
  }, 60_000);

  test('narrow windows hide the edge buttons; screenshots at 800×600 and 1280×800', async () => {
    await mkdir(screenshots, { recursive: true });
    await page.waitForTimeout(2000); // let the bars finish growing
    await page.screenshot({ path: join(screenshots, 'dashboard-1280x800.png'), fullPage: true });
    await page.setViewportSize({ width: 800, height: 600 });
    await page.reload();
    await page.getByText('Loss: -7', { exact: true }).waitFor();
    await expect.poll(() => page.locator('svg.recharts-surface').count(), { timeout: 15_000 }).toBeGreaterThanOrEqual(6);
    await page.waitForTimeout(2000);
    await page.screenshot({ path: join(screenshots, 'dashboard-800x600.png') });
    expect(await page.getByRole('button', { name: 'Next slide' }).isVisible()).toBe(true);
    await page.setViewportSize({ width: 600, height: 600 });
    await expect.poll(() => page.getByRole('button', { name: 'Next slide' }).isVisible()).toBe(false);
    expect(await page.getByRole('button', { name: 'Previous slide' }).isVisible()).toBe(false);
    await page.setViewportSize({ width: 1280, height: 800 });
  });
});

describe('in the desktop window', () => {
  let display: Display;
  let driver: Driver;
  let dataDir: string;
  let session: WindowSession | undefined;

  beforeAll(async () => {
    dataDir = join(await mkdtemp(join(tmpdir(), 'pondwise-dashboard-')), 'data');
    display = await startXvfb();
    driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
  }, 120_000);
  afterAll(async () => {
    await session?.close();
    if (dataDir) await waitUntil(() => hostPidsWith(dataDir).length === 0, 'the program to end').catch(() => undefined);
    await driver?.stop();
    await display?.stop();
    if (dataDir) await rm(join(dataDir, '..'), { recursive: true, force: true });
  });

  /** Waits until `check`, an expression evaluated in the page, is true. */
  const pageWait = (check: string, what: string) =>
    waitUntil(async () => (await session!.run<boolean>(`try { return Boolean(${check}); } catch { return false; }`)) === true, what, 90_000);

  test('a staff member opens the dashboard and sees the figures, the charts and the carousel move', async () => {
    session = await openWindow(driver, ['--data-dir', dataDir]);
    await session.navigate('pondwise://localhost/robots.txt');
    await session.run(`localStorage.setItem('fp.staffSession', args[0]);`, JSON.stringify(staffSession));
    await session.navigate('pondwise://localhost/');
    await pageWait(`[...document.querySelectorAll('h1')].some((h) => h.textContent === 'Dashboard')`, 'the dashboard');
    await pageWait(`document.body.innerText.includes('Profit: 0')`, 'the empty figures');

    // Records written behind the app's back are read when the page loads again.
    await session.run(
      `const [name, records] = args;
       const db = await new Promise((resolve, reject) => {
         const open = indexedDB.open(name);
         open.onsuccess = () => resolve(open.result);
         open.onerror = () => reject(open.error);
       });
       for (const [store, record] of records) {
         await new Promise((resolve, reject) => {
           const add = db.transaction(store, 'readwrite').objectStore(store).add(record);
           add.onsuccess = resolve;
           add.onerror = () => reject(add.error);
         });
       }
       db.close();`,
      database,
      farmRecords(Date.now()),
    );
    await session.navigate('pondwise://localhost/');
    await pageWait(`document.body.innerText.includes('Loss: -7')`, 'the figures of the records');
    const figures = await session.run<Record<string, string>>(`
      const out = {};
      for (const label of args[0]) {
        const p = [...document.querySelectorAll('p')].find((e) => e.textContent === label);
        out[label] = p?.nextElementSibling?.textContent ?? null;
      }
      return out;`, Object.keys(FIGURES));
    expect(figures).toEqual(FIGURES);
    const headings = await session.run<string[]>(`return [...document.querySelectorAll('h2')].map((h) => h.textContent);`);
    expect(headings).toEqual(expect.arrayContaining(CHART_HEADINGS));
    await pageWait(`document.querySelectorAll('svg.recharts-surface').length >= 6`, 'the six charts');

    await pageWait(`(() => { ${VISIBLE_SLIDE} })() === 'Money & Profits'`, 'the first slide');
    await session.run(`document.querySelector('button[aria-label="Next slide"]').click();`);
    await pageWait(`(() => { ${VISIBLE_SLIDE} })() === 'Pond Health'`, 'the next slide');
    expect(await session.run<string>(`return document.querySelector('[aria-label="Pond Health"]').innerText;`)).toContain('Action needed');
  }, 180_000);
});
