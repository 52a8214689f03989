// The "Local Backup" tab in Chromium against the served bundle and a real authd: a backup is
// downloaded, the data changes, a wrong file is refused, and the downloaded archive is restored
// through the confirmation, after which the page reloads on the data as it was.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, countLoads, createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let ownerId: string;
let scratch: string;
const email = uniqueEmail('backup');
const password = 'pond-secret-1';
/** Set PONDWISE_SCREENSHOTS to a folder to keep pictures of the tab at two window sizes. */
const shots = process.env.PONDWISE_SCREENSHOTS;

const button = (name: string) => page.getByRole('button', { name, exact: true });

/** Waits for a live notification with exactly `text` and returns its kind and whole text. */
async function toast(text: string): Promise<{ type: string | null; text: string }> {
  const found = page.locator('[data-sonner-toast]:not([data-removed="true"])').filter({ has: page.getByText(text, { exact: true }) });
  await found.first().waitFor({ timeout: 30_000 });
  return { type: await found.first().getAttribute('data-type'), text: (await found.first().innerText()).replace(/\s+/g, ' ').trim() };
}

async function openBackupTab() {
  await page.goto(`${served.url}/settings`);
  await page.getByRole('tab', { name: 'Local Backup', exact: true }).click();
  await button('Backup Files').waitFor();
}

async function snap(name: string) {
  if (!shots) return;
  for (const [width, height] of [
    [800, 600],
    [1280, 800],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: join(shots, `${name}-${width}x${height}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

beforeAll(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'pondwise-backup-e2e-'));
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  ownerId = await createOwner(authd, email, password, { company_name: 'Backup Ponds', representative_name: 'Ada' });
  await page.goto(`${served.url}/settings`);
  await signInAsOwner(page, email, password);
  await page.getByRole('heading', { name: 'Settings', exact: true }).waitFor({ timeout: 60_000 });
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

test('a downloaded backup restores the data as it was, after a refusal and a cancel', async () => {
  const database = `FishPondDB_${ownerId}_1`;
  await addRecord(page, database, 'items', { name: 'Starter feed', weight: 25, unit: 'Kg', createdAt: 1_700_000_000_000 });
  await addRecord(page, database, 'feed', { quantityUsed: 4, pondId: 1, pondName: 'North', createdAt: 1_700_000_100_000, purchaseId: 1 });
  await addRecord(page, `FishPondRegistry_${ownerId}`, 'branches', {
    name: 'River Bend',
    address: '',
    phone: '',
    email: '',
    isPrimary: false,
    createdAt: Date.now(),
  });
  const before = { items: await readStore(page, database, 'items'), feed: await readStore(page, database, 'feed') };

  await openBackupTab();
  // Chosen after the page loaded, so the screen stays English while the backup carries French.
  await page.evaluate(() => localStorage.setItem('fp.language', 'fr'));
  expect((await page.getByText(/^Last backup:/).innerText()).trim()).toBe('Last backup: Never');
  await snap('backup-tab');

  const [download] = await Promise.all([page.waitForEvent('download'), button('Backup Files').click()]);
  const name = download.suggestedFilename();
  const today = new Date();
  const two = (n: number) => String(n).padStart(2, '0');
  expect(name).toBe(`Pondwise Backup - ${two(today.getMonth() + 1)}-${two(today.getDate())}-${today.getFullYear()}.zip`);
  const archive = join(scratch, name);
  await download.saveAs(archive);
  // Two branches (the second one's store is created empty), the Setting record, two records, no staff.
  const saved = await toast(`Backup saved: ${name}`);
  expect(saved).toEqual({ type: 'success', text: `Backup saved: ${name} 3 records from 2 accounts.` });
  await expect.poll(() => page.getByText(/^Last backup:/).innerText()).toMatch(/^Last backup: \w{3} \d{1,2}, \d{4} at \d{1,2}:\d{2} [AP]M$/);
  expect(Number(await page.evaluate(() => localStorage.getItem('pondwise.lastLocalBackupAt')))).toBeGreaterThan(Date.now() - 60_000);

  // The data moves on after the backup.
  await addRecord(page, database, 'items', { name: 'Late feed', weight: 10, unit: 'Kg', createdAt: 1_700_000_200_000 });
  await page.evaluate(() => localStorage.setItem('fp.language', 'de'));

  // A file that is not a .zip is refused and nothing changes.
  const notes = join(scratch, 'notes.txt');
  await writeFile(notes, 'not a backup');
  await page.getByTestId('backup-file').setInputFiles(notes);
  expect(await toast('That is not an Pondwise backup. Please select a .zip backup file.')).toMatchObject({ type: 'error' });

  // The archive asks first; Cancel changes nothing.
  await page.getByTestId('backup-file').setInputFiles(archive);
  const confirm = page.getByRole('alertdialog', { name: 'Overwrite data on this device?' });
  await confirm.waitFor();
  expect((await confirm.innerText()).replace(/\s+/g, ' ')).toMatch(
    /This backup was created on \w{3} \d{1,2}, \d{4}, \d{1,2}:\d{2}:\d{2} [AP]M and contains 3 records across 2 accounts\. Everything currently stored on this device will be replaced\./,
  );
  await snap('backup-confirm');
  await confirm.getByRole('button', { name: 'Cancel' }).click();
  await confirm.waitFor({ state: 'hidden' });
  expect(await readStore(page, database, 'items')).toHaveLength(2);

  // The same file again (the chooser was reset), and this time restored.
  await page.getByTestId('backup-file').setInputFiles(archive);
  await confirm.waitFor();
  const loads = countLoads(page);
  await confirm.getByRole('button', { name: 'Restore now' }).click();
  expect(await toast('Restore complete. Reloading…')).toMatchObject({ type: 'success' });
  await expect.poll(() => loads.count, { timeout: 15_000 }).toBeGreaterThan(0);
  // The page comes back in the language the archive carries.
  await page.getByRole('heading', { name: 'Paramètres', exact: true }).waitFor();

  expect({ items: await readStore(page, database, 'items'), feed: await readStore(page, database, 'feed') }).toEqual(before);
  expect(await readStore(page, `FishPondRegistry_${ownerId}`, 'branches')).toHaveLength(2);
  expect(await page.evaluate(() => [localStorage.getItem('fp.language'), localStorage.getItem('fp.activeUserId')])).toEqual(['fr', ownerId]);
}, 180_000);
