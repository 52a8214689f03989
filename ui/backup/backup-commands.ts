// Backup and restore against this machine's databases: reading every branch store, the branch
// registry, the owner's staff accounts and the carried preferences into an archive, and writing
// an accepted archive back.
//
// Long work hands the page back to the browser at least every few dozen milliseconds, so the
// progress shown moves and the page keeps answering; writes to a store are cut into batches
// inside the store's one transaction, which is never left open across such a pause.

import {
  dbNameForBranch,
  getActiveUserId,
  listBranches,
  registry,
  setCurrentBranchId,
  type Branch,
} from '@/data/branch-registry';
import { handOverFile } from '@/components/download';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { listKeys, readKey, writeKey } from '@/data/key-value';
import { changeAuthor, describeChange, newGroupId } from '@/data/change-capture';
import { JOURNAL_STORE } from '@/data/journal-recorder';
import { staffRegistry, type StaffAccount } from '@/accounts/staff-db';
import { BackupArchiveWriter, type WrittenArchive } from './backup-archive';
import {
  BACKUP_EVENT,
  BACKUP_MEDIA_TYPE,
  BRANCH_STORES,
  type BranchStore,
  branchToOpen,
  isCarriedKey,
  LAST_BACKUP_KEY,
  placeStaff,
  restoredKey,
  STORES_EMPTIED_WHEN_ABSENT,
  type BackupContent,
} from './backup-format';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  reading: { id: 'backup.progress.reading', defaultMessage: 'Reading branch {index} of {count}…' },
  packing: { id: 'backup.progress.packing', defaultMessage: 'Packing branch {index} of {count}…' },
  finishing: { id: 'backup.progress.finishing', defaultMessage: 'Finishing…' },
  restoringSettings: { id: 'backup.progress.restoringSettings', defaultMessage: 'Restoring settings…' },
  restoringBranch: { id: 'backup.progress.restoringBranch', defaultMessage: 'Restoring branch {index} of {count}…' },
  restoringStaff: { id: 'backup.progress.restoringStaff', defaultMessage: 'Restoring staff accounts…' },
  restored: { id: 'backup.progress.restored', defaultMessage: 'Restore complete' },
});

export interface Progress {
  /** What is being done, e.g. "Reading branch 1 of 2…". */
  label: string;
  /** 0 to 1. */
  fraction: number;
}

export type ProgressListener = (progress: Progress) => void;

/** Resolves on a later task, after the browser had a chance to paint and handle input. */
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/** A pause that yields only once `budgetMs` of work has passed since the last one. */
export function pacer(budgetMs = 40): () => Promise<void> {
  let last = performance.now();
  return async () => {
    if (performance.now() - last < budgetMs) return;
    await nextTask();
    last = performance.now();
  };
}

/** Hands the archive to the host as a file download. */
export function saveDownload(bytes: Uint8Array, fileName: string): void {
  handOverFile(bytes as Uint8Array<ArrayBuffer>, fileName, BACKUP_MEDIA_TYPE);
}

export interface BackupOptions {
  onProgress?: ProgressListener;
  /** Where the archive goes; the host's file download unless a test catches it. */
  save?: (bytes: Uint8Array, fileName: string) => void;
  now?: () => Date;
  pause?: () => Promise<void>;
  /** Only these branches, as a file of their own: the time of the last backup is left as it was. */
  only?: readonly Branch[];
  /** The archive's file name instead of the dated backup name. */
  fileName?: string;
}

async function readStores(database: BusinessStore, onStore: (done: number) => void) {
  const tables = {} as Record<BranchStore, unknown[]>;
  for (const [index, name] of BRANCH_STORES.entries()) {
    try {
      tables[name] = await database.table(name).toArray();
    } catch {
      // A store that cannot be read goes into the archive empty rather than stopping the backup.
      tables[name] = [];
    }
    onStore(index + 1);
  }
  return tables;
}

async function readStaff(ownerUserId: string | null): Promise<StaffAccount[]> {
  try {
    const staff = staffRegistry().staff;
    return await (ownerUserId ? staff.where('ownerUserId').equals(ownerUserId).sortBy('id') : staff.toArray());
  } catch {
    return [];
  }
}

/**
 * Writes every local database of the active owner into one archive and hands it over as a
 * download, then records the time. A branch database that cannot be opened ends the backup with
 * its error and no file.
 */
export async function runBackup(options: BackupOptions = {}): Promise<WrittenArchive> {
  const { onProgress, save = saveDownload, now = () => new Date(), pause = pacer(), only } = options;
  const userId = getActiveUserId();
  const branches = (only ?? (await listBranches())).filter((b) => b.id !== undefined && b.id !== null);
  const writer = new BackupArchiveWriter(now(), pause);
  const share = 0.95 / Math.max(branches.length, 1);

  for (const [index, branch] of branches.entries()) {
    const base = index * share;
    const place = { index: index + 1, count: branches.length };
    onProgress?.({ label: formatMessage(m.reading, place), fraction: base });
    const database = openBusinessStore(dbNameForBranch(branch.id));
    let tables: Record<BranchStore, unknown[]>;
    try {
      await database.open();
      tables = await readStores(database, (done) =>
        onProgress?.({ label: formatMessage(m.reading, place), fraction: base + (share / 2) * (done / BRANCH_STORES.length) }),
      );
    } finally {
      database.close();
    }
    const total = Object.values(tables).reduce((n, records) => n + records.length, 0);
    let packed = 0;
    await writer.addBranch({ branch, tables }, (records) => {
      packed += records;
      onProgress?.({ label: formatMessage(m.packing, place), fraction: base + share / 2 + (share / 2) * (packed / Math.max(total, 1)) });
    });
  }

  onProgress?.({ label: formatMessage(m.finishing), fraction: 0.95 });
  const storage: [string, string][] = [];
  for (const key of listKeys()) {
    if (!isCarriedKey(key)) continue;
    const value = readKey(key);
    if (value !== null) storage.push([key, value]);
  }
  const archive = await writer.finish({ userId, storage, staff: await readStaff(userId) });
  const fileName = options.fileName ?? archive.fileName;
  save(archive.bytes, fileName);
  onProgress?.({ label: formatMessage(m.finishing), fraction: 1 });
  if (only) return { ...archive, fileName };
  try {
    writeKey(LAST_BACKUP_KEY, String(Date.now()));
    window.dispatchEvent(new Event(BACKUP_EVENT));
  } catch {
    // The archive is already handed over; a time that cannot be kept is not worth a failure.
  }
  return archive;
}

// ---------------------------------------------------------------------------------------------
// Restore

const BATCH = 4000;

/**
 * Empties a store and puts `records` back with their own ids, in ONE transaction: a store that
 * fails part-way keeps the records it had. The writes are recorded as a restore, without reading
 * the records they replace; the journal takes one entry for the whole restore instead.
 */
async function replaceStore(
  database: BusinessStore,
  name: BranchStore,
  records: readonly Record<string, unknown>[],
  onBatch: (written: number) => void,
): Promise<void> {
  const table = database.table(name);
  await database.transaction('rw', table, async () => {
    describeChange({ kind: 'restore', bulk: true });
    await table.clear();
    // One batch is always queued behind the one being written, so the database never waits for
    // the page, and the page gets a turn each time a batch completes.
    const inFlight: Promise<unknown>[] = [];
    const sizes: number[] = [];
    for (let at = 0; at < records.length; at += BATCH) {
      const batch = records.slice(at, at + BATCH);
      const writing = table.bulkPut(batch);
      // Awaited below; a failure while another batch is awaited must not count as unhandled.
      writing.catch(() => undefined);
      inFlight.push(writing);
      sizes.push(batch.length);
      if (inFlight.length > 1) {
        await inFlight.shift();
        onBatch(sizes.shift()!);
      }
    }
    for (const pending of inFlight) {
      await pending;
      onBatch(sizes.shift()!);
    }
  });
}

/** The journal's own line for a restore, added after the archive's journal is back. */
async function journalRestore(database: BusinessStore, branchId: number, records: number): Promise<void> {
  const { who } = changeAuthor();
  try {
    await database.journal.add({
      at: Date.now(),
      who,
      branch: String(branchId),
      store: '',
      kind: 'restore',
      group: newGroupId(),
      refs: [],
      changes: [],
      summary: `Restored from a backup: ${records} ${records === 1 ? 'record' : 'records'}`,
    });
  } catch {
    // The data is back; a journal line that cannot be written does not undo that.
  }
}

function restorePreferences(storage: NonNullable<BackupContent['storage']>, currentOwner: string | null) {
  for (const [key, value] of Object.entries(storage.storage)) {
    if (typeof value !== 'string') continue;
    const target = restoredKey(key, storage.userId, currentOwner);
    if (target === null) continue;
    try {
      writeKey(target, value);
    } catch {
      // A key that cannot be written is skipped; the rest of the restore goes on.
    }
  }
}

async function restoreRegistry(branches: readonly Branch[]) {
  const db = registry();
  await db.transaction('rw', db.branches, async () => {
    await db.branches.clear();
    await db.branches.bulkPut([...branches]);
  });
}

async function restoreStaff(archived: readonly StaffAccount[], currentOwner: string | null) {
  const db = staffRegistry();
  await db.transaction('rw', db.staff, async () => {
    const onMachine = await db.staff.toArray();
    const placement = placeStaff(archived, onMachine, currentOwner);
    await db.staff.bulkDelete(placement.deleteIds);
    // Own ids first: an added account then takes an id above every restored one.
    await db.staff.bulkPut(placement.put);
    await db.staff.bulkAdd(placement.add);
  });
}

/**
 * Writes an accepted archive back: preferences, the branch list, every branch's stores, the
 * staff accounts and the current branch, in this order. Failures of single steps are skipped
 * and the rest still runs; a branch database that cannot be opened ends the restore with its
 * error. The page must be reloaded afterwards.
 */
export async function restoreBackup(content: BackupContent, onProgress?: ProgressListener): Promise<void> {
  const currentOwner = getActiveUserId();
  onProgress?.({ label: formatMessage(m.restoringSettings), fraction: 0 });
  if (content.storage) restorePreferences(content.storage, currentOwner);

  try {
    await restoreRegistry(content.branches);
  } catch {
    // The branch list stays as it was; the branch stores are still restored.
  }

  const withTables = content.branches.filter((b) => content.branchTables.has(b.id));
  const total = withTables.reduce(
    (n, b) => n + Object.values(content.branchTables.get(b.id)!).reduce((m, records) => m + (records?.length ?? 0), 0),
    0,
  );
  let written = 0;
  for (const [index, branch] of withTables.entries()) {
    const tables = content.branchTables.get(branch.id)!;
    const label = formatMessage(m.restoringBranch, { index: index + 1, count: withTables.length });
    onProgress?.({ label, fraction: written / Math.max(total, 1) });
    const database = openBusinessStore(dbNameForBranch(branch.id));
    try {
      await database.open();
      let restored = 0;
      for (const name of BRANCH_STORES) {
        const records = tables[name] ?? (STORES_EMPTIED_WHEN_ABSENT.has(name) ? [] : undefined);
        if (!records) continue;
        const before = written;
        try {
          await replaceStore(database, name, records, (count) => {
            written += count;
            onProgress?.({ label, fraction: written / Math.max(total, 1) });
          });
          if (name !== JOURNAL_STORE) restored += records.length;
        } catch {
          // The store keeps its old records; the others are still restored.
          written = before + records.length;
        }
      }
      await journalRestore(database, branch.id, restored);
    } finally {
      database.close();
    }
  }

  if (content.staff) {
    onProgress?.({ label: formatMessage(m.restoringStaff), fraction: 1 });
    try {
      await restoreStaff(content.staff, currentOwner);
    } catch {
      // The staff accounts stay as they were.
    }
  }

  const current = branchToOpen(content.branches);
  if (current !== null) setCurrentBranchId(current);
  onProgress?.({ label: formatMessage(m.restored), fraction: 1 });
}
