// Loaded into the app page by the register benchmark, in Chromium and in the desktop window alike:
// drives the real screens through their DOM and times them with the page's own clock. A screen
// counts as shown at the first animation frame after its first table row is in the document.

import { byText, enabledButton, fieldOf, signInOwner, typeInto, until } from '../../tests/e2e/support/page-driver';

const now = () => performance.now();
const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

/** The read floor: raw getAll of every store the screen reads, issued together. */
async function readFloor(database: string, stores: string[]): Promise<number> {
  const db = await request(indexedDB.open(database));
  try {
    const started = now();
    const tx = db.transaction(stores, 'readonly');
    await Promise.all(stores.map((store) => request(tx.objectStore(store).getAll())));
    return now() - started;
  } finally {
    db.close();
  }
}

/** The write floor: a raw add of one record and its commit; the record is removed again. */
async function writeFloor(database: string, store: string, record: object): Promise<number> {
  const db = await request(indexedDB.open(database));
  try {
    const done = (tx: IDBTransaction) =>
      new Promise<void>((resolve, reject) => {
        tx.oncomplete = () => resolve();
        tx.onerror = tx.onabort = () => reject(tx.error);
      });
    const started = now();
    const tx = db.transaction(store, 'readwrite');
    const key = await request(tx.objectStore(store).add(record));
    await done(tx);
    const elapsed = now() - started;
    const removal = db.transaction(store, 'readwrite');
    removal.objectStore(store).delete(key);
    await done(removal);
    return elapsed;
  } finally {
    db.close();
  }
}

/** Opens a register by client-side navigation from the page it is on. */
async function openRegister(path: string, database: string, stores: string[], floorFirst: boolean) {
  let floorMs = floorFirst ? await readFloor(database, stores) : 0;
  const started = now();
  history.pushState(null, '', path);
  dispatchEvent(new PopStateEvent('popstate'));
  await until(() => document.querySelector('tbody tr[aria-rowindex]'), `the first row of ${path}`);
  await frame();
  const openMs = now() - started;
  if (!floorFirst) floorMs = await readFloor(database, stores);
  const rows = Number(document.querySelector('table[aria-rowcount]')?.getAttribute('aria-rowcount') ?? 1) - 1;
  return { openMs, floorMs, rows };
}

const cellWith = (text: string) => byText('tbody td', text);

/** Saves a new record through the register's dialog, then deletes it, timing both redraws. */
async function saveThenDelete(newLabel: string, fields: [string, string][], name: string) {
  (byText('button', newLabel) as HTMLButtonElement).click();
  const dialog = await until(() => document.querySelector<HTMLElement>('[role=dialog]'), 'the dialog');
  for (const [label, value] of fields) typeInto(fieldOf(label, dialog), value);
  const save = await enabledButton('Save', dialog);
  const saveStarted = now();
  save.click();
  const cell = await until(() => cellWith(name), 'the new row');
  await frame();
  const saveMs = now() - saveStarted;
  await until(() => !document.querySelector('[role=dialog]'), 'the dialog to close');

  (cell.closest('tr')!.querySelector('button[aria-label=Delete]') as HTMLButtonElement).click();
  const question = await until(() => document.querySelector<HTMLElement>('[role=alertdialog]'), 'the confirmation');
  const confirm = byText('button', 'Delete', question) as HTMLButtonElement;
  const deleteStarted = now();
  confirm.click();
  await until(() => !cellWith(name), 'the row to go');
  await frame();
  const deleteMs = now() - deleteStarted;
  await until(() => !document.querySelector('[role=alertdialog]'), 'the confirmation to close');
  return { saveMs, deleteMs };
}

(globalThis as Record<string, unknown>).pondwiseMeasure = { signIn: signInOwner, openRegister, saveThenDelete, writeFloor, until };
