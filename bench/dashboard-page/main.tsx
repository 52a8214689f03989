// Opens the real dashboard screen on a generated branch and times it: from mounting until the key
// figures and insight texts are shown (and until the six charts are drawn) against the read floor,
// a raw IndexedDB getAll of every store the dashboard reads; and from a write through the store's
// commands until the screen shows it. Driven by bench/dashboard-browser.ts, one page load per run,
// so every open starts with nothing in memory.

import '@/styles.css';
import { createRoot } from 'react-dom/client';
import { db } from '@/data/db';
import { addRecord } from '@/data/commands';
import { storeRows } from '@/data/row-cache';
import { DashboardScreen } from '@/reporting/DashboardScreen';
import { generateBranch, type Scale } from '../generator';

const DAY = 86_400_000;
const STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths'] as const;

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function rawDatabase(): Promise<IDBDatabase> {
  await db.open(); // creates the stores and indexes of the current schema
  return db.backendDB();
}

/**
 * Fills one store of the page's business store from a generated branch whose last day is today;
 * one store per call, so that no single call outlasts the driver's time-outs.
 */
async function fill(scale: Scale, store: (typeof STORES)[number] | 'settings'): Promise<number> {
  const years = scale === 'typical' ? 1 : 5;
  const data = generateBranch(scale, 1, new Date().setHours(0, 0, 0, 0) - years * 365 * DAY);
  const idb = await rawDatabase();
  let count = 0;
  {
    const records = data[store] as object[];
    await new Promise<void>((resolve, reject) => {
      const tx = idb.transaction(store, 'readwrite');
      for (const record of records) tx.objectStore(store).put(record);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    });
    count += records.length;
  }
  return count;
}

/** Read floor: every store the dashboard reads, with getAll in one transaction. */
async function readFloor(): Promise<number> {
  const idb = await rawDatabase();
  const started = performance.now();
  const tx = idb.transaction([...STORES], 'readonly');
  const all = await Promise.all(STORES.map((store) => request(tx.objectStore(store).getAll())));
  const elapsed = performance.now() - started;
  if (all.every((rows) => rows.length === 0)) throw new Error('the store is empty');
  return elapsed;
}

/** Resolves with the time at which `check` first holds, looked at after every change of `root`. */
function when(root: HTMLElement, check: () => boolean, what: string): Promise<number> {
  return new Promise((resolve, reject) => {
    if (check()) return resolve(performance.now());
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error(`timed out waiting for ${what}`));
    }, 120_000);
    const observer = new MutationObserver(() => {
      if (!check()) return;
      const at = performance.now();
      observer.disconnect();
      clearTimeout(timer);
      resolve(at);
    });
    observer.observe(root, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

const figure = (root: HTMLElement, label: string): string | null => {
  const p = [...root.querySelectorAll('p')].find((e) => e.textContent === label);
  const value = p?.nextElementSibling;
  return value?.tagName === 'P' ? value.textContent : null;
};
const slideText = (root: HTMLElement, title: string) => root.querySelector(`[aria-label="${title}"] p`)?.textContent ?? '';

/** Resolves once nothing under `root` has changed for `ms` milliseconds: the charts are drawn. */
function quiet(root: HTMLElement, ms = 250): Promise<void> {
  return new Promise((resolve) => {
    let timer = setTimeout(done, ms);
    const observer = new MutationObserver(() => {
      clearTimeout(timer);
      timer = setTimeout(done, ms);
    });
    observer.observe(root, { subtree: true, childList: true, characterData: true, attributes: true });
    function done() {
      observer.disconnect();
      resolve();
    }
  });
}

/** The moment every store's rows are in memory, looked at every few milliseconds (for the report). */
function rowsRead(): Promise<number> {
  return new Promise((resolve) => {
    const poll = setInterval(() => {
      if (STORES.every((store) => storeRows(db, store).loaded)) {
        clearInterval(poll);
        resolve(performance.now());
      }
    }, 2);
  });
}

/** One open of the dashboard, then `writes` timed writes of a sale line and of an allocation. */
async function open(writes: number) {
  const floor = await readFloor();
  const root = document.createElement('div');
  root.style.width = '1280px';
  document.body.append(root);
  const started = performance.now();
  const read = rowsRead();
  createRoot(root).render(<DashboardScreen />);
  const shown = await when(root, () => figure(root, 'Feed Records') !== null && slideText(root, 'Money & Profits') !== '', 'the figures');
  const charts = await when(root, () => root.querySelectorAll('svg.recharts-surface').length >= 6, 'the six charts');

  const saleWrites: number[] = [];
  const feedWrites: number[] = [];
  for (let i = 0; i < writes; i++) {
    // Each write is timed on a settled screen, as a user's next save would find it.
    await quiet(root);
    const money = slideText(root, 'Money & Profits');
    let t0 = performance.now();
    await addRecord('sales', {
      salesId: `BENCH-${i}`, customerId: 1, customerName: 'Customer 1', pondId: 1, pondName: 'Pond 1', productId: 1,
      productName: 'Bench', quantitySold: 3, salesPrice: 7.25 + i, currency: 'USD', createdAt: Date.now(),
    });
    saleWrites.push((await when(root, () => slideText(root, 'Money & Profits') !== money, 'the sale to show')) - t0);

    await quiet(root);
    const feedRecords = Number(figure(root, 'Feed Records'));
    t0 = performance.now();
    await addRecord('feed', { itemId: 1, itemName: 'Feed 001', unit: 'Kg', quantityUsed: 2, pondId: 1, pondName: 'Pond 1', createdAt: Date.now() });
    feedWrites.push((await when(root, () => Number(figure(root, 'Feed Records')) === feedRecords + 1, 'the allocation to show')) - t0);
  }
  return { floor, open: shown - started, rows: (await read) - started, charts: charts - started, saleWrites, feedWrites };
}

declare global {
  interface Window {
    dashboardBench: { fill: typeof fill; open: typeof open };
  }
}
window.dashboardBench = { fill, open };
