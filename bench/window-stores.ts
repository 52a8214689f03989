// What the window benchmarks share: a branch signed in as staff, its stores filled with raw
// IndexedDB puts, and the read floor.

import { openAsStaff, putInStore, waitUntil, type WindowSession } from '../tests/e2e/support/window';

/**
 * Signs the window in as a staff member of `owner`'s main branch and waits until the first load has
 * made the branch and its database (it reloads once) on the not-found page. Returns the database.
 */
export async function openBenchBranch(session: WindowSession, owner: string): Promise<string> {
  await openAsStaff(session, owner, 'bench', '/nowhere');
  await waitUntil(async () => {
    try {
      return (await session.run<string>(`return document.querySelector('h1')?.textContent ?? '';`)) === 'Page not found';
    } catch {
      return false;
    }
  }, 'the 404 page');
  return `FishPondDB_${owner}_1`;
}

/** Loads a page of the app and waits until React has drawn `selector`; a reload on the way is waited out. */
export async function loadPage(session: WindowSession, path: string, selector: string) {
  await session.navigate(`pondwise://localhost${path}`);
  await waitUntil(async () => {
    try {
      return await session.run<boolean>(`return Boolean(document.querySelector(args[0]));`, selector);
    } catch {
      return false;
    }
  }, selector);
}

/** Puts `records` into one store of the branch's database, in chunks the driver carries well. */
export const putRecords = putInStore;

/** A raw getAll of every named store in one read transaction, timed in the page. */
export function readFloor(session: WindowSession, database: string, stores: readonly string[]): Promise<number> {
  return session.run<number>(
    `const [name, stores] = args;
     const db = await new Promise((resolve, reject) => {
       const open = indexedDB.open(name);
       open.onsuccess = () => resolve(open.result);
       open.onerror = () => reject(open.error);
     });
     const started = performance.now();
     const tx = db.transaction(stores, 'readonly');
     await Promise.all(stores.map((s) => new Promise((resolve, reject) => {
       const all = tx.objectStore(s).getAll();
       all.onsuccess = () => resolve(all.result.length);
       all.onerror = () => reject(all.error);
     })));
     const elapsed = performance.now() - started;
     db.close();
     return elapsed;`,
    database,
    stores,
  );
}
