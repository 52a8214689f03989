// The whole business in one view, and a branch kept on another machine opened read-only, as an
// owner takes them in Chromium against the served bundle and a real authd. The copy is a branch
// marked as one in the registry here, as the cloud copy marks the branches it brings.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let ownerId: string;
let downloads: string;
const email = uniqueEmail('all-branches');
const password = 'pond-secret-1';
const shots = process.env.PONDWISE_SHOTS_DIR;
const COPIED_AT = new Date(2026, 0, 5, 9, 30, 0).getTime();

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const figure = (label: string) => page.getByText(label, { exact: true }).locator('xpath=following-sibling::p').textContent();
const switcher = () => page.getByRole('button', { name: /, switch branch$/ });

/** One branch's business: an item, a pond and a purchase line of `cost` × `quantity` USD, dated a minute ago. */
async function seed(branch: number, names: { item: string; pond: string }, cost: number, quantity: number): Promise<void> {
  const database = `FishPondDB_${ownerId}_${branch}`;
  const at = Date.now() - 60_000;
  await addRecord(page, database, 'items', { name: names.item, weight: 25, unit: 'Kg', createdAt: at });
  await addRecord(page, database, 'ponds', { name: names.pond, length: 10, width: 10, unit: 'Feet', createdAt: at });
  await addRecord(page, database, 'purchases', {
    invoiceNumber: `INV-${branch}`, itemId: 1, itemName: names.item, vendorName: 'Agro', unit: 'Kg', weight: 25, currency: 'USD',
    cost, quantity, sumCost: cost * quantity, sumWeight: 25 * quantity, createdAt: at,
  });
  await addRecord(page, database, 'expenses', { category: 'Labour', amount: cost, currency: 'USD', pondId: 1, pondName: names.pond, reference: '', note: '', createdAt: at });
}

/** Opens a branch the way a reload into it would, so the app makes its store. */
async function openBranch(id: number): Promise<void> {
  await page.evaluate(([owner, id]) => localStorage.setItem(`fp.currentBranchId.${owner}`, String(id)), [ownerId, id] as const);
  await page.goto(`${served.url}/`);
  await heading('Dashboard').waitFor();
  // The page shows before its database is made; leaving too soon would abort the making.
  const database = `FishPondDB_${ownerId}_${id}`;
  // An open waits for a making under way, so its stores are seen once it is done.
  await page.waitForFunction(
    (name) =>
      new Promise<boolean>((resolve) => {
        const open = indexedDB.open(name);
        open.onupgradeneeded = () => open.transaction!.abort();
        open.onsuccess = () => {
          resolve(open.result.objectStoreNames.contains('items'));
          open.result.close();
        };
        open.onerror = (event) => {
          event.preventDefault();
          resolve(false);
        };
      }),
    database,
    { polling: 100 },
  );
}

async function choose(entry: RegExp | string): Promise<void> {
  await switcher().click();
  await Promise.all([page.waitForEvent('load'), page.getByRole('option', { name: entry }).click()]);
}

/** Wide and at 800x600, when screenshots are asked for. */
async function shoot(name: string): Promise<void> {
  if (!shots) return;
  await page.screenshot({ path: join(shots, `${name}-1280.png`) });
  await page.setViewportSize({ width: 800, height: 600 });
  await page.screenshot({ path: join(shots, `${name}-800.png`) });
  await page.setViewportSize({ width: 1280, height: 800 });
}

async function table(): Promise<{ head: string[]; rows: string[][]; footer: string[] }> {
  return page.evaluate(() => {
    const texts = (row: Element, cell: string) => [...row.querySelectorAll(cell)].map((c) => (c as HTMLElement).innerText.trim());
    const rows = [...document.querySelectorAll('tbody tr')].filter((row) => row.querySelector('td')).map((row) => texts(row, 'td'));
    return { head: texts(document.querySelector('thead tr')!, 'th'), rows, footer: texts(document.querySelector('tfoot tr')!, 'td') };
  });
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  downloads = await mkdtemp(join(tmpdir(), 'pondwise-all-branches-'));
  ownerId = await createOwner(authd, email, password, { company_name: 'East Gate' });
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await heading('Dashboard').waitFor();
  const registry = `FishPondRegistry_${ownerId}`;
  const branch = { address: '', phone: '', email: '', isPrimary: false };
  await addRecord(page, registry, 'branches', { ...branch, name: 'South Ponds', createdAt: Date.now(), uid: crypto.randomUUID() });
  await addRecord(page, registry, 'branches', {
    ...branch, name: 'Hatchery', createdAt: Date.now() + 1, uid: crypto.randomUUID(), copy: { machineName: 'Hatchery-PC', refreshedAt: COPIED_AT },
  });
  for (const id of [2, 3]) await openBranch(id);
  await seed(1, { item: 'Grower Pellets', pond: 'North' }, 40, 10);
  await seed(2, { item: 'Starter Feed', pond: 'South' }, 60, 2);
  await seed(3, { item: 'Fry Mash', pond: 'Nursery' }, 5, 10);
  await openBranch(1);
}, 240_000);

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
  if (downloads) await rm(downloads, { recursive: true, force: true });
});

describe('All branches', () => {
  test('the dashboard adds up every branch, copies included, and the header says so', async () => {
    expect(await figure('Total Purchase Cost')).toBe('400');
    await choose('All branches');
    await heading('All branches').waitFor();
    await page.getByText('All branches · East Gate, South Ponds, Hatchery · read-only').waitFor();
    // 400 + 120 + 50; each branch's item 1 and pond 1 stay three items and three ponds.
    await expect.poll(() => figure('Total Purchase Cost')).toBe('570');
    expect([await figure('Items'), await figure('Ponds'), await figure('Remaining Weight (KG)')]).toEqual(['3', '3', '550']);
    await shoot('all-branches-dashboard');
  });

  test('a report gets a Branch column and filter, and its PDF names the branches', async () => {
    await page.getByRole('link', { name: 'Report', exact: true }).click();
    await page.getByRole('tab', { name: 'Purchase', exact: true }).click();
    await page.getByRole('cell', { name: 'Fry Mash' }).waitFor();
    const all = await table();
    expect(all.head.slice(0, 3)).toEqual(['Branch', 'Date', 'Invoice']);
    expect(all.rows.map((row) => [row[0], row[3]]).sort()).toEqual([['East Gate', 'Grower Pellets'], ['Hatchery', 'Fry Mash'], ['South Ponds', 'Starter Feed']]);
    expect(all.footer.at(-2)).toBe('$570');
    if (shots) await page.screenshot({ path: join(shots, 'all-branches-report-1280.png') });

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download PDF' }).click()]);
    const path = join(downloads, download.suggestedFilename());
    await download.saveAs(path);
    if (shots) await download.saveAs(join(shots, `all-branches-${download.suggestedFilename()}`));
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Branches: East Gate, South Ponds, Hatchery');
    expect(text).toMatch(/Branch\s+Date\s+Invoice/);

    await page.getByRole('combobox', { name: 'Branch' }).click();
    await page.getByRole('option', { name: 'South Ponds', exact: true }).click();
    await expect.poll(async () => (await table()).rows.map((row) => row[0])).toEqual(['South Ponds']);
    expect((await table()).footer.at(-2)).toBe('$120');
  });

  test('nothing can be written: the add and delete buttons are disabled and say why', async () => {
    await page.getByRole('link', { name: 'Purchase', exact: true }).click();
    const add = page.getByRole('button', { name: 'New Invoice' });
    await add.waitFor();
    expect(await add.isDisabled()).toBe(true);
    expect(await add.locator('xpath=..').getAttribute('title')).toBe('All branches is a read-only view: open one branch to make changes.');
    const deletes = page.getByRole('button', { name: 'Delete' });
    await deletes.first().waitFor();
    expect(await deletes.evaluateAll((buttons) => buttons.map((b) => (b as HTMLButtonElement).disabled))).toEqual([true, true, true]);
  });

  test('the expenses of every branch are listed with their branch, and none can be added', async () => {
    await page.getByRole('link', { name: 'Expenses', exact: true }).click();
    await page.getByRole('cell', { name: 'Pond: Nursery' }).waitFor();
    const { head, rows } = await page.evaluate(() => {
      const texts = (row: Element, cell: string) => [...row.querySelectorAll(cell)].map((c) => (c as HTMLElement).innerText.trim());
      const table = document.querySelector('table[aria-label="Expenses"]')!;
      return { head: texts(table.querySelector('thead tr')!, 'th'), rows: [...table.querySelectorAll('tbody tr[aria-rowindex]')].map((r) => texts(r, 'td')) };
    });
    expect(head.slice(0, 4)).toEqual(['Branch', 'Date', 'Category', 'For']);
    expect(rows.map((r) => [r[0], r[3]]).sort()).toEqual([['East Gate', 'Pond: North'], ['Hatchery', 'Pond: Nursery'], ['South Ponds', 'Pond: South']]);
    expect(await page.getByTestId('expense-totals').innerText()).toBe('Total:\n$105');
    expect(await page.getByRole('button', { name: 'New Expense' }).isDisabled()).toBe(true);
    expect(await page.getByRole('button', { name: 'Import' }).isDisabled()).toBe(true);
  });
});

describe('a branch kept on another machine', () => {
  test('is listed with its machine, opens read-only with its banner, and Delete is disabled', async () => {
    await switcher().click();
    expect(await page.getByRole('option', { name: /Hatchery/ }).textContent()).toBe('HatcheryKept on Hatchery-PC');
    await page.keyboard.press('Escape');
    await choose(/Hatchery/);
    await page.getByText('Kept on Hatchery-PC · read-only copy, last brought up to date: Jan 5, 2026, 9:30:00 AM').waitFor();
    await page.goto(`${served.url}/register/items`);
    await page.getByRole('cell', { name: 'Fry Mash' }).waitFor();
    const remove = page.getByRole('button', { name: 'Delete' });
    expect(await remove.isDisabled()).toBe(true);
    expect(await remove.locator('xpath=..').getAttribute('title')).toBe('Kept on Hatchery-PC: this copy is read-only, changes are made on Hatchery-PC.');
    expect(await page.getByRole('button', { name: 'New Item' }).isDisabled()).toBe(true);
    await shoot('copy-items');
  });

  test('back on a branch of this machine everything writes again', async () => {
    await choose(/East Gate/);
    await page.goto(`${served.url}/register/items`);
    await page.getByRole('cell', { name: 'Grower Pellets' }).waitFor();
    expect(await page.getByRole('button', { name: 'Delete' }).isDisabled()).toBe(false);
    expect(await page.getByRole('status', { name: 'Read-only' }).count()).toBe(0);
  });
});
