// Undo in the desktop window under Xvfb: a staff member deletes a sale, takes it back with the
// notice's "Undo", and the journal names the staff member for both changes.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { hostPidsWith, openWindow, startWebDriver, startXvfb, waitForToast, waitUntil, type Display, type Driver, type WindowSession } from './support/window';

const ORIGIN = 'pondwise://localhost';
const owner = `journal-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;

let display: Display;
let driver: Driver;
let root: string;
let session: WindowSession | undefined;

beforeAll(async () => {
  root = await mkdtemp(join(tmpdir(), 'pondwise-journal-window-'));
  display = await startXvfb();
  driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
}, 120_000);

afterAll(async () => {
  if (session) {
    await session.close();
    await waitUntil(() => hostPidsWith(join(root, 'data')).length === 0, 'the program to end');
  }
  await driver?.stop();
  await display?.stop();
  await rm(root, { recursive: true, force: true });
});

async function until(expression: string, what: string) {
  await waitUntil(async () => {
    try {
      return await session!.run<boolean>(`return Boolean(${expression});`);
    } catch {
      return false;
    }
  }, what);
}

async function readStore(store: string): Promise<Record<string, unknown>[]> {
  return session!.run(
    `const [name, store] = args;
     const db = await new Promise((resolve, reject) => {
       const open = indexedDB.open(name);
       open.onsuccess = () => resolve(open.result);
       open.onerror = () => reject(open.error);
     });
     const rows = await new Promise((resolve, reject) => {
       const all = db.transaction(store).objectStore(store).getAll();
       all.onsuccess = () => resolve(all.result);
       all.onerror = () => reject(all.error);
     });
     db.close();
     return rows;`,
    database,
    store,
  );
}

test('a deleted sale comes back with Undo in the window, journalled under the staff member', async () => {
  session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  await session.navigate(`${ORIGIN}/robots.txt`);
  await session.run(`localStorage.setItem('fp.staffSession', JSON.stringify(args[0]));`, {
    staffId: 1,
    username: 'ola',
    ownerUserId: owner,
    branchId: 1,
    branchName: 'Main Branch',
  });
  await session.navigate(`${ORIGIN}/sales`);
  await until(`document.body.textContent.includes('No sales recorded yet.')`, 'the empty sales list');
  const sale = { salesId: 'SALE-U', customerId: 1, customerName: 'Ada Foods', pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia', currency: 'USD', createdAt: Date.now() };
  await session.run(
    `const [name, lines] = args;
     const db = await new Promise((resolve, reject) => {
       const open = indexedDB.open(name);
       open.onsuccess = () => resolve(open.result);
       open.onerror = () => reject(open.error);
     });
     await new Promise((resolve, reject) => {
       const tx = db.transaction('sales', 'readwrite');
       for (const line of lines) tx.objectStore('sales').put(line);
       tx.oncomplete = resolve;
       tx.onerror = () => reject(tx.error);
     });
     db.close();`,
    database,
    [
      { ...sale, id: 4, quantitySold: 3, salesPrice: 12.5 },
      { ...sale, id: 9, quantitySold: 2, salesPrice: 10 },
    ],
  );
  await session.navigate(`${ORIGIN}/sales`);
  await until(`document.querySelector('tr[data-group="SALE-U"]')`, 'the sale');
  const stored = await readStore('sales');

  await session.run(`document.querySelector('tr[data-group="SALE-U"] button[aria-label="Delete"]').click();`);
  await until(`document.querySelector('[role=alertdialog]')`, 'the delete question');
  await session.run(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Delete').click();`);
  expect(await waitForToast(session, 'Sale removed')).toBe('success');
  await until(`!document.querySelector('tr[data-group="SALE-U"]')`, 'the sale to go');
  expect(await readStore('sales')).toEqual([]);

  await session.run(
    `const notice = [...document.querySelectorAll('[data-sonner-toast]')].find((n) => n.textContent.includes('Sale removed'));
     [...notice.querySelectorAll('button')].find((b) => b.textContent === 'Undo').click();`,
  );
  expect(await waitForToast(session, 'Change undone')).toBe('success');
  await until(`document.querySelector('tr[data-group="SALE-U"]')`, 'the sale to come back');
  expect(await readStore('sales')).toEqual(stored);
  const journal = (await readStore('journal')).filter((e) => e.store === 'sales');
  expect(journal.map((e) => [e.kind, e.who])).toEqual([
    ['delete', 'ola'],
    ['undo', 'ola'],
  ]);
});
