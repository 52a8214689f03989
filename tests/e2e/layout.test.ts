// How the screens lay out, measured in Chromium against the served bundle: key figures that stay
// whole on one line, the result chart's heading and bars, the notification area below the header,
// tables that show their figures and row actions at 800×600 beside the open sidebar, every table
// of every screen and report fitting its card at 800×600 and 1280×800 (what gives way is folded
// into the Columns choice), tab rows on one line, and invoice groups that keep their tint under
// the pointer.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { repoRoot, startServe, type ServedBundle } from './support/serve';
import { addRecord, createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';
import { tableProblems } from './support/table-fit';

const DAY = 86_400_000;
const BILLION_COST = 1_234_567_895;
const screenshots = join(repoRoot, 'build', 'e2e-screenshots');

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let database: string;

/** A small farm with a purchase in the billions, dated from `now`. */
function farm(now: number): [string, Record<string, unknown>][] {
  const today = new Date(now).setHours(9, 0, 0, 0);
  const names = ['Grower Pellets 4mm', 'Lime', 'Starter Feed Premium Blend'];
  const line = (invoiceNumber: string, itemId: number, cost: number, quantity: number, daysAgo: number, currency = 'USD') => ({
    invoiceNumber, itemId, itemName: names[itemId - 1], vendorId: 1, vendorName: 'Aqua Supplies Ltd', unit: 'Kg', weight: 25, currency,
    cost, quantity, sumCost: cost * quantity, sumWeight: 25 * quantity, createdAt: today - daysAgo * DAY,
  });
  const feed = (itemId: number, quantityUsed: number, daysAgo: number) => ({
    itemId, itemName: names[itemId - 1], unit: 'Kg', quantityUsed, pondId: 1, pondName: 'North', createdAt: today - daysAgo * DAY,
  });
  const sale = (salesId: string, productId: number, quantitySold: number, salesPrice: number, daysAgo: number) => ({
    salesId, customerId: 1, customerName: 'Ann Smith', pondId: productId, pondName: productId === 1 ? 'North' : 'South', productId,
    productName: productId === 1 ? 'Tilapia' : 'Catfish', quantitySold, salesPrice, currency: 'USD', createdAt: today - daysAgo * DAY,
  });
  return [
    ...names.map((name, i): [string, Record<string, unknown>] => ['items', { name, weight: 25, unit: 'Kg', createdAt: now - i }]),
    ['ponds', { name: 'North', length: 40, width: 20, unit: 'Feet', createdAt: now }],
    ['ponds', { name: 'South', length: 30, width: 20, unit: 'Feet', createdAt: now }],
    ['vendors', { name: 'Aqua Supplies Ltd', address: '', phone: '', email: '', createdAt: now }],
    ['purchases', line('INV-2026-0001', 1, BILLION_COST / 5, 5, 3)],
    ['purchases', line('INV-2026-0001', 2, 15.5, 4, 3, 'NGN')],
    ['purchases', line('INV-2026-0002', 3, 60, 2, 2)],
    ['purchases', line('INV-2026-0003', 2, 1250, 12, 1, 'NGN')],
    ['feed', feed(1, 50, 2)],
    ['feed', feed(1, 120.5, 1)],
    ['feed', feed(3, 40, 0)],
    ['customers', { name: 'Ann Smith', address: '', phone: '555 0101', email: '', createdAt: now }],
    ['products', { name: 'Tilapia', quantity: 100000, pondId: 1, pondName: 'North', createdAt: now }],
    ['products', { name: 'Catfish', quantity: 5000, pondId: 2, pondName: 'South', createdAt: now }],
    ...[0, 1, 2, 4, 6, 9, 12].map((daysAgo, k): [string, Record<string, unknown>] => ['sales', sale(`SALE-${1000 + k}`, 1 + (k % 2), 300 + k, 12.5, daysAgo)]),
    ['deaths', { productId: 2, productName: 'Catfish', quantity: 90, createdAt: now }],
  ];
}

async function open(path: string, title: string, size: { width: number; height: number }) {
  await page.setViewportSize(size);
  await page.goto(`${served.url}${path}`);
  await page.getByRole('heading', { name: title, exact: true }).waitFor();
}

interface Box {
  left: number;
  right: number;
  top: number;
  bottom: number;
}
const box = (locator: Locator): Promise<Box> =>
  locator.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  });
/** The part of `inner` that shows inside `outer`, to a pixel. */
const within = (inner: Box, outer: Box) =>
  inner.left >= outer.left - 1 && inner.right <= outer.right + 1 && inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
const overlaps = (a: Box, b: Box) => a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;

/** In the page: how many lines the text of an element takes, and whether a word of it is split over two. */
function textLines(element: Element): { lines: number; splitWord: boolean; cut: boolean } {
  const range = document.createRange();
  range.selectNodeContents(element);
  const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
  let splitWord = false;
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent ?? '';
    for (const match of text.matchAll(/\S+/g)) {
      const word = document.createRange();
      word.setStart(node, match.index);
      word.setEnd(node, match.index + match[0].length);
      const wordTops = new Set([...word.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      if (wordTops.size > 1) splitWord = true;
    }
  }
  const html = element as HTMLElement;
  return { lines: tops.size, splitWord, cut: html.scrollWidth > html.clientWidth + 1 };
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  const email = uniqueEmail('layout');
  const ownerId = await createOwner(authd, email, 'pond-secret-1', { company_name: 'Reed Bank Fisheries' });
  database = `FishPondDB_${ownerId}_1`;
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, 'pond-secret-1');
  await page.getByRole('heading', { name: 'Dashboard', exact: true }).waitFor();
  for (const [store, record] of farm(Date.now())) await addRecord(page, database, store, record);
  await mkdir(screenshots, { recursive: true });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('dashboard', () => {
  const FIGURE_LABELS = ['Items', 'Total Purchase Cost', 'Feed Records', 'Ponds', 'Remaining Weight (KG)'];

  test.each([
    ['en', 1920, 1080],
    ['en', 1280, 800],
    ['en', 1024, 768],
    ['en', 800, 600],
    ['de', 1280, 800],
    ['de', 800, 600],
  ])('in %s at %d px every key figure is whole on one line, alike in size, its label wrapping between words', async (lang, width, height) => {
    await page.evaluate((l) => localStorage.setItem('fp.language', l), lang);
    await open('/', lang === 'de' ? 'Übersicht' : 'Dashboard', { width, height });
    await page.getByText('Total Purchase Cost', { exact: true }).waitFor();
    const cost = page.getByText('Total Purchase Cost', { exact: true }).locator('xpath=following-sibling::p');
    // Dollars and naira are bought: one figure for each, never one added across them.
    await expect.poll(() => cost.allTextContents()).toEqual(['$1,234,568,015', '₦15,062']);
    // German shows the translated labels; the figures read the same.
    const labels = lang === 'de' ? ['Artikel', 'Total Purchase Cost', 'Feed Records', 'Teiche', 'Remaining Weight (KG)'] : FIGURE_LABELS;
    const figures = await figureLayout(labels);
    for (const figure of figures) {
      expect(figure.value, figure.label).toEqual({ lines: 1, splitWord: false, cut: false });
      expect(figure.insideCard, figure.label).toBe(true);
      expect(figure.labelSplitsAWord, figure.label).toBe(false);
    }
    expect(new Set(figures.map((f) => f.fontSize)).size).toBe(1);
    if (width === 800 || width === 1280) {
      await page.screenshot({ path: join(screenshots, `layout-dashboard-${lang}-${width}x${height}.png`), fullPage: true });
    }
  });

  async function figureLayout(labels: string[]) {
    const figures = [];
    for (const label of labels) {
      const labelElement = page.getByText(label, { exact: true });
      for (const value of await labelElement.locator('xpath=following-sibling::p').all()) {
        const card = await box(value.locator('xpath=ancestor::*[@data-slot="card"][1]'));
        figures.push({
          label,
          value: await value.evaluate(textLines),
          labelSplitsAWord: (await labelElement.evaluate(textLines)).splitWord,
          fontSize: await value.evaluate((e) => getComputedStyle(e).fontSize),
          insideCard: within(await box(value), card),
        });
      }
    }
    return figures;
  }

  test('the result chart keeps its heading and its figure each on one line, readable bars and whole axis labels', async () => {
    await page.evaluate(() => localStorage.setItem('fp.language', 'en'));
    await open('/', 'Dashboard', { width: 1280, height: 800 });
    const heading = page.getByRole('heading', { name: 'Sales Revenue vs Purchase Expense (14d)', exact: true });
    const card = heading.locator('xpath=ancestor::*[@data-slot="card"][1]');
    await expect.poll(() => card.locator('.recharts-bar-rectangle path').count(), { timeout: 15_000 }).toBeGreaterThan(0);
    await page.waitForTimeout(1500); // the bars grow in
    // One result per currency, each on one line beside the heading.
    const figures = await card.getByText(/^Loss: /).all();
    expect(figures).toHaveLength(2);
    expect((await heading.evaluate(textLines)).lines).toBe(1);
    for (const figure of figures) {
      expect((await figure.evaluate(textLines)).lines).toBe(1);
      expect(overlaps(await box(heading), await box(figure))).toBe(false);
    }

    const barWidths = await card.locator('.recharts-bar-rectangle path').evaluateAll((paths) => paths.map((p) => p.getBoundingClientRect().width));
    expect(Math.min(...barWidths)).toBeGreaterThanOrEqual(6);

    // Every axis label of every chart lies inside its chart, none cut at the card's edge.
    const outside = await page.locator('svg.recharts-surface').evaluateAll((charts) =>
      charts.flatMap((svg) => {
        const frame = svg.getBoundingClientRect();
        return [...svg.querySelectorAll('.recharts-cartesian-axis-tick-value')]
          .filter((tick) => {
            const r = tick.getBoundingClientRect();
            return r.width > 0 && (r.left < frame.left - 1 || r.right > frame.right + 1);
          })
          .map((tick) => tick.textContent);
      }),
    );
    expect(outside).toEqual([]);
    // The billion reads in the compact form on the axis and in full in the tooltip.
    const ticks = await card.locator('.recharts-cartesian-axis-tick-value').allTextContents();
    expect(ticks.some((t) => /^-?[\d.]+B$/.test(t)), ticks.join(' ')).toBe(true);
    await card.screenshot({ path: join(screenshots, 'layout-result-chart-1280x800.png') });
  });
});

describe('dashboard over dollars and naira', () => {
  test('each money chart draws one currency at a time, and the result reads once per currency', async () => {
    await page.evaluate(() => localStorage.setItem('fp.language', 'en'));
    await open('/', 'Dashboard', { width: 1280, height: 800 });
    const card = (name: string) => page.getByRole('heading', { name, exact: true }).locator('xpath=ancestor::*[@data-slot="card"][1]');
    const pie = card('Purchase Cost by Item');
    const result = card('Sales Revenue vs Purchase Expense (14d)');
    // Sales are in dollars only; the naira purchases of the last days are a loss in naira alone.
    await expect.poll(() => result.getByText(/^(Profit|Loss): /).allTextContents()).toEqual([expect.stringMatching(/^Loss: -\$[\d,.]+$/), 'Loss: -₦15,062']);
    const sliceLabels = () => pie.locator('.recharts-pie-label-text').allTextContents();
    await expect.poll(sliceLabels, { timeout: 15_000 }).toEqual(['1234567895', '120']);
    await pie.getByRole('button', { name: 'NGN', exact: true }).click();
    await expect.poll(sliceLabels).toEqual(['15062']);
    // The one choice serves the three money charts: no dollar sales in naira.
    expect(await result.getByRole('button', { name: 'NGN', exact: true }).getAttribute('aria-pressed')).toBe('true');
    const revenueDots = card('Sales Revenue & Quantity — Last 14 Days').locator('.recharts-line-dots').first().locator('circle');
    await expect.poll(() => revenueDots.evaluateAll((dots) => new Set(dots.map((d) => d.getAttribute('cy'))).size)).toBe(1);
    await pie.scrollIntoViewIfNeeded();
    await page.screenshot({ path: join(screenshots, 'layout-dashboard-currency-1280x800.png') });
    await pie.getByRole('button', { name: 'USD', exact: true }).click();
    await expect.poll(sliceLabels).toEqual(['1234567895', '120']);
  });
});

describe('dashboard at 800×600 and 1280×800', () => {
  test.each([
    [800, 600],
    [1280, 800],
  ])('at %d×%d the pie labels keep clear of each other and the legend, and the insight text stays in its box', async (width, height) => {
    await page.evaluate(() => localStorage.setItem('fp.language', 'en'));
    await open('/', 'Dashboard', { width, height });
    const card = page.getByRole('heading', { name: 'Purchase Cost by Item', exact: true }).locator('xpath=ancestor::*[@data-slot="card"][1]');
    await expect.poll(() => card.locator('.recharts-pie-label-text').count(), { timeout: 15_000 }).toBeGreaterThan(0);
    const labels = await Promise.all((await card.locator('.recharts-pie-label-text').all()).map(box));
    const legend = await box(card.locator('.recharts-legend-wrapper'));
    const frame = await box(card.locator('svg.recharts-surface[role="application"]'));
    for (const [i, label] of labels.entries()) {
      expect(overlaps(label, legend), `label ${i} and the legend`).toBe(false);
      expect(within(label, frame), `label ${i} inside the chart`).toBe(true);
      for (const other of labels.slice(i + 1)) expect(overlaps(label, other), `label ${i} and another`).toBe(false);
    }
    // Every slide of the insight carousel: its text inside its box.
    for (const slide of await page.locator('[aria-roledescription="slide"]').all()) {
      const slideBox = slide.locator(':scope > div');
      const text = slideBox.locator('p').first();
      expect(within(await box(text), await box(slideBox)), (await slide.getAttribute('aria-label')) ?? '').toBe(true);
    }
    await card.scrollIntoViewIfNeeded();
    await card.screenshot({ path: join(screenshots, `layout-dashboard-pie-${width}x${height}.png`) });
  });
});

describe('notifications', () => {
  test('appear at the top right below the header and the page header, in the program’s face', async () => {
    for (const size of [{ width: 1280, height: 800 }, { width: 800, height: 600 }]) {
      await open('/register/items', 'Register Items', size);
      await page.getByRole('button', { name: 'New Item' }).click();
      await page.getByLabel('Item Name').fill(`Probe ${size.width}`);
      await page.getByLabel('Weight').fill('5');
      await page.getByRole('dialog').getByRole('button', { name: 'Save', exact: true }).click();
      const toast = page.locator('[data-sonner-toast]').filter({ hasText: 'Item registered' }).first();
      await toast.waitFor();
      await page.waitForTimeout(500); // the notice slides in
      const notice = await box(toast);
      expect(notice.top).toBeGreaterThanOrEqual((await box(page.locator('header'))).bottom);
      expect(overlaps(notice, await box(page.getByRole('button', { name: 'New Item' })))).toBe(false);
      expect(overlaps(notice, await box(page.getByText('This software works in offline mode')))).toBe(false);
      expect(notice.right).toBeGreaterThan(size.width - 40);
      const [toastFont, bodyFont] = await toast.evaluate((e) => [getComputedStyle(e).fontFamily, getComputedStyle(document.body).fontFamily]);
      expect(toastFont).toBe(bodyFont);
      if (size.width === 800) await page.screenshot({ path: join(screenshots, 'layout-notice-800x600.png') });
    }
  });
});

describe('the header', () => {
  test.each([
    [800, 600, 'Works offline'],
    [1280, 800, 'This software works in offline mode'],
  ])('at %d×%d says in words that the program works offline, and in full on focus', async (width, height, words) => {
    await open('/', 'Dashboard', { width, height });
    const header = await box(page.locator('header'));
    const pill = page.getByTestId('offline-pill');
    // The words a reader sees: the pill's text laid out wider than a clipped one-pixel box.
    const shown = await pill.evaluate((e) =>
      [...e.querySelectorAll('bdi')]
        .filter((t) => t.getBoundingClientRect().width > 8 && t.scrollWidth <= t.clientWidth + 1)
        .map((t) => t.textContent)
        .join(' '),
    );
    expect(shown).toBe(words);
    expect(within(await box(pill), header)).toBe(true);
    expect(overlaps(await box(pill), await box(page.locator('header h2')))).toBe(false);
    await page.screenshot({ path: join(screenshots, `layout-header-offline-${width}x${height}.png`), clip: { x: 0, y: 0, width, height: 120 } });
    if (width < 1024) {
      await pill.focus();
      await page.getByRole('tooltip').filter({ hasText: 'This software works in offline mode' }).waitFor();
      await page.screenshot({ path: join(screenshots, `layout-header-offline-focus-${width}x${height}.png`), clip: { x: 0, y: 0, width, height: 160 } });
      await pill.blur();
    }
  });
});

describe('at 800×600 beside the open sidebar', () => {
  const small = { width: 800, height: 600 };

  /** Each named column's heading and first cell, and the row's actions, show inside the card and clear of the pinned actions. */
  async function expectReachable(columns: string[], actions: string[]) {
    const table = page.getByRole('table').first();
    const card = await box(table.locator('xpath=ancestor::*[@data-slot="card"][1]'));
    const headings = await table.locator('thead th').allTextContents();
    const pinned = table.locator('thead th.sticky.end-0');
    const pinnedBox = (await pinned.count()) > 0 ? await box(pinned) : null;
    const firstRow = table.locator('tbody tr[aria-rowindex]').first();
    for (const column of columns) {
      const index = headings.indexOf(column);
      expect(index, column).toBeGreaterThanOrEqual(0);
      for (const cell of [table.locator('thead th').nth(index), firstRow.locator('td').nth(index)]) {
        const b = await box(cell);
        expect(within(b, card), column).toBe(true);
        if (pinnedBox) expect(b.right, column).toBeLessThanOrEqual(pinnedBox.left + 1);
        expect(await cell.evaluate((e) => e.scrollWidth <= e.clientWidth + 1), column).toBe(true);
      }
    }
    for (const action of actions) expect(within(await box(firstRow.getByRole('button', { name: action })), card), action).toBe(true);
  }

  test.each([
    ['/register/products', 'Register Product', ['Total', 'Sold', 'Dead', 'Remaining'], ['+ Dead', 'Edit', 'Delete']],
    ['/feed', 'Feed Allocation', ['Qty Used', 'Used', 'Qty Remaining', 'Remaining'], ['Edit', 'Delete']],
  ])('%s shows its figures and row actions without scrolling sideways', async (path, title, columns, actions) => {
    await open(path, title, small);
    await page.locator('tbody tr[aria-rowindex]').first().waitFor();
    await expectReachable(columns, actions);
    await page.screenshot({ path: join(screenshots, `layout${path.replaceAll('/', '-')}-800x600.png`) });
  });

  test('the items register keeps the Grand Total label and its sums in view with the pinned names', async () => {
    await open('/register/items', 'Register Items', small);
    const total = page.getByTestId('grand-total');
    await total.waitFor();
    const card = await box(page.getByRole('table').locator('xpath=ancestor::*[@data-slot="card"][1]'));
    const label = page.getByText('Grand Total', { exact: true });
    for (const scroll of [0, 10_000]) {
      await page.getByRole('table').evaluate((t, x) => t.parentElement!.scrollTo({ left: x }), scroll);
      await page.waitForTimeout(100);
      expect(within(await box(label), card), `label at ${scroll}`).toBe(true);
      expect(within(await box(total), card), `sums at ${scroll}`).toBe(true);
      expect(within(await box(page.getByRole('row').filter({ hasText: 'Lime' }).getByRole('cell').first()), card)).toBe(true);
      expect(within(await box(page.getByRole('row').filter({ hasText: 'Lime' }).getByRole('button', { name: 'Edit' })), card)).toBe(true);
    }
    expect(await total.textContent()).toContain('$1,234,568,015');
    await page.screenshot({ path: join(screenshots, 'layout-items-800x600.png') });
  });

  test('the report screen keeps its tabs on one line and its column headings whole', async () => {
    await open('/report', 'Report', small);
    const tabs = page.getByRole('tab');
    // One row: every tab shares a band of height with every other.
    const spans = await tabs.evaluateAll((all) => all.map((t) => t.getBoundingClientRect()).map((r) => ({ top: r.top, bottom: r.bottom })));
    expect(Math.max(...spans.map((s) => s.top))).toBeLessThan(Math.min(...spans.map((s) => s.bottom)));
    const list = await box(page.getByRole('tablist'));
    for (const tab of await tabs.all()) {
      expect(within(await box(tab), list)).toBe(true);
      expect((await tab.evaluate(textLines)).splitWord).toBe(false);
    }
    const scroller = await box(page.getByRole('table').locator('xpath=..'));
    for (const heading of await page.locator('thead th').all()) {
      expect(within(await box(heading), scroller), (await heading.textContent()) ?? '').toBe(true);
      expect((await heading.evaluate(textLines)).splitWord).toBe(false);
    }
    await page.screenshot({ path: join(screenshots, 'layout-report-800x600.png') });
  });

  test('the settings tabs show every label whole', async () => {
    await open('/settings', 'Settings', small);
    const row = await box(page.getByTestId('settings-tab-row'));
    for (const tab of await page.getByRole('tab').all()) {
      expect(within(await box(tab), row), (await tab.textContent()) ?? '').toBe(true);
      expect(await tab.evaluate(textLines), (await tab.textContent()) ?? '').toMatchObject({ splitWord: false, cut: false });
    }
    await page.screenshot({ path: join(screenshots, 'layout-settings-800x600.png') });
  });
});

describe('every table at 800×600 and 1280×800', () => {
  const SCREENS: [path: string, title: string, tab: string][] = [
    ['/register/items', 'Register Items', ''],
    ['/register/vendors', 'Register Vendors', ''],
    ['/register/ponds', 'Register Ponds', ''],
    ['/register/products', 'Register Product', ''],
    ['/register/customers', 'Register Customer', ''],
    ['/purchase', 'Purchase', ''],
    ['/feed', 'Feed Allocation', ''],
    ['/sales', 'Sales', ''],
    ['/expenses', 'Expenses', ''],
    ['/journal', 'Journal', ''],
    ...['Inventory', 'Purchase', 'Feed Allocation', 'Ponds', 'Sales Report', 'Fish Inventory', 'Pond Economics', 'Profit and Loss'].map((tab): [string, string, string] => ['/report', 'Report', tab]),
  ];
  const SHOTS = new Set(['/purchase', '/sales', '/feed', '/expenses', '/register/items', '/register/customers', '/journal', 'Pond Economics', 'Inventory', 'Sales Report', 'Profit and Loss']);

  beforeAll(async () => {
    const now = Date.now();
    await addRecord(page, database, 'vendors', { name: 'Delta Hatchery and Feed Mills Cooperative', address: '14 Marina Road, Victoria Island, Lagos', phone: '8012345678', phoneCode: '+234', email: 'orders@delta-hatchery.example', createdAt: now });
    await addRecord(page, database, 'customers', { name: 'Chukwuemeka Okonkwo-Adeyemi', address: '27 Harbour View Close, Port Harcourt', phone: '8098765432', phoneCode: '+234', email: 'chukwuemeka.okonkwo@example.test', createdAt: now });
    // Long names and naira figures in the millions, as a large farm has them.
    const item = { itemName: 'Floating Catfish Grower Feed 6mm', unit: 'Kg', createdAt: now };
    const itemId = await addRecord(page, database, 'items', { name: item.itemName, weight: 15, unit: 'Kg', createdAt: now });
    await addRecord(page, database, 'purchases', {
      ...item, invoiceNumber: 'INV-2026-0104', itemId, vendorId: 2, vendorName: 'Delta Hatchery and Feed Mills Cooperative', weight: 15, currency: 'NGN',
      cost: 187_500.75, quantity: 1_250, sumCost: 187_500.75 * 1_250, sumWeight: 18_750,
    });
    await addRecord(page, database, 'feed', { ...item, itemId, quantityUsed: 1_137.25, pondId: 1, pondName: 'North' });
    const productId = await addRecord(page, database, 'products', { name: 'Catfish Juveniles Clarias', quantity: 250_000, pondId: 1, pondName: 'North', createdAt: now });
    for (const [fishCount, totalWeight, note] of [[25, 3_125.5, 'Morning catch at the north inlet, the fish lively and feeding well'], [40, 5_012.25, '']] as const) {
      await addRecord(page, database, 'samplings', { productId, productName: 'Catfish Juveniles Clarias', fishCount, totalWeight, unit: 'g', note, createdAt: now - fishCount * DAY });
    }
    await addRecord(page, database, 'sales', {
      salesId: 'SALE-2026-00417', customerId: 2, customerName: 'Chukwuemeka Okonkwo-Adeyemi', pondId: 1, pondName: 'North', productId,
      productName: 'Catfish Juveniles Clarias', quantitySold: 12_500, salesPrice: 4_750.5, currency: 'NGN', createdAt: now - 50 * DAY, dueDate: now - 36 * DAY,
    });
    // Part paid, so the customers' balance and the account's ageing have figures in the millions.
    await addRecord(page, database, 'payments', { kind: 'received', salesId: 'SALE-2026-00417', amount: 12_345_678.9, currency: 'NGN', method: 'Bank transfer', reference: 'TRF-88412093', note: '', createdAt: now });
    await addRecord(page, database, 'expenses', {
      category: 'Power and fuel', amount: 1_875_000.5, currency: 'NGN', vendorId: 2, vendorName: 'Delta Hatchery and Feed Mills Cooperative', pondId: 1, pondName: 'North',
      reference: 'DIESEL-2026-118', note: 'Diesel for the aerators over the dry-season fortnight', createdAt: now,
    });
    await addRecord(page, database, 'waterReadings', { pondId: 1, pondName: 'North', temperature: 29.5, oxygen: 2.4, ph: 7.1, ammonia: 0.35, nitrite: 0.12, transparency: 32, salinity: 0.5, note: 'Dawn reading', createdAt: now - 3_600_000 });
    // A change made through the screens, so the journal has lines.
    await open('/register/ponds', 'Register Ponds', { width: 1280, height: 800 });
    await page.getByRole('button', { name: 'New Pond' }).click();
    await page.getByLabel('Pond Name').fill('East Nursery Pond by the Hatchery Gate');
    await page.getByLabel('Length').fill('12');
    await page.getByLabel('Width').fill('8');
    await page.getByRole('dialog').getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText('Pond created').first().waitFor();
  });

  test.each(SCREENS.flatMap(([path, title, tab]) => [800, 1280].map((width): [string, string, string, number] => [path, title, tab, width])))(
    '%s %s %s at %d px: every heading, figure, total and row action in view and whole, the page never sideways',
    async (path, title, tab, width) => {
      const size = width === 800 ? { width: 800, height: 600 } : { width: 1280, height: 800 };
      await open(path, title, size);
      if (tab) await page.getByRole('tab', { name: tab, exact: true }).click();
      await page.locator('main tbody td:not([hidden])').first().waitFor();
      try {
        // The tables settle on their columns within a few frames.
        await expect.poll(() => page.evaluate(tableProblems), { timeout: 5000 }).toEqual([]);
      } finally {
        if (SHOTS.has(tab || path)) {
          await page.screenshot({ path: join(screenshots, `fit${(tab ? `-report-${tab}` : path).replaceAll(/[/ ]/g, '-')}-${size.width}x${size.height}.png`) });
        }
      }
    },
  );

  // A dialog's table is measured against the dialog, with the screen behind it.
  const DIALOGS: [name: string, path: string, title: string, openDialog: () => Promise<void>][] = [
    [
      'the customer account',
      '/register/customers',
      'Register Customer',
      () => page.getByRole('row').filter({ hasText: 'Chukwuemeka Okonkwo-Adeyemi' }).getByRole('button', { name: 'Account', exact: true }).click(),
    ],
    [
      'the pond water readings',
      '/register/ponds',
      'Register Ponds',
      () => page.getByRole('row').filter({ hasText: 'North' }).getByRole('button', { name: 'Water', exact: true }).click(),
    ],
    [
      'the growth samplings',
      '/register/products',
      'Register Product',
      () => page.getByRole('row').filter({ hasText: 'Catfish Juveniles Clarias' }).getByRole('button', { name: 'Sample', exact: true }).click(),
    ],
    [
      'the import preview',
      '/register/vendors',
      'Register Vendors',
      async () => {
        await page.getByRole('button', { name: 'Import', exact: true }).click();
        const csv = [
          'Name,Phone,Email,Address',
          'Delta Hatchery and Feed Mills Cooperative,+234 801 234 5678,orders@delta-hatchery.example,"14 Marina Road, Victoria Island, Lagos"',
          'Aqua Supplies Ltd,,sales@aqua-supplies.example,Plot 7 Trans-Amadi Industrial Layout',
        ].join('\r\n');
        await page.getByLabel('File').setInputFiles({ name: 'vendors.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
      },
    ],
  ];

  test.each(DIALOGS.flatMap(([name, path, title, openDialog]) => [800, 1280].map((width) => [name, width, path, title, openDialog] as const)))(
    '%s dialog at %d px: every heading, figure and row action in view and whole',
    async (name, width, path, title, openDialog) => {
      const size = width === 800 ? { width: 800, height: 600 } : { width: 1280, height: 800 };
      await open(path, title, size);
      await openDialog();
      await page.locator('[role="dialog"] tbody td').first().waitFor();
      try {
        await expect.poll(() => page.evaluate(tableProblems), { timeout: 5000 }).toEqual([]);
      } finally {
        await page.screenshot({ path: join(screenshots, `fit-dialog-${name.replaceAll(' ', '-')}-${size.width}x${size.height}.png`) });
        await page.keyboard.press('Escape');
      }
    },
  );

  test('a folded column stays in reach: the Columns choice names it and brings it back', async () => {
    await open('/purchase', 'Purchase', { width: 800, height: 600 });
    const table = page.getByRole('table', { name: 'Purchase invoices' });
    await table.locator('th').first().waitFor();
    // A folded column's cells stay in the rows, hidden.
    const headings = () => table.locator('th:not([hidden])').allTextContents();
    await expect.poll(headings).not.toContain('Vendor');
    await page.getByRole('button', { name: /^Columns/ }).click();
    const vendor = page.getByRole('menuitemcheckbox', { name: 'Vendor' });
    expect(await vendor.getAttribute('aria-checked')).toBe('false');
    await vendor.click();
    await page.keyboard.press('Escape');
    await expect.poll(headings).toContain('Vendor');
    expect(await table.getByRole('cell', { name: 'Aqua Supplies Ltd', exact: true }).count()).toBeGreaterThan(0);
  });
});

describe('invoice groups', () => {
  test.each([
    ['/purchase', 'Purchase'],
    ['/sales', 'Sales'],
  ])('on %s a hovered header row or line keeps a darker shade of its group tint', async (path, title) => {
    await open(path, title, { width: 1280, height: 800 });
    const group = await page.locator('tr[data-group]').first().getAttribute('data-group');
    const rows = [page.locator(`tr[data-group="${group}"]`), page.locator(`tr[data-group-line="${group}"]`).first()];
    const colours = [];
    for (const row of rows) {
      await page.mouse.move(5, 5);
      await page.waitForTimeout(300); // the colour transition
      const tint = await row.evaluate((e) => getComputedStyle(e).backgroundColor);
      await row.hover();
      await page.waitForTimeout(300);
      colours.push({ tint, hovered: await row.evaluate((e) => getComputedStyle(e).backgroundColor) });
    }
    const [header, line] = colours;
    expect(header.tint).toBe(line.tint);
    expect(header.hovered).not.toBe(header.tint);
    expect(header.hovered).not.toBe('rgba(0, 0, 0, 0)');
    // One shade for the whole group under the pointer, header and lines alike.
    expect(line.hovered).toBe(header.hovered);
  });
});
