// Restores a large branch from the cloud copy with the program's own restore code, through the
// real gateway, beside the local write floor measured in the same page and run: raw IndexedDB
// puts of the same records, one transaction per store. The database's read floor is measured by
// the driver. The driver calls window.runCloudRestoreBench(settings) and reads the result.

import { makeCloudRpc } from '@/accounts/cloud-rpc';
import { dbNameForBranch, registry } from '@/data/branch-registry';
import { registerRecorder } from '@/data/change-capture';
import { cloudOutboxRecorder } from '@/data/cloud-copy';
import { listCopiedBranches, restoreCopiedBranch } from '@/data/cloud-restore';
import { openBusinessStore } from '@/data/db';
import { STORE_NAMES } from '@/data/records';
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

(window as unknown as { runCloudRestoreBench: typeof runCloudRestoreBench }).runCloudRestoreBench = runCloudRestoreBench;
