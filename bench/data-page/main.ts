// Fills a large branch through the business store and, as the floor, puts the same records
// with raw IndexedDB into a database with the same stores and indexes, one transaction per
// store. The driver reads the timings from window.runDataBench.

import Dexie from 'dexie';
import { openBusinessStore } from '@/data/db';
import { deleteDatabase, openRaw, putAll } from '../raw-idb';
import { branchInserts, generateBranch, recordCount, writeInserts, type BranchData, type Scale } from '../generator';

async function rawFill(db: IDBDatabase, data: BranchData): Promise<void> {
  for (const [store, records] of Object.entries(data)) await putAll(db, store, records);
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function timeFloor(data: BranchData, run: number): Promise<number> {
  const name = `bench_floor_${run}`;
  const db = await openRaw(name);
  const started = performance.now();
  await rawFill(db, data);
  const elapsed = performance.now() - started;
  db.close();
  await deleteDatabase(name);
  return elapsed;
}

async function timeStore(data: BranchData, run: number): Promise<number> {
  const name = `FishPondDB_bench_${run}`;
  const store = openBusinessStore(name);
  await store.open();
  const inserts = branchInserts(data);
  const started = performance.now();
  await writeInserts(store, inserts);
  const elapsed = performance.now() - started;
  store.close();
  await Dexie.delete(name);
  return elapsed;
}

async function runDataBench(scale: Scale, runs: number) {
  const status = document.getElementById('status')!;
  const data = generateBranch(scale, 1);
  const records = recordCount(data);
  const store: number[] = [];
  const floor: number[] = [];
  for (let run = 0; run < runs; run++) {
    status.textContent = `run ${run + 1} of ${runs}`;
    // Alternate which goes first, so drift over the runs lands on both.
    if (run % 2 === 0) {
      floor.push(await timeFloor(data, run));
      store.push(await timeStore(data, run));
    } else {
      store.push(await timeStore(data, run));
      floor.push(await timeFloor(data, run));
    }
  }
  status.textContent = 'done';
  return { records, store, floor, storeMedian: median(store), floorMedian: median(floor) };
}

declare global {
  interface Window {
    runDataBench: typeof runDataBench;
  }
}
window.runDataBench = runDataBench;
