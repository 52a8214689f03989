// The items register in the real desktop window under Xvfb: signing in, then creating, editing and
// deleting an item, driven by scripts in the page as WebKitWebDriver allows.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { pageDriverScript } from './support/page-driver';
import type { WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let session: WindowSession;
const email = uniqueEmail('registers-window');
const password = 'pond-secret-1';

/** Runs `body` in the page with the driver helpers defined. */
const inPage = <T>(body: string, ...args: unknown[]) => session.run<T>(`${pageDriverScript}\n${body}`, ...args);

/** The database of the signed-in owner's branch, once the reloads of signing in are over. */
async function branchDatabase(): Promise<string> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await inPage<string>(`
        return await until(() => {
          const id = localStorage.getItem('fp.activeUserId');
          const branch = id && localStorage.getItem('fp.currentBranchId.' + id);
          return branch && document.querySelector('h1') && 'FishPondDB_' + id + '_' + branch;
        }, 'the first branch');`);
    } catch (error) {
      if (attempt > 20) throw error;
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  }
}

const readItems = (database: string) =>
  inPage<{ id: number; name: string; weight: number; unit: string; createdAt: number }[]>(
    `const db = await new Promise((resolve, reject) => {
       const open = indexedDB.open(args[0]);
       open.onsuccess = () => resolve(open.result);
       open.onerror = () => reject(open.error);
     });
     const all = await new Promise((resolve, reject) => {
       const req = db.transaction('items').objectStore('items').getAll();
       req.onsuccess = () => resolve(req.result);
       req.onerror = () => reject(req.error);
     });
     db.close();
     return all;`,
    database,
  );

const win = useWindow('registers-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  await createOwner(authd, email, password, { company_name: 'Window Ponds' });
  session = await win.open();
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

test('an item is registered, edited keeping its registration time and deleted after confirmation', async () => {
  await session.navigate('pondwise://localhost/');
  await inPage('await signInOwner(args[0], args[1]);', email, password);
  const database = await branchDatabase();

  await session.navigate('pondwise://localhost/register/items');
  await inPage(`await until(() => byText('p', 'No items registered yet.'), 'the empty items register');`);

  const created = await inPage<{ disabledAtZero: boolean; cells: string[]; toast: boolean }>(`
    byText('button', 'New Item').click();
    const dialog = await until(() => document.querySelector('[role=dialog]'), 'the dialog');
    typeInto(fieldOf('Item Name', dialog), 'Catfish Feed');
    typeInto(fieldOf('Weight', dialog), '0');
    await new Promise((r) => setTimeout(r, 50));
    const disabledAtZero = byText('button', 'Save', dialog).disabled;
    typeInto(fieldOf('Weight', dialog), '2.5');
    (await enabledButton('Save', dialog)).click();
    const cell = await until(() => byText('tbody td', 'Catfish Feed'), 'the new row');
    const toast = !!(await until(() => byText('[data-sonner-toast] [data-title]', 'Item registered'), 'the notification'));
    await until(() => !document.querySelector('[role=dialog]'), 'the dialog to close');
    return { disabledAtZero, cells: [...cell.closest('tr').querySelectorAll('td')].map((td) => td.textContent), toast };`);
  expect(created).toEqual({
    disabledAtZero: true,
    cells: ['Catfish Feed', '2.5', 'Kg', '0', '0', '0 Kg', '—', '—', ''],
    toast: true,
  });
  const [stored] = await readItems(database);
  expect(stored).toMatchObject({ name: 'Catfish Feed', weight: 2.5, unit: 'Kg' });

  const edited = await inPage<{ title: string; filled: string }>(`
    byText('tbody td', 'Catfish Feed').closest('tr').querySelector('button[aria-label=Edit]').click();
    const dialog = await until(() => document.querySelector('[role=dialog]'), 'the dialog');
    const title = dialog.querySelector('h2').textContent;
    const filled = fieldOf('Item Name', dialog).value;
    typeInto(fieldOf('Item Name', dialog), 'Catfish Feed Plus');
    (await enabledButton('Update', dialog)).click();
    await until(() => byText('tbody td', 'Catfish Feed Plus'), 'the renamed row');
    await until(() => byText('[data-sonner-toast] [data-title]', 'Item updated'), 'the notification');
    await until(() => !document.querySelector('[role=dialog]'), 'the dialog to close');
    return { title, filled };`);
  expect(edited).toEqual({ title: 'Edit Item', filled: 'Catfish Feed' });
  const [renamed] = await readItems(database);
  expect(renamed).toEqual({ ...stored, name: 'Catfish Feed Plus' });

  const question = await inPage<string>(`
    byText('tbody td', 'Catfish Feed Plus').closest('tr').querySelector('button[aria-label=Delete]').click();
    const question = await until(() => document.querySelector('[role=alertdialog]'), 'the confirmation');
    const text = question.querySelector('h2').textContent;
    byText('button', 'Delete', question).click();
    await until(() => byText('p', 'No items registered yet.'), 'the empty register');
    await until(() => byText('[data-sonner-toast] [data-title]', 'Item deleted'), 'the notification');
    return text;`);
  expect(question).toBe('Delete this item?');
  expect(await readItems(database)).toEqual([]);
}, 180_000);
