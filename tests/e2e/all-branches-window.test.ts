// In the real desktop window under Xvfb, against a real authd: a branch kept on another machine
// (marked as a copy in the registry, as the cloud copy marks the branches it brings) opens
// read-only with its banner and a disabled Delete, and "All branches" adds both branches up with
// a Branch column in the reports.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, putInStore, signInOwnerInWindow, waitUntil, type WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let session: WindowSession | undefined;
let ownerId: string;
const email = uniqueEmail('all-branches-window');
const password = 'window-secret-1';
const COPIED_AT = new Date(2026, 0, 5, 9, 30, 0).getTime();

const win = useWindow('all-branches-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, { company_name: 'East Gate' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

const waitForText = (text: string, what = text) =>
  waitUntil(() => session!.run<boolean>(`return document.body.innerText.includes(args[0]);`, text), what, 30_000);

const seed = (database: string, store: string, records: Record<string, unknown>[]) => putInStore(session!, database, store, records);

/** An item and a purchase line of `cost` × `quantity` USD in a branch, dated a minute ago. */
async function purchase(branch: number, item: string, cost: number, quantity: number) {
  const database = `FishPondDB_${ownerId}_${branch}`;
  const at = Date.now() - 60_000;
  await seed(database, 'items', [{ name: item, weight: 25, unit: 'Kg', createdAt: at }]);
  await seed(database, 'purchases', [
    { invoiceNumber: `INV-${branch}`, itemId: 1, itemName: item, unit: 'Kg', weight: 25, currency: 'USD', cost, quantity, sumCost: cost * quantity, sumWeight: 25 * quantity, createdAt: at },
  ]);
}

/** Makes `id` the current branch and opens `path` in it, as a reload into the branch would. */
async function openBranch(id: number, path: string) {
  await session!.run(`localStorage.setItem(args[0], args[1]);`, `fp.currentBranchId.${ownerId}`, String(id));
  await session!.navigate(`pondwise://localhost${path}`);
}

/** Whether the Delete button of the row whose cells include `text` is disabled, and the tooltip around it. */
const deleteOf = (text: string) =>
  session!.run<[boolean, string] | null>(
    `const row = [...document.querySelectorAll('tbody tr')].find((r) => r.innerText.includes(args[0]));
     const button = row?.querySelector('button[aria-label=Delete]');
     return button ? [button.disabled, button.parentElement.title] : null;`,
    text,
  );

test('a copy opens read-only and All branches adds up both branches in the desktop window', async () => {
  session = await win.open();
  await session.navigate('pondwise://localhost/');
  await signInOwnerInWindow(session, email, password);
  await waitForText('Live overview of your fish pond business.', 'the dashboard');
  await seed(`FishPondRegistry_${ownerId}`, 'branches', [
    { name: 'Hatchery', address: '', phone: '', email: '', isPrimary: false, createdAt: Date.now(), uid: 'c0a80101-0000-4000-8000-000000000002', copy: { machineName: 'Hatchery-PC', refreshedAt: COPIED_AT } },
  ]);
  await openBranch(2, '/register/items');
  await waitForText('Kept on Hatchery-PC · read-only copy, last brought up to date: Jan 5, 2026, 9:30:00 AM', 'the copy banner');
  await purchase(1, 'Grower Pellets', 40, 10);
  await purchase(2, 'Fry Mash', 5, 10);
  await session.navigate('pondwise://localhost/register/items');
  await waitUntil(async () => (await deleteOf('Fry Mash')) !== null, 'the copied item', 30_000);
  expect(await deleteOf('Fry Mash')).toEqual([true, 'Kept on Hatchery-PC: this copy is read-only, changes are made on Hatchery-PC.']);

  await session.click(`//button[contains(@aria-label, ', switch branch')]`);
  await session.click(byText('button', 'All branches'));
  await waitForText('All branches · East Gate, Hatchery · read-only', 'the All branches banner');
  await session.navigate('pondwise://localhost/report');
  await session.click(byText('button', 'Purchase'), 30_000);
  const rows = () =>
    session!.run<string[][]>(`return [...document.querySelectorAll('tbody tr')].filter((r) => r.querySelector('td')).map((r) => [...r.querySelectorAll('td')].map((c) => c.innerText.trim()));`);
  await waitUntil(async () => (await rows()).length === 2, 'both branches\u2019 lines', 30_000);
  expect((await rows()).map((row) => [row[0], row[3], row[7]]).sort()).toEqual([['East Gate', 'Grower Pellets', '$400'], ['Hatchery', 'Fry Mash', '$50']]);
  await waitForText('$450', 'the summed cost');
}, 300_000);
