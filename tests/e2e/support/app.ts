// Shared set-up of the end-to-end journeys: the test bundle's authd, and helpers that read the page's own databases through plain IndexedDB (never through the app's modules).
import { randomUUID } from 'node:crypto';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { startAuthd, type RunningAuthd } from '../../../authd/tests/support/authd';
import { repoRoot } from './serve';

/** The bundle of `scripts/build.sh test` talks to exactly this data folder and port. */
export function startTestAuthd(options: { autoconfirm?: boolean } = {}): Promise<RunningAuthd> {
  return startAuthd({
    dataDir: process.env.PONDWISE_TEST_AUTH_DIR ?? join(repoRoot, 'build/test-authd'),
    port: Number(process.env.PONDWISE_TEST_AUTH_PORT ?? 54329),
    autoconfirm: options.autoconfirm,
  });
}

export function uniqueEmail(tag: string): string {
  return `frame-${tag}-${randomUUID().slice(0, 8)}@example.test`;
}

/** Signs an owner up on the service directly (confirmed at once), returning the account id. */
export async function createOwner(
  authd: RunningAuthd,
  email: string,
  password: string,
  metadata: Record<string, string>,
): Promise<string> {
  const res = await fetch(`${authd.url}/auth/v1/signup`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', apikey: authd.key, authorization: `Bearer ${authd.key}` },
    body: JSON.stringify({ email, password, data: metadata }),
  });
  const body = (await res.json()) as { user?: { id: string }; id?: string };
  if (!res.ok) throw new Error(`sign-up failed: ${res.status} ${JSON.stringify(body)}`);
  const id = body.user?.id ?? body.id;
  if (!id) throw new Error(`sign-up gave no user id: ${JSON.stringify(body)}`);
  return id;
}

/** Signs in through the real sign-in screen, which must be showing. */
export async function signInAsOwner(page: Page, email: string, password: string): Promise<void> {
  await page.getByRole('tab', { name: 'Business Owner' }).click();
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign In as Owner' }).click();
}

/** Counts full page loads of the main frame from now on. */
export function countLoads(page: Page): { readonly count: number } {
  const counter = { count: 0 };
  page.on('load', () => counter.count++);
  return counter;
}

/** Every record of one object store of one database, read with raw IndexedDB in the page. */
export function readStore(page: Page, database: string, store: string): Promise<unknown[]> {
  return page.evaluate(
    ([database, store]) =>
      new Promise<unknown[]>((resolve, reject) => {
        const open = indexedDB.open(database!);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains(store!)) {
            db.close();
            resolve([]);
            return;
          }
          const all = db.transaction(store!).objectStore(store!).getAll();
          all.onsuccess = () => {
            db.close();
            resolve(all.result);
          };
          all.onerror = () => reject(all.error);
        };
      }),
    [database, store],
  );
}

/** Adds one record to an existing object store with raw IndexedDB in the page. */
export function addRecord(page: Page, database: string, store: string, record: Record<string, unknown>): Promise<number> {
  return page.evaluate(
    async ([database, store, record]) => {
      // The app makes its databases lazily, after the page shows; wait for the store rather than
      // make an empty database of our own (whose transaction would throw and never settle).
      const attempt = () =>
        new Promise<number | undefined>((resolve, reject) => {
          const open = indexedDB.open(database as string);
          open.onupgradeneeded = () => open.transaction!.abort();
          open.onerror = (event) => {
            event.preventDefault();
            if (open.error?.name === 'AbortError') resolve(undefined);
            else reject(open.error);
          };
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains(store as string)) {
              db.close();
              resolve(undefined);
              return;
            }
            const add = db.transaction(store as string, 'readwrite').objectStore(store as string).add(record);
            add.onsuccess = () => {
              db.close();
              resolve(add.result as number);
            };
            add.onerror = () => {
              db.close();
              reject(add.error);
            };
          };
        });
      for (const deadline = Date.now() + 30_000; Date.now() < deadline; ) {
        const id = await attempt();
        if (id !== undefined) return id;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`${database as string} has no store ${store as string}`);
    },
    [database, store, record] as const,
  );
}

/** Puts records with their own ids into an existing object store with raw IndexedDB in the page, in one transaction. */
export function putRecords(page: Page, database: string, store: string, records: readonly object[]): Promise<void> {
  return page.evaluate(
    ([database, store, records]) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open(database as string);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          let tx: IDBTransaction;
          try {
            tx = db.transaction(store as string, 'readwrite');
          } catch (error) {
            db.close();
            reject(error);
            return;
          }
          for (const record of records as object[]) tx.objectStore(store as string).put(record);
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    [database, store, records] as const,
  );
}

/** Calls one function of the copy protocol through the gateway with the owner's session; throws on a refusal. */
export async function callGateway(authd: RunningAuthd, token: string, fn: string, body: unknown): Promise<unknown> {
  const res = await fetch(`${authd.url}/rest/v1/rpc/${fn}`, {
    method: 'POST',
    headers: { apikey: authd.key, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const answer = (await res.json()) as unknown;
  if (!res.ok) throw new Error(`${fn}: ${res.status} ${JSON.stringify(answer)}`);
  return answer;
}

/** The names of one store's records in the owner's first branch copy, read through the gateway. */
export async function copiedNames(authd: RunningAuthd, token: string, store: string): Promise<string[]> {
  const branches = (await callGateway(authd, token, 'pondwise_branches', {})) as { branch: string }[];
  if (!branches.length) return [];
  const pulled = (await callGateway(authd, token, 'pondwise_pull', { branch: branches[0]!.branch })) as { records: { store: string; data: { name: string } }[] };
  return pulled.records.filter((r) => r.store === store).map((r) => r.data.name);
}
