// The cloud copy through real faults: Chromium killed with SIGKILL during the first copy and while
// an answer is on its way, and the database stopped for a minute while the owner keeps working.
// Each time, once the program runs again, the copy must equal the branch record for record.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type pg from 'pg';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { as, connect } from '../../cloud/tests/support/database';
import { STORE_NAMES } from '../../ui/data/stores';
import { createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';
import { killChromium, launchChromium, type LaunchedBrowser } from './support/browser';
import { repoRoot, startServe, type ServedBundle } from './support/serve';

let authd: RunningAuthd;
let served: ServedBundle;
let sql: pg.Client;
let profile: string;
let browser: LaunchedBrowser | null = null;
let page: Page;
let ownerId: string;
let database: string;
const email = uniqueEmail('cloud-faults');
const password = 'pond-secret-1';

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  sql = await connect();
  profile = await mkdtemp(join(tmpdir(), 'pondwise-kept-profile-'));
  ownerId = await createOwner(authd, email, password, { company_name: 'Crash Creek Farms' });
  database = `FishPondDB_${ownerId}_1`;
  await openApp();
  await signInAsOwner(page, email, password);
  await page.getByRole('heading', { name: 'Dashboard', exact: true }).waitFor({ timeout: 60_000 });
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await sql?.end();
  await served?.stop();
  await authd?.stop();
  if (profile) await rm(profile, { recursive: true, force: true });
});

/** Starts Chromium on the kept profile: a second start is the same computer after a crash. */
async function openApp(path = '/'): Promise<void> {
  browser = await launchChromium({ userDataDir: profile });
  page = browser.page;
  await page.goto(`${served.url}${path}`);
}

async function crash(): Promise<void> {
  await killChromium(profile);
  browser = null;
}

const pill = () => page.getByTestId('cloud-copy-pill');

async function upToDate(timeout = 60_000): Promise<void> {
  try {
    await pill().getByText('Cloud copy: up to date').waitFor({ timeout });
  } catch (e) {
    const seen = await page.locator('body').innerText().catch(() => '(no page)');
    throw new Error(`The copy did not reach "up to date" at ${page.url()}; the page shows:\n${seen.slice(0, 1500)}`, { cause: e });
  }
}

/** The copy's live records of this owner, by store, as the database holds them. */
async function copied(): Promise<Map<string, Map<number, unknown>>> {
  const rows = await as(sql, { sub: ownerId }, async () =>
    (await sql.query<{ store: string; record_id: string; data: unknown }>('select store, record_id, data from pondwise.records where data is not null')).rows,
  );
  const byStore = new Map<string, Map<number, unknown>>();
  for (const row of rows) {
    if (!byStore.has(row.store)) byStore.set(row.store, new Map());
    byStore.get(row.store)!.set(Number(row.record_id), row.data);
  }
  return byStore;
}

async function copiedCount(): Promise<number> {
  return as(sql, { sub: ownerId }, async () => Number((await sql.query('select count(*) as n from pondwise.records where data is not null')).rows[0].n));
}

/** Every store of the branch, read in the page, equals the copy record for record (ids included). */
async function expectCopyEqualsBranch(): Promise<void> {
  const copy = await copied();
  for (const store of STORE_NAMES) {
    const local = (await readStore(page, database, store)) as { id: number }[];
    const remote = copy.get(store) ?? new Map<number, unknown>();
    expect([...remote.keys()].sort((a, b) => a - b), store).toEqual(local.map((r) => r.id));
    for (const record of local) expect(remote.get(record.id), `${store} ${record.id}`).toEqual(record);
  }
}

async function waitingInOutbox(): Promise<number> {
  return (await readStore(page, database, 'cloudOutbox')).length;
}

async function addItem(name: string): Promise<void> {
  await page.goto(`${served.url}/register/items`);
  await page.getByRole('heading', { name: 'Register Items', exact: true }).waitFor();
  await page.getByRole('button', { name: 'New Item', exact: true }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Item Name').fill(name);
  await dialog.getByLabel('Weight').fill('25');
  await dialog.getByRole('button', { name: 'Save', exact: true }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.getByRole('cell', { name, exact: true }).waitFor();
}

function cloudDb(action: 'resume' | 'stop'): void {
  execFileSync('scripts/cloud-db.sh', ['test', action], { cwd: repoRoot, stdio: 'pipe' });
}

describe('the cloud copy after faults', () => {
  test('a kill during the first copy: the next start finishes it, equal to the branch', async () => {
    const total = 20_000;
    await page.evaluate(
      ([name, total]) =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open(name as string);
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const db = open.result;
            const tx = db.transaction('items', 'readwrite');
            const items = tx.objectStore('items');
            for (let i = 1; i <= (total as number); i++) {
              items.add({ name: `Feed lot ${i}`, weight: 25, unit: 'Kg', createdAt: 1_700_000_000_000 + i });
            }
            tx.oncomplete = () => {
              db.close();
              resolve();
            };
            tx.onerror = () => reject(tx.error);
          };
        }),
      [database, total] as const,
    );

    await page.goto(`${served.url}/settings`);
    await page.getByRole('tab', { name: 'Local Backup', exact: true }).click();
    await page.getByRole('checkbox', { name: 'Cloud copy' }).click();
    let atKill = 0;
    for (const deadline = Date.now() + 60_000; Date.now() < deadline; ) {
      atKill = await copiedCount();
      if (atKill >= 1000) break;
      await new Promise((r) => setTimeout(r, 20));
    }
    await crash();
    const afterKill = await copiedCount();
    expect(atKill).toBeGreaterThanOrEqual(1000);
    expect(afterKill, 'the copy finished before the kill: the test proves nothing').toBeLessThan(total);

    await openApp();
    await upToDate(120_000);
    await expectCopyEqualsBranch();
  }, 240_000);

  test('a kill while an answer is on its way: the resend doubles nothing and loses nothing', async () => {
    await upToDate();
    // Hold the branch's row as its owner would, so the next push waits inside the database.
    let release!: () => void;
    const held = new Promise<void>((r) => (release = r));
    let locked!: () => void;
    const isLocked = new Promise<void>((r) => (locked = r));
    const holder = as(sql, { sub: ownerId }, async () => {
      await sql.query('select 1 from pondwise.branches where owner_id = $1 for update', [ownerId]);
      locked();
      await held;
    });
    await isLocked;
    const watcher = await connect();
    try {
      await addItem('Written before the crash');
      // The push is in the database, waiting for the row: the kill takes its answer away.
      await expect
        .poll(async () => (await watcher.query("select count(*) as n from pg_stat_activity where wait_event_type = 'Lock' and query like '%pondwise_push%' and pid <> pg_backend_pid()")).rows[0].n, {
          timeout: 30_000,
        })
        .toBe('1');
      await crash();
      release();
      await holder;
      await expect
        .poll(async () => (await watcher.query("select count(*) as n from pg_stat_activity where query like '%pondwise_push%' and state = 'active' and pid <> pg_backend_pid()")).rows[0].n, {
          timeout: 10_000,
        })
        .toBe('0');
    } finally {
      release();
      await watcher.end();
    }
    const names = async () => [...((await copied()).get('items')?.values() ?? [])].map((r) => (r as { name: string }).name);
    expect(await names()).toContain('Written before the crash');

    await openApp('/register/items');
    await upToDate();
    expect(await waitingInOutbox()).toBe(0);
    await expectCopyEqualsBranch();
    expect((await names()).filter((n) => n === 'Written before the crash')).toHaveLength(1);
  }, 180_000);

  test('the database stopped for a minute: the changes made meanwhile arrive once it is back', async () => {
    await upToDate();
    await sql.end();
    cloudDb('stop');
    const stoppedAt = Date.now();
    try {
      await addItem('Written while the copy was away');
      await expect.poll(async () => pill().textContent(), { timeout: 30_000 }).toMatch(/^Cloud copy: (failing: .+|\d+ changes? waiting)$/);
      expect(await waitingInOutbox()).toBeGreaterThan(0);
      await new Promise((r) => setTimeout(r, Math.max(0, 30_000 - (Date.now() - stoppedAt))));
      await addItem('Written half a minute later');
      expect(await pill().textContent()).not.toBe('Cloud copy: up to date');
      await new Promise((r) => setTimeout(r, Math.max(0, 60_000 - (Date.now() - stoppedAt))));
    } finally {
      cloudDb('resume');
      sql = await connect();
    }
    await upToDate(120_000);
    expect(await waitingInOutbox()).toBe(0);
    await expectCopyEqualsBranch();
  }, 300_000);
});
