// Two computers of one owner, each a Chromium with its own profile (its own IndexedDB), against
// the served bundle, a real authd gateway and a real PostgreSQL. Hatchery-PC keeps a branch and
// records a purchase, a feed allocation and a sale; Office-PC lists that branch as kept on
// Hatchery-PC, shows those records within 30 s, cannot write them, and adds them into All
// branches. Then Office-PC keeps the branch while Hatchery-PC is offline with two unsent changes:
// Office-PC writes, Hatchery-PC comes back, saves its two changes to a file in Downloads and shows
// the branch read-only.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, createOwner, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let hatchery: LaunchedBrowser;
let office: LaunchedBrowser;
let ownerId: string;
let scratch: string;
const email = uniqueEmail('machines');
const password = 'pond-secret-1';
const company = 'Twin Lakes';
const shots = process.env.PONDWISE_SHOTS_DIR;

const heading = (page: Page, name: string) => page.getByRole('heading', { name, exact: true });
const dialog = (page: Page) => page.getByRole('dialog');
const toast = (page: Page, text: string) => page.locator('[data-sonner-toast]', { hasText: text }).first();
const figure = (page: Page, label: string) => page.getByText(label, { exact: true }).locator('xpath=following-sibling::p').textContent();
const banner = (page: Page) => page.getByRole('status', { name: 'Read-only' });

async function pick(page: Page, combobox: Locator, option: string) {
  await combobox.click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

/** A sale of `quantity` Tilapia from North Pond to Ada Foods at 12 each, on the Sales screen. */
async function recordSale(page: Page, id: string, quantity: number) {
  await page.getByRole('button', { name: 'New Sale' }).click();
  await dialog(page).getByLabel('Sales ID').fill(id);
  await pick(page, dialog(page).getByLabel('Customer'), 'Ada Foods');
  await pick(page, dialog(page).getByRole('combobox', { name: 'Pond' }), 'North Pond');
  await pick(page, dialog(page).getByRole('combobox', { name: 'Product' }), 'Tilapia');
  await dialog(page).getByLabel('Quantity').fill(String(quantity));
  await dialog(page).getByLabel('Unit Price').fill('12');
  await dialog(page).getByRole('button', { name: 'Submit Sale' }).click();
  await toast(page, `${id} recorded`).waitFor();
}

/** Names the computer and turns the cloud copy on, waiting until its branch is copied. */
async function joinCopy(page: Page, name: string) {
  await page.goto(`${served.url}/settings`);
  await page.getByRole('tab', { name: 'Local Backup', exact: true }).click();
  await page.getByLabel('Name of this computer').fill(name);
  await page.getByRole('button', { name: 'Save name' }).click();
  await toast(page, 'The computer was renamed').waitFor();
  await page.getByRole('checkbox', { name: 'Cloud copy' }).click();
  await page.getByTestId('cloud-copy-status').getByText('Cloud copy: up to date').waitFor({ timeout: 60_000 });
}

async function signIn(page: Page) {
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await heading(page, 'Dashboard').waitFor();
}

async function openSwitcherEntry(page: Page, entry: RegExp | string) {
  await page.getByRole('button', { name: /, switch branch$/ }).click();
  await Promise.all([page.waitForEvent('load'), page.getByRole('option', { name: entry }).click()]);
}

async function shoot(page: Page, name: string) {
  if (!shots) return;
  await page.screenshot({ path: join(shots, `${name}-1280.png`) });
  await page.setViewportSize({ width: 800, height: 600 });
  await page.screenshot({ path: join(shots, `${name}-800.png`) });
  await page.setViewportSize({ width: 1280, height: 800 });
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  scratch = await mkdtemp(join(tmpdir(), 'pondwise-machines-'));
  ownerId = await createOwner(authd, email, password, { company_name: company });
  hatchery = await launchChromium({ userDataDir: join(scratch, 'hatchery') });
  office = await launchChromium({ userDataDir: join(scratch, 'office') });

  const a = hatchery.page;
  await signIn(a);
  // The registers the hatchery buys, allocates and sells from; the first full copy carries them.
  const database = `FishPondDB_${ownerId}_1`;
  const now = Date.now() - 60_000;
  await addRecord(a, database, 'items', { name: 'Grower Feed', weight: 25, unit: 'Kg', createdAt: now });
  await addRecord(a, database, 'vendors', { name: 'Aqua Supply', address: 'x', phoneCode: '+234', phone: '1', email: 'a@b.c', createdAt: now });
  await addRecord(a, database, 'ponds', { name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: now });
  await addRecord(a, database, 'customers', { name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: now });
  await addRecord(a, database, 'products', { name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: now });
  await joinCopy(a, 'Hatchery-PC');

  const b = office.page;
  await signIn(b);
  await addRecord(b, `FishPondDB_${ownerId}_1`, 'purchases', {
    invoiceNumber: 'OFF-1', itemId: 1, itemName: 'Office Pellets', vendorName: 'Agro', unit: 'Kg', weight: 10, currency: 'USD', cost: 7, quantity: 3, sumCost: 21, sumWeight: 30, createdAt: now,
  });
  await joinCopy(b, 'Office-PC');
}, 240_000);

afterAll(async () => {
  await hatchery?.close();
  await office?.close();
  await served?.stop();
  await authd?.stop();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

describe('a branch kept on another computer', () => {
  test('Hatchery-PC records a purchase, a feed allocation and a sale', async () => {
    const a = hatchery.page;
    await a.goto(`${served.url}/purchase`);
    await a.getByRole('button', { name: 'New Invoice' }).click();
    await dialog(a).getByLabel('Invoice Number').fill('HAT-1');
    await pick(a, dialog(a).getByLabel('Vendor'), 'Aqua Supply');
    await pick(a, dialog(a).getByRole('combobox', { name: 'Item' }), 'Grower Feed');
    await dialog(a).getByLabel('Cost').fill('10');
    await dialog(a).getByLabel('Qty').fill('4');
    await dialog(a).getByRole('button', { name: 'Save Invoice' }).click();
    await toast(a, 'Invoice HAT-1 saved (1 item)').waitFor();

    await a.getByRole('link', { name: 'Feed Allocation' }).click();
    await a.getByRole('button', { name: 'Allocate Feed' }).click();
    await pick(a, dialog(a).getByLabel('Pick Product (from registered items)'), 'Grower Feed (Kg)');
    await dialog(a).getByLabel('Feed Used').fill('30');
    await pick(a, dialog(a).getByLabel('Assign to Pond'), 'North Pond');
    await dialog(a).getByRole('button', { name: 'Save', exact: true }).click();
    await toast(a, 'Feed Allocation saved').waitFor();

    await a.getByRole('link', { name: 'Sales', exact: true }).click();
    await recordSale(a, 'HAT-S1', 5);
    await a.getByTestId('cloud-copy-pill').getByText('Cloud copy: up to date').waitFor({ timeout: 30_000 });
  });

  test('Office-PC lists it as kept on Hatchery-PC and shows its records within 30 s, read-only', async () => {
    const b = office.page;
    await b.goto(`${served.url}/`);
    await heading(b, 'Dashboard').waitFor();
    await b.getByRole('button', { name: /, switch branch$/ }).click();
    const entry = b.getByRole('option', { name: /Kept on Hatchery-PC/ });
    await entry.waitFor({ timeout: 30_000 });
    await expect.poll(() => entry.isEnabled(), { timeout: 30_000 }).toBe(true);
    await b.keyboard.press('Escape');
    await openSwitcherEntry(b, /Kept on Hatchery-PC/);
    await banner(b).getByText(/^Kept on Hatchery-PC · read-only copy, last brought up to date: /).waitFor();

    await b.goto(`${served.url}/purchase`);
    await b.getByText('HAT-1').first().waitFor({ timeout: 30_000 });
    expect(await b.getByRole('button', { name: 'New Invoice' }).isDisabled()).toBe(true);
    await b.goto(`${served.url}/feed`);
    await b.getByRole('row').filter({ hasText: 'North Pond' }).first().waitFor({ timeout: 30_000 });
    await b.goto(`${served.url}/sales`);
    await b.getByText('HAT-S1').first().waitFor({ timeout: 30_000 });
    const del = b.getByRole('button', { name: 'Delete' }).first();
    expect(await del.isDisabled()).toBe(true);
    await shoot(b, 'copy-of-hatchery-sales');

    // While it is open, a new sale on Hatchery-PC arrives without a reload.
    const a = hatchery.page;
    await recordSale(a, 'HAT-S2', 1);
    await b.getByText('HAT-S2').first().waitFor({ timeout: 30_000 });
  });

  test('All branches on Office-PC adds up both branches, figure for figure', async () => {
    const b = office.page;
    const figures = async () => Promise.all(['Total Purchase Cost', 'Items', 'Ponds', 'Remaining Weight (KG)'].map((label) => figure(b, label)));
    await b.goto(`${served.url}/`);
    await heading(b, 'Dashboard').waitFor();
    await expect.poll(() => figure(b, 'Total Purchase Cost')).toBe('40');
    const copy = await figures();
    await openSwitcherEntry(b, new RegExp(`^${company} Primary$`));
    await expect.poll(() => figure(b, 'Total Purchase Cost')).toBe('21');
    const own = await figures();
    await openSwitcherEntry(b, 'All branches');
    await banner(b).getByText(/^All branches · /).waitFor();
    const sum = (i: number) => String(Number(copy[i]) + Number(own[i]));
    await expect.poll(figures).toEqual([sum(0), sum(1), sum(2), sum(3)]);
  });

  test('Office-PC keeps the branch while Hatchery-PC is offline; Hatchery-PC saves its two unsent changes and turns read-only', async () => {
    const a = hatchery.page;
    const b = office.page;
    await a.goto(`${served.url}/register/items`);
    await heading(a, 'Register Items').waitFor();
    await hatchery.context.setOffline(true);
    for (const name of ['Offline Feed 1', 'Offline Feed 2']) {
      await a.getByRole('button', { name: 'New Item', exact: true }).click();
      await dialog(a).getByLabel('Item Name').fill(name);
      await dialog(a).getByLabel('Weight').fill('5');
      await dialog(a).getByRole('button', { name: 'Save', exact: true }).click();
      await dialog(a).waitFor({ state: 'detached' });
    }
    await a.getByTestId('cloud-copy-pill').getByText('Cloud copy: paused (offline)').waitFor({ timeout: 30_000 });

    await openSwitcherEntry(b, /Kept on Hatchery-PC/);
    await banner(b).getByRole('button', { name: 'Keep this branch here' }).click();
    const question = b.getByRole('alertdialog');
    expect(await question.getByRole('heading').textContent()).toBe('Keep this branch here?');
    expect(await question.textContent()).toMatch(new RegExp(`${company} is kept on Hatchery-PC; its last change in the cloud copy: `));
    await shoot(b, 'keep-here-question');
    await question.getByRole('button', { name: 'Keep this branch here' }).click();
    await toast(b, `${company} is kept on this computer now`).waitFor({ timeout: 30_000 });
    await banner(b).waitFor({ state: 'detached' });
    await b.goto(`${served.url}/register/items`);
    await b.getByRole('button', { name: 'New Item', exact: true }).click();
    await dialog(b).getByLabel('Item Name').fill('Office Feed');
    await dialog(b).getByLabel('Weight').fill('7');
    await dialog(b).getByRole('button', { name: 'Save', exact: true }).click();
    await b.getByTestId('cloud-copy-pill').getByText('Cloud copy: up to date').waitFor({ timeout: 30_000 });

    const downloaded = a.waitForEvent('download', { timeout: 60_000 });
    await hatchery.context.setOffline(false);
    const download = await downloaded;
    expect(download.suggestedFilename()).toMatch(new RegExp(`^Pondwise unsent changes - ${company} - \\d\\d-\\d\\d-\\d{4} \\d{4}\\.zip$`));
    const file = join(scratch, download.suggestedFilename());
    await download.saveAs(file);
    await toast(a, `2 changes to ${company} had not reached the cloud copy when Office-PC took the branch over.`).waitFor();
    const items = JSON.parse(
      execFileSync('python3', ['-c', 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read("branches/branch-1.json").decode())', file], { encoding: 'utf8' }),
    ) as { tables: { items: { name: string }[] } };
    expect(items.tables.items.map((i) => i.name)).toEqual(expect.arrayContaining(['Offline Feed 1', 'Offline Feed 2']));

    await banner(a).getByText(/^Kept on Office-PC · read-only copy/).waitFor({ timeout: 30_000 });
    await a.getByText('Office Feed').waitFor({ timeout: 30_000 });
    expect(await a.getByText('Offline Feed 1').count()).toBe(0);
    expect(await a.getByRole('button', { name: 'New Item', exact: true }).isDisabled()).toBe(true);
    await shoot(a, 'former-home-read-only');
  });
});
