// Opens the real dashboard screen under "All branches" over two generated branches and times it:
// from mounting until the key figures and insight texts of both branches together are shown,
// against the read floor, a raw IndexedDB getAll of every store the dashboard reads in both
// branches' databases. Driven by bench/all-branches-browser.ts, one page load per run.

import '@/styles.css';
import { createRoot } from 'react-dom/client';
import { BranchScopeContext, type BranchScope } from '@/data/branch-scope';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { DashboardScreen } from '@/reporting/DashboardScreen';
import { until } from '../../tests/e2e/support/page-driver';
import { generateBranch, type Scale } from '../generator';

const DAY = 86_400_000;
const STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths'] as const;
const BRANCHES = [1, 2];

const storeOf = (scale: Scale, branch: number): BusinessStore => openBusinessStore(`FishPondDB_bench-all_${scale}_${branch}`);

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function rawDatabase(store: BusinessStore): Promise<IDBDatabase> {
  await store.open(); // creates the stores and indexes of the current schema
  return store.backendDB();
}

const generated = new Map<string, ReturnType<typeof generateBranch>>();

/**
 * Fills records [from, to) of one store of one branch from a generated branch (its own seed) whose
 * last day is today; in slices, so that no single call outlasts the driver's time-outs. Returns
 * how many records the store holds in all.
 */
async function fill(scale: Scale, branch: number, store: (typeof STORES)[number], from: number, to: number): Promise<number> {
  const years = scale === 'typical' ? 1 : 5;
  const key = `${scale}-${branch}`;
  if (!generated.has(key)) generated.set(key, generateBranch(scale, branch, new Date().setHours(0, 0, 0, 0) - years * 365 * DAY));
  const all = generated.get(key)![store] as object[];
  const database = storeOf(scale, branch);
  const idb = await rawDatabase(database);
  await new Promise<void>((resolve, reject) => {
    const tx = idb.transaction(store, 'readwrite');
    for (const record of all.slice(from, to)) tx.objectStore(store).put(record);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  database.close();
  return all.length;
}

/** Read floor: every store the dashboard reads in both branches, with getAll, one transaction per branch. */
async function readFloor(scale: Scale): Promise<{ elapsed: number; feed: number }> {
  const databases = await Promise.all(BRANCHES.map((branch) => rawDatabase(storeOf(scale, branch))));
  const started = performance.now();
  const all = await Promise.all(
    databases.map((idb) => {
      const tx = idb.transaction([...STORES], 'readonly');
      return Promise.all(STORES.map((store) => request(tx.objectStore(store).getAll())));
    }),
  );
  const elapsed = performance.now() - started;
  return { elapsed, feed: all.reduce((n, stores) => n + stores[STORES.indexOf('feed')]!.length, 0) };
}

const figure = (root: HTMLElement, label: string): string | null => {
  const p = [...root.querySelectorAll('p')].find((e) => e.textContent === label);
  const value = p?.nextElementSibling;
  return value?.tagName === 'P' ? value.textContent : null;
};
const slideText = (root: HTMLElement, title: string) => root.querySelector(`[aria-label="${title}"] p`)?.textContent ?? '';

/** One open of the All branches dashboard; the figures count when Feed Records shows both branches' allocations. */
async function open(scale: Scale) {
  const floor = await readFloor(scale);
  const expected = String(floor.feed);
  const scope: BranchScope = {
    kind: 'all',
    branches: BRANCHES.map((branch) => ({ id: branch, name: `Branch ${branch}`, database: storeOf(scale, branch), copy: null })),
    skipped: [],
  };
  const root = document.createElement('div');
  root.style.width = '1280px';
  document.body.append(root);
  const started = performance.now();
  createRoot(root).render(
    <BranchScopeContext.Provider value={scope}>
      <DashboardScreen />
    </BranchScopeContext.Provider>,
  );
  const shown = await until(() => figure(root, 'Feed Records') === expected && slideText(root, 'Money & Profits') !== '' && performance.now(), 'the figures', 600_000);
  return { floor: floor.elapsed, open: shown - started };
}

declare global {
  interface Window {
    allBranchesBench: { fill: typeof fill; open: typeof open };
  }
}
window.allBranchesBench = { fill, open };
