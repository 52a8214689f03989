// Backs up and restores a large two-branch business with the program's own backup code, beside
// its floors measured in the same page and run:
// - write floor: raw IndexedDB puts of the same records, one transaction per store;
// - read floor: raw IndexedDB getAll of every store of both branches;
// - ZIP floor: fflate zipSync (DEFLATE level 6) of the same JSON texts the archive holds.
// It also records the longest time the page went without running a timer while backup and
// restore ran, the measure of a page that stays responsive. The driver calls
// window.runBackupBench(runs) and reads the result.

import { zipSync, type Zippable } from 'fflate';
import { openBackupArchive } from '@/backup/backup-archive';
import { pacer, restoreBackup, runBackup } from '@/backup/backup-commands';
import { BACKUP_KIND, README_TEXT } from '@/backup/backup-format';
import { registry, type Branch } from '@/data/branch-registry';
import { STORE_NAMES } from '@/data/stores';
import { deleteDatabase, openRaw, PROGRAM_IDB_VERSION, putAll, request } from '../raw-idb';
import { generateBranch, recordCount, type BranchData, type Scale } from '../generator';

const OWNER = 'bench-backup-owner';
localStorage.setItem('fp.activeUserId', OWNER);

const BRANCHES: Branch[] = [
  { id: 1, name: 'Lakeside', address: '1 Lake Road', phone: '5550100', email: 'a@example.com', isPrimary: true, createdAt: 1 },
  { id: 2, name: 'Riverside', address: '9 River Road', phone: '5550199', email: 'b@example.com', isPrimary: false, createdAt: 2 },
];
const dbName = (branchId: number) => `FishPondDB_${OWNER}_${branchId}`;

/** Fresh databases filled by raw puts; returns the time of the puts alone (the write floor). */
async function writeFloor(data: readonly BranchData[]): Promise<number> {
  let elapsed = 0;
  for (const [index, branch] of BRANCHES.entries()) {
    await deleteDatabase(dbName(branch.id));
    const db = await openRaw(dbName(branch.id), PROGRAM_IDB_VERSION);
    const started = performance.now();
    for (const [store, records] of Object.entries(data[index])) await putAll(db, store, records);
    elapsed += performance.now() - started;
    db.close();
  }
  return elapsed;
}

async function readFloor(): Promise<{ elapsed: number; tables: Record<string, unknown[]>[] }> {
  const tables: Record<string, unknown[]>[] = [];
  let elapsed = 0;
  for (const branch of BRANCHES) {
    const db = await openRaw(dbName(branch.id), PROGRAM_IDB_VERSION);
    const started = performance.now();
    const read: Record<string, unknown[]> = {};
    for (const store of STORE_NAMES) read[store] = await request(db.transaction(store).objectStore(store).getAll());
    elapsed += performance.now() - started;
    tables.push(read);
    db.close();
  }
  return { elapsed, tables };
}

function zipFloor(tables: Record<string, unknown[]>[]): number {
  const encoder = new TextEncoder();
  const mtime = new Date();
  const texts: Record<string, string> = {};
  BRANCHES.forEach((branch, i) => (texts[`branches/branch-${branch.id}.json`] = JSON.stringify({ branch, tables: tables[i] })));
  texts['registry/branches.json'] = JSON.stringify(BRANCHES);
  texts['storage/storage.json'] = JSON.stringify({ userId: OWNER, storage: {} });
  texts['staff/staff.json'] = '[]';
  texts['manifest.json'] = JSON.stringify({ app: 'pondwise', kind: BACKUP_KIND, schema: 3, exportedAt: 0 }, null, 2);
  texts['README.txt'] = README_TEXT;
  const files: Zippable = {};
  for (const [name, text] of Object.entries(texts)) files[name] = [encoder.encode(text), { level: 6, mtime }];
  const started = performance.now();
  zipSync(files);
  return performance.now() - started;
}

/** Runs `work` while a timer ticks, reporting its time and the longest gap between ticks. */
async function watched<T>(work: () => Promise<T>): Promise<{ elapsed: number; longestGap: number; value: T }> {
  let last = performance.now();
  let longestGap = 0;
  const timer = setInterval(() => {
    const now = performance.now();
    longestGap = Math.max(longestGap, now - last);
    last = now;
  }, 10);
  const started = performance.now();
  try {
    const value = await work();
    return { elapsed: performance.now() - started, longestGap: Math.max(longestGap, performance.now() - last), value };
  } finally {
    clearInterval(timer);
  }
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function runBackupBench(runs: number, scale: Scale = 'large') {
  const data = [generateBranch(scale, 1), generateBranch(scale, 2)];
  const records = data.reduce((n, d) => n + recordCount(d), 0);
  await registry().branches.bulkPut(BRANCHES);
  const result = {
    records,
    archiveBytes: 0,
    writeFloor: [] as number[],
    readFloor: [] as number[],
    zipFloor: [] as number[],
    backup: [] as number[],
    backupGap: [] as number[],
    restore: [] as number[],
    restoreGap: [] as number[],
  };
  for (let run = 0; run < runs; run++) {
    result.writeFloor.push(await writeFloor(data));
    const read = await readFloor();
    result.readFloor.push(read.elapsed);
    result.zipFloor.push(zipFloor(read.tables));

    let archive: Uint8Array = new Uint8Array(0);
    const backup = await watched(() => runBackup({ save: (bytes) => (archive = bytes) }));
    result.backup.push(backup.elapsed);
    result.backupGap.push(backup.longestGap);
    result.archiveBytes = archive.length;

    // Restored over the records already there, as on the machine that made the backup.
    const restore = await watched(async () => {
      const opened = await openBackupArchive('bench.zip', archive, { pause: pacer() });
      if (!opened.ok) throw new Error(opened.message.defaultMessage);
      await restoreBackup(opened.content);
      return opened.content.summary.recordCount;
    });
    if (restore.value !== records) throw new Error(`restored ${restore.value} records of ${records}`);
    result.restore.push(restore.elapsed);
    result.restoreGap.push(restore.longestGap);
  }
  for (const branch of BRANCHES) await deleteDatabase(dbName(branch.id));
  return {
    ...result,
    medians: {
      writeFloor: median(result.writeFloor),
      readFloor: median(result.readFloor),
      zipFloor: median(result.zipFloor),
      backup: median(result.backup),
      restore: median(result.restore),
      backupGap: Math.max(...result.backupGap),
      restoreGap: Math.max(...result.restoreGap),
    },
  };
}

export type BackupBenchResult = Awaited<ReturnType<typeof runBackupBench>>;

declare global {
  interface Window {
    runBackupBench: typeof runBackupBench;
  }
}
window.runBackupBench = runBackupBench;
