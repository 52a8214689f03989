// The cloud copy's main journeys once in the real desktop window under Xvfb, against a real authd
// gateway and PostgreSQL: the owner switches it on, registers an item, and the header reaches
// "up to date" with the item in the copy, the computer named after its host; then, from a fresh
// data folder, the owner brings the branch back; last, a branch kept on another computer appears
// in the switcher, opens read-only with its banner and a disabled Delete, and follows its changes.
import { randomUUID } from 'node:crypto';
import { mkdtemp, rm } from 'node:fs/promises';
import { hostname, tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { callGateway, copiedNames, createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { pageDriverScript } from './support/page-driver';
import { hostPidsWith, openWindow, startWebDriver, startXvfb, waitUntil, type Display, type Driver, type WindowSession } from './support/window';

let authd: RunningAuthd;
let display: Display;
let driver: Driver;
let session: WindowSession;
let dataDir: string;
let freshDir: string | undefined;
const email = uniqueEmail('cloud-window');
const password = 'pond-secret-1';

const inPage = <T>(body: string, ...args: unknown[]) => session.run<T>(`${pageDriverScript}\n${body}`, ...args);

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  await createOwner(authd, email, password, { company_name: 'Window Cloud Ponds' });
  dataDir = await mkdtemp(join(tmpdir(), 'pondwise-cloud-window-'));
  display = await startXvfb();
  driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
  session = await openWindow(driver, ['--data-dir', dataDir]);
}, 120_000);

afterAll(async () => {
  await session?.close();
  if (dataDir) await waitUntil(() => hostPidsWith(dataDir).length === 0, 'the program to end').catch(() => undefined);
  await driver?.stop();
  await display?.stop();
  await authd?.stop();
  if (dataDir) await rm(dataDir, { recursive: true, force: true });
  if (freshDir) await rm(freshDir, { recursive: true, force: true });
});

async function signInAndOpenBackupTab(): Promise<void> {
  await session.navigate('pondwise://localhost/');
  await inPage('await signInOwner(args[0], args[1]);', email, password);
  // Signed in once the first branch is open (signing in reloads the page on the way).
  await waitUntil(
    async () =>
      await inPage<boolean>(`const id = localStorage.getItem('fp.activeUserId');
        return !!(id && localStorage.getItem('fp.currentBranchId.' + id) && document.querySelector('h1'));`).catch(() => false),
    'the first branch',
    60_000,
  );
  await session.navigate('pondwise://localhost/settings');
  await inPage(`
    // Tabs switch on mouse down, not on click.
    (await until(() => byText('[role=tab]', 'Local Backup'), 'the backup tab')).dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    await until(() => document.getElementById('cloud-copy-switch'), 'the switch');`);
}


test('the owner switches the cloud copy on, registers an item, and the header says up to date', async () => {
  await signInAndOpenBackupTab();
  // The host tells the page its name, which this computer takes the first time.
  const named = await inPage<string>(`return (await until(() => document.getElementById('cloud-machine-name')?.value, 'the name')).toString();`);
  expect(named).toBe(hostname());
  await inPage(`document.getElementById('cloud-copy-switch').click();`);
  await waitUntil(
    async () => (await inPage<string | null>(`return document.querySelector('[data-testid=cloud-copy-status]')?.textContent ?? null;`)) === 'Cloud copy: up to date',
    'the first copy',
    30_000,
  ).catch(async (e: unknown) => {
    throw new Error(`${String(e)}; the status says ${await inPage<string>(`return document.querySelector('[data-testid=cloud-copy-status]')?.textContent ?? 'nothing';`)}`);
  });

  await session.navigate('pondwise://localhost/register/items');
  await inPage(`
    (await until(() => byText('button', 'New Item'), 'the register')).click();
    const dialog = await until(() => document.querySelector('[role=dialog]'), 'the dialog');
    typeInto(fieldOf('Item Name', dialog), 'Window Feed');
    typeInto(fieldOf('Weight', dialog), '25');
    (await enabledButton('Save', dialog)).click();
    await until(() => byText('tbody td', 'Window Feed'), 'the new row');`);

  const token = await inPage<string>(`return JSON.parse(localStorage.getItem('sb-owner-auth-token')).access_token;`);
  await waitUntil(async () => (await copiedNames(authd, token, 'items')).includes('Window Feed'), 'the item in the copy', 30_000);
  const pill = await inPage<string>(
    `return (await until(() => { const p = document.querySelector('[data-testid=cloud-copy-pill]'); return p && p.textContent === 'Cloud copy: up to date' && p.textContent; }, 'up to date'));`,
  );
  expect(pill).toBe('Cloud copy: up to date');
  expect(await copiedNames(authd, token, 'items')).toEqual(['Window Feed']);
});

test('on a fresh data folder the owner brings the branch back from the copy', async () => {
  await session.close();
  freshDir = await mkdtemp(join(tmpdir(), 'pondwise-cloud-window-fresh-'));
  session = await openWindow(driver, ['--data-dir', freshDir]);
  await signInAndOpenBackupTab();
  await inPage(`
    (await until(() => byText('button', 'Show branches in the copy'), 'the restore button')).click();
    const list = await until(() => document.querySelector('[aria-label="Branches in the copy"]'), 'the copied branches');
    (await until(() => list.querySelector('button:not([disabled])'), 'a branch to restore')).click();
    await until(() => byText('p', '"Window Cloud Ponds" is back on this computer.'), 'the restored branch');
    (await enabledButton('Open Window Cloud Ponds')).click();`);
  await waitUntil(async () => (await inPage<string>('return location.pathname;').catch(() => '')) !== '', 'the reload', 30_000);
  await session.navigate('pondwise://localhost/register/items');
  const row = await inPage<string>(`return (await until(() => byText('tbody td', 'Window Feed'), 'the restored item')).textContent;`);
  expect(row).toBe('Window Feed');
}, 180_000);

test('a branch kept on another computer is listed, opens read-only with its banner and a disabled Delete, and follows its changes', async () => {
  // Another computer of the owner copies its branch "Hatchery" into the account.
  const token = await inPage<string>(`return JSON.parse(localStorage.getItem('sb-owner-auth-token')).access_token;`);
  const hatchery = { branch: randomUUID(), machine: randomUUID(), machineName: 'Hatchery-PC' };
  const item = (name: string) => ({ store: 'items', id: 1, data: { id: 1, name, weight: 10, unit: 'Kg', createdAt: Date.now() } });
  await callGateway(authd, token, 'pondwise_push', {
    ...hatchery,
    name: 'Hatchery',
    entry: { name: 'Hatchery', address: 'Dam road', phone: '', email: '', isPrimary: true, createdAt: Date.now() },
    copy: randomUUID(),
    done: true,
    changes: [item('Fry Mash')],
  });

  // This computer keeps the copy too, and so reads the others' branches.
  await session.navigate('pondwise://localhost/settings');
  await inPage(`
    (await until(() => byText('[role=tab]', 'Local Backup'), 'the backup tab')).dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    (await until(() => document.getElementById('cloud-copy-switch'), 'the switch')).click();
    await until(() => document.querySelector('[data-testid=cloud-copy-status]')?.textContent === 'Cloud copy: up to date', 'up to date');`);
  const entry = `//button[@role='option'][.//span[normalize-space()='Kept on Hatchery-PC']][not(@disabled)]`;
  await waitUntil(
    async () => {
      await session.click(`//button[contains(@aria-label, ', switch branch')]`);
      const listed = await inPage<boolean>(`return !!document.evaluate(args[0], document, null, 9, null).singleNodeValue;`, entry);
      if (!listed) await inPage(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));`);
      return listed;
    },
    'the hatchery in the switcher',
    30_000,
  );
  await session.click(entry);
  await waitUntil(
    async () => (await inPage<string>(`return document.querySelector('[role=status][aria-label=Read-only]')?.innerText ?? '';`).catch(() => '')).startsWith(
      'Kept on Hatchery-PC · read-only copy, last brought up to date: ',
    ),
    'the copy banner',
    30_000,
  );
  await session.navigate('pondwise://localhost/register/items');
  const deleteOf = (name: string) =>
    inPage<[boolean, string] | null>(
      `const row = [...document.querySelectorAll('tbody tr')].find((r) => r.innerText.includes(args[0]));
       const button = row?.querySelector('button[aria-label=Delete]');
       return button ? [button.disabled, button.parentElement.title] : null;`,
      name,
    );
  await waitUntil(async () => (await deleteOf('Fry Mash')) !== null, 'the copied item', 30_000);
  expect(await deleteOf('Fry Mash')).toEqual([true, 'Kept on Hatchery-PC: this copy is read-only, changes are made on Hatchery-PC.']);
  expect(await inPage<boolean | null>(`return byText('button', 'New Item')?.disabled ?? null;`)).toBe(true);

  // A change made on the hatchery arrives while the copy is open.
  await callGateway(authd, token, 'pondwise_push', { ...hatchery, after: 0, changes: [{ seq: 1, ...item('Fry Mash No. 2') }] });
  await waitUntil(async () => (await deleteOf('Fry Mash No. 2')) !== null, 'the changed item', 30_000);
}, 180_000);
