// The backup journey once in the real desktop window under Xvfb, against a real authd: the
// archive the window saves into the downloads folder is chosen again and restored, and the
// window reloads on the data as it was at the backup.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, signInOwnerInWindow, waitForToast, waitUntil, type WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let session: WindowSession | undefined;
let ownerId: string;
const email = uniqueEmail('backup-window');
const password = 'window-secret-1';

const win = useWindow('backup-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, { company_name: 'Window Backup Ponds', representative_name: 'Ada' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});


/** Every record of one store, read with raw IndexedDB in the window. */
function items(database: string): Promise<{ name: string }[]> {
  return session!.run(
    `return await new Promise((resolve, reject) => {
       const open = indexedDB.open(args[0]);
       open.onerror = () => reject(open.error);
       open.onsuccess = () => {
         const all = open.result.transaction('items').objectStore('items').getAll();
         all.onsuccess = () => { open.result.close(); resolve(all.result); };
         all.onerror = () => reject(all.error);
       };
     });`,
    database,
  );
}

function addItem(database: string, name: string): Promise<void> {
  return session!.run(
    `await new Promise((resolve, reject) => {
       const open = indexedDB.open(args[0]);
       open.onerror = () => reject(open.error);
       open.onsuccess = () => {
         const tx = open.result.transaction('items', 'readwrite');
         tx.objectStore('items').add({ name: args[1], weight: 25, unit: 'Kg', createdAt: 1700000000000 });
         tx.oncomplete = () => { open.result.close(); resolve(); };
         tx.onerror = () => reject(tx.error);
       };
     });`,
    database,
    name,
  );
}

test('the owner backs up and restores in the desktop window', async () => {
  session = await win.open();
  await session.navigate('pondwise://localhost/settings');
  await signInOwnerInWindow(session, email, password);
  await session.click(byText('button', 'Local Backup'), 60_000);

  const database = `FishPondDB_${ownerId}_1`;
  await addItem(database, 'Starter feed');
  await session.click(byText('button', 'Backup Files'));
  const saved = await waitUntil(() => existsSync(win.downloads) && readdirSync(win.downloads).some((f) => f.endsWith('.zip')), 'the saved archive', 60_000)
    .then(() => readdirSync(win.downloads).find((f) => f.endsWith('.zip'))!);
  expect(saved).toMatch(/^Pondwise Backup - \d{2}-\d{2}-\d{4}\.zip$/);
  expect(await waitForToast(session, `Backup saved: ${saved}`)).toBe('success');
  // The window may still be writing the file when its name appears.
  await waitUntil(() => readFileSync(join(win.downloads, saved)).subarray(-22, -18).toString('hex') === '504b0506', 'the whole archive');

  await addItem(database, 'Late feed');
  expect((await items(database)).map((i) => i.name)).toEqual(['Starter feed', 'Late feed']);

  // The system's file chooser cannot be driven, so the saved file is handed to the chooser's input.
  await session.run(
    `const bytes = Uint8Array.from(atob(args[1]), (c) => c.charCodeAt(0));
     const transfer = new DataTransfer();
     transfer.items.add(new File([bytes], args[0], { type: 'application/zip' }));
     const input = document.querySelector('[data-testid="backup-file"]');
     input.files = transfer.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));
     window.beforeRestore = true;`,
    saved,
    readFileSync(join(win.downloads, saved)).toString('base64'),
  );
  await session.click(byText('button', 'Restore now'), 30_000);
  expect(await waitForToast(session, 'Restore complete. Reloading…')).toBe('success');
  await waitUntil(async () => (await session!.run<boolean | null>('return window.beforeRestore ?? null;')) === null, 'the reload', 30_000);
  expect((await items(database)).map((i) => i.name)).toEqual(['Starter feed']);
  expect(await session.run<string | null>(`return localStorage.getItem('fp.activeUserId');`)).toBe(ownerId);
}, 300_000);
