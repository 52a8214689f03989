// Restores a large branch from the cloud copy with the program's own restore code, through the
// real gateway, beside the local write floor measured in the same page and run: raw IndexedDB
// puts of the same records, one transaction per store. The database's read floor is measured by
// the driver. The driver calls window.runCloudRestoreBench(settings) and reads the result.
// Before that, the same branch is read as a copy of another computer's branch: its first
// reading (window.readCopyFirst) and, after the driver made one change as its home, a refresh
// (window.refreshCopyOnce).

import { makeCloudRpc } from '@/cloud/cloud-rpc';
import { dbNameForBranch, registry } from '@/data/branch-registry';
import { registerRecorder } from '@/data/change-capture';
import { cloudOutboxRecorder } from '@/cloud/cloud-copy';
import { listAccountBranches, mirrorAccount, refreshCopy } from '@/cloud/cloud-copies';
import { listCopiedBranches, restoreCopiedBranch } from '@/cloud/cloud-restore';
import { openBusinessStore } from '@/data/db';
import { STORE_NAMES } from '@/data/stores';
import { deleteDatabase, openRaw, PROGRAM_IDB_VERSION, putAll, request } from '../raw-idb';

const OWNER = 'bench-cloud-restore-owner';
localStorage.setItem('fp.activeUserId', OWNER);
// As in the program with the copy on: the outbox sees the restore's writes (and leaves them out).
registerRecorder(cloudOutboxRecorder);

export interface CloudRestoreBenchSettings {
  url: string;
  key: string;
  token: string;
  branch: string;
  runs: number;
}

export interface CloudRestoreBenchResult {
  records: number;
  restore: number[];
  writeFloor: number[];
}

async function restoreOnce(settings: CloudRestoreBenchSettings): Promise<{ elapsed: number; records: Record<string, unknown[]>; id: number }> {
  await registry().branches.clear();
  const rpc = makeCloudRpc({ url: settings.url, key: settings.key, token: async () => settings.token });
  const copied = (await listCopiedBranches(rpc)).find((b) => b.branch === settings.branch);
  if (!copied) throw new Error('the branch is not in the copy');
  const machine = { id: crypto.randomUUID(), name: 'Bench PC' };
  const started = performance.now();
  const restored = await restoreCopiedBranch(copied, { rpc, machine, keepCopy: true });
  const elapsed = performance.now() - started;
  const db = await openRaw(dbNameForBranch(restored.id), PROGRAM_IDB_VERSION);
  const records: Record<string, unknown[]> = {};
  for (const store of STORE_NAMES) records[store] = await request(db.transaction(store).objectStore(store).getAll());
  db.close();
  await deleteDatabase(dbNameForBranch(restored.id));
  return { elapsed, records, id: restored.id };
}

async function writeFloor(records: Record<string, unknown[]>): Promise<number> {
  const name = `${OWNER}-floor`;
  await deleteDatabase(name);
  // Made by the program's own schema (with its indexes), then written with plain IndexedDB.
  const made = openBusinessStore(name);
  await made.open();
  made.close();
  const db = await openRaw(name, PROGRAM_IDB_VERSION);
  const started = performance.now();
  for (const [store, rows] of Object.entries(records)) if (rows.length) await putAll(db, store, rows as object[]);
  const elapsed = performance.now() - started;
  db.close();
  await deleteDatabase(name);
  return elapsed;
}

async function runCloudRestoreBench(settings: CloudRestoreBenchSettings): Promise<CloudRestoreBenchResult> {
  const result: CloudRestoreBenchResult = { records: 0, restore: [], writeFloor: [] };
  for (let run = 0; run < settings.runs; run++) {
    const restored = await restoreOnce(settings);
    result.records = Object.values(restored.records).reduce((n, rows) => n + rows.length, 0);
    result.restore.push(restored.elapsed);
    result.writeFloor.push(await writeFloor(restored.records));
  }
  return result;
}

const reader = { id: crypto.randomUUID(), name: 'Office PC' };
const rpcOf = (settings: CloudRestoreBenchSettings) => makeCloudRpc({ url: settings.url, key: settings.key, token: async () => settings.token });

async function copyEntry(settings: CloudRestoreBenchSettings) {
  const entry = (await registry().branches.toArray()).find((b) => b.uid === settings.branch);
  if (!entry?.copy) throw new Error('the branch is not listed as a copy');
  return entry;
}

/** Lists the account and reads the branch as a copy for the first time; answers the time of the reading and the records read. */
async function readCopyFirst(settings: CloudRestoreBenchSettings): Promise<{ elapsed: number; records: number }> {
  await registry().branches.clear();
  const rpc = rpcOf(settings);
  const started = performance.now();
  await mirrorAccount(await listAccountBranches(rpc, reader), reader);
  const entry = await copyEntry(settings);
  const store = openBusinessStore(dbNameForBranch(entry.id));
  await refreshCopy(rpc, entry, store);
  const elapsed = performance.now() - started;
  let records = 0;
  for (const name of STORE_NAMES) records += await store.table(name).count();
  store.close();
  return { elapsed, records };
}

/** Brings the copy read before up to date; answers the time and how many records changed. */
async function refreshCopyOnce(settings: CloudRestoreBenchSettings): Promise<{ elapsed: number; changed: number }> {
  const entry = await copyEntry(settings);
  const store = openBusinessStore(dbNameForBranch(entry.id));
  const started = performance.now();
  const { changed } = await refreshCopy(rpcOf(settings), entry, store);
  const elapsed = performance.now() - started;
  store.close();
  await deleteDatabase(store.name);
  return { elapsed, changed };
}

Object.assign(window, { runCloudRestoreBench, readCopyFirst, refreshCopyOnce });
