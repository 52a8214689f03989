// The desktop window as one test file uses it: set up before its tests and ended after them,
// with the page-side helpers most window journeys need.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { hostPidsWith, openWindow, putInStore, startWebDriver, startXvfb, waitUntil, type Display, type Driver, type WindowSession } from './window';

/**
 * One test file's desktop window: a scratch folder (whose `Downloads` the window saves into), a
 * private display and driver made before the file's tests, and the program it opens on the
 * folder's data, all ended after them.
 */
export interface WindowHarness {
  readonly root: string;
  /** The private X display, e.g. ":7". */
  readonly display: string;
  readonly downloads: string;
  readonly driver: Driver;
  readonly session: WindowSession;
  /** Starts the program on the scratch data folder, with any further arguments. */
  open(...args: string[]): Promise<WindowSession>;
  /** Waits until `expression` holds in the page; a reload on the way (the first-run branch) is waited out. */
  until(expression: string, what: string): Promise<void>;
  /** Every record of one store, read in the page with plain IndexedDB. */
  readStore<T = Record<string, unknown>>(database: string, store: string): Promise<T[]>;
  /** Puts records into one store in the page with plain IndexedDB, in one transaction. */
  putRecords(database: string, store: string, records: readonly object[]): Promise<void>;
}

export function useWindow(name: string): WindowHarness {
  let root = '';
  let display: Display | undefined;
  let driver: Driver | undefined;
  let session: WindowSession | undefined;
  const current = () => {
    if (!session) throw new Error('open the window first');
    return session;
  };
  beforeAll(async () => {
    root = await mkdtemp(join(tmpdir(), `pondwise-${name}-`));
    await mkdir(join(root, 'config'), { recursive: true });
    await mkdir(join(root, 'Downloads'));
    await writeFile(join(root, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${join(root, 'Downloads')}"\n`);
    display = await startXvfb();
    driver = await startWebDriver({ ...process.env, DISPLAY: display.display, XDG_CONFIG_HOME: join(root, 'config') });
  }, 120_000);
  afterAll(async () => {
    if (session) {
      await session.close();
      await waitUntil(() => hostPidsWith(join(root, 'data')).length === 0, 'the program to end');
    }
    await driver?.stop();
    await display?.stop();
    if (root) await rm(root, { recursive: true, force: true });
  });
  return {
    get root() {
      return root;
    },
    get display() {
      if (!display) throw new Error('the display is not started');
      return display.display;
    },
    get downloads() {
      return join(root, 'Downloads');
    },
    get driver() {
      if (!driver) throw new Error('the driver is not started');
      return driver;
    },
    get session() {
      return current();
    },
    async open(...args: string[]) {
      session = await openWindow(this.driver, ['--data-dir', join(root, 'data'), ...args]);
      return session;
    },
    async until(expression: string, what: string) {
      await waitUntil(async () => {
        try {
          return await current().run<boolean>(`return Boolean(${expression});`);
        } catch {
          return false;
        }
      }, what);
    },
    readStore<T>(database: string, store: string) {
      return current().run<T[]>(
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
    },
    putRecords(database: string, store: string, records: readonly object[]) {
      return putInStore(current(), database, store, records);
    },
  };
}
