// The round trip of the cloud copy in Chromium against the served bundle, a real authd gateway and
// a real PostgreSQL: a generated business of two branches is copied, the data folder is lost, and
// on a fresh one the owner brings both branches back from the Cloud copy card, every store and
// record equal, ids included.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { generateBranch } from '../../bench/generator';
import { STORE_NAMES } from '../../ui/data/stores';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { createOwner, putRecords, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser | null = null;
let ownerId: string;
const email = uniqueEmail('restore');
const password = 'pond-secret-1';
const company = 'Round Trip Fisheries';
const shots = process.env.PONDWISE_SCREENSHOTS;

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  ownerId = await createOwner(authd, email, password, {
    representative_name: 'Ada Reed',
    company_name: company,
    contact_phone: '',
    country: 'Kenya',
    role: 'President',
    annual_gross_revenue: '$0 - $50,000',
  });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

/** A fresh data folder with the owner signed in on the dashboard. */
async function signedInOnFreshFolder(): Promise<Page> {
  await browser?.close();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  const page = browser.page;
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await page.getByRole('heading', { name: company }).first().waitFor();
  return page;
}

interface RegistryEntry {
  id: number;
  name: string;
  uid: string;
}

const registryName = () => `FishPondRegistry_${ownerId}`;
const storeName = (branchId: number) => `FishPondDB_${ownerId}_${branchId}`;

async function branchContents(page: Page, branchId: number): Promise<Record<string, unknown[]>> {
  const byStore: Record<string, unknown[]> = {};
  for (const store of STORE_NAMES) byStore[store] = await readStore(page, storeName(branchId), store);
  return byStore;
}

async function openBackupTab(page: Page): Promise<void> {
  await page.goto(`${served.url}/settings`);
  await page.getByRole('heading', { name: 'Settings', exact: true }).waitFor();
  await page.getByRole('tab', { name: 'Local Backup', exact: true }).click();
}

describe('bringing the business back from the cloud copy', () => {
  test('copies two generated branches, and on a fresh data folder restores both, equal with their ids', async () => {
    let page = await signedInOnFreshFolder();

    // A second branch, made the way the owner makes one.
    await page.goto(`${served.url}/settings`);
    await page.getByRole('tab', { name: 'Branches', exact: true }).click();
    await page.getByRole('button', { name: 'Create New Branch' }).first().click();
    const dialog = page.getByRole('dialog');
    await dialog.getByLabel('Branch Company Name *').fill('Hatchery Site');
    await dialog.getByRole('button', { name: 'Create New Branch' }).click();
    // Opening it makes its store.
    await page.getByRole('button', { name: 'Switch to Hatchery Site' }).click();
    await page.getByRole('button', { name: /^Hatchery Site, switch branch/ }).waitFor();

    const branches = (await readStore(page, registryName(), 'branches')) as RegistryEntry[];
    expect(branches.map((b) => b.name)).toEqual([company, 'Hatchery Site']);
    const generated = [generateBranch('typical', 7), generateBranch('typical', 8)];
    for (const [i, branch] of branches.entries()) {
      for (const store of STORE_NAMES) {
        const records = (generated[i] as unknown as Record<string, object[] | undefined>)[store] ?? [];
        if (records.length) await putRecords(page, storeName(branch.id), store, records);
      }
    }
    const before = [await branchContents(page, branches[0]!.id), await branchContents(page, branches[1]!.id)];
    expect(before[1]!.feed!.length).toBeGreaterThan(1000);

    await openBackupTab(page);
    await page.getByRole('checkbox', { name: 'Cloud copy' }).click();
    await page.getByTestId('cloud-copy-status').getByText('Cloud copy: up to date').waitFor({ timeout: 120_000 });

    // The data folder is lost: a new one, the same owner.
    page = await signedInOnFreshFolder();
    await openBackupTab(page);
    await page.getByRole('button', { name: 'Show branches in the copy' }).click();
    const listed = page.getByRole('list', { name: 'Branches in the copy' });
    await listed.waitFor();
    expect(await listed.getByRole('listitem').count()).toBe(2);
    if (shots) await page.screenshot({ path: `${shots}/cloud-restore-list-1280.png`, fullPage: true });

    for (const name of [company, 'Hatchery Site']) {
      await page.getByRole('button', { name: `Restore ${name} here` }).click();
      await page.getByText(`"${name}" is back on this computer.`).waitFor({ timeout: 120_000 });
      if (name !== company) break;
      await page.getByRole('button', { name: 'Restore another' }).click();
      await listed.waitFor();
    }
    if (shots) {
      await page.setViewportSize({ width: 800, height: 600 });
      await page.screenshot({ path: `${shots}/cloud-restore-done-800.png`, fullPage: true });
    }

    const here = (await readStore(page, registryName(), 'branches')) as (RegistryEntry & { restoring?: boolean })[];
    for (const [i, original] of branches.entries()) {
      const restored = here.find((b) => b.uid === original.uid);
      expect(restored, original.name).toMatchObject({ name: original.name });
      expect(restored!.restoring).toBeUndefined();
      expect(await branchContents(page, restored!.id)).toEqual(before[i]);
    }

    // The restored branch opens with its own data.
    await page.getByRole('button', { name: 'Open Hatchery Site' }).click();
    await page.getByRole('button', { name: /^Hatchery Site, switch branch/ }).waitFor({ timeout: 30_000 });
  }, 400_000);
});
