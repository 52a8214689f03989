// Bringing a branch home from the cloud copy: on a computer that lacks it (a new one, or one whose
// data folder was lost), the owner picks one of the account's branches and gets it back here with
// every store and record as the copy holds them, ids included.
//
// The branch is made this computer's first (`pondwise_adopt`), so its former home can no longer
// write to the copy while it is read back; the records then come page by page, each page written
// in one transaction as a restore that the outbox does not record (the copy holds them already),
// while the next page is on its way. Last, the outbox's sequence is moved past the copy's last
// change, so the next change made here follows it and the copy accepts it. Until the end the
// registry entry is marked `restoring`, so a restore cut short is never opened and is done again
// from the start when the owner asks for it again.

import Dexie from 'dexie';
import { dbNameForBranch, listBranches, registry, type Branch } from '@/data/branch-registry';
import { changeAuthor, describeChange, newGroupId } from '@/data/change-capture';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import type { Machine } from '@/data/machine';
import type { StoreName } from '@/data/records';
import { CLOUD_STORES } from '@/data/stores';
import { CLOUD_OUTBOX_STORE, CloudError, FROM_COPY_NOTE, forgetCopyState, writeCopyState, type CloudRpc } from './cloud-copy';

/** A branch as the account's copy lists it. */
export interface CopiedBranch {
  branch: string;
  name: string;
  /** The branch's registry entry on its home computer. */
  entry: Record<string, unknown>;
  machine: string;
  machineName: string;
  /** The copy's last change number. */
  kept: number;
  /** Whether a full copy of the branch ever reached its end; one that did not cannot be restored. */
  complete: boolean;
  records: number;
  updatedAt: string;
}

export const unexpected = () => new CloudError('The cloud copy gave an answer that is not the one expected', 0);

function asCopiedBranches(value: unknown): CopiedBranch[] {
  if (!Array.isArray(value)) throw unexpected();
  return value.map((b: Partial<CopiedBranch> | null) => {
    if (
      !b ||
      typeof b.branch !== 'string' ||
      typeof b.machine !== 'string' ||
      !Number.isSafeInteger(b.kept) ||
      !Number.isSafeInteger(b.records) ||
      typeof b.complete !== 'boolean'
    ) {
      throw unexpected();
    }
    return {
      branch: b.branch,
      name: typeof b.name === 'string' ? b.name : '',
      entry: b.entry && typeof b.entry === 'object' ? b.entry : {},
      machine: b.machine,
      machineName: typeof b.machineName === 'string' ? b.machineName : '',
      kept: b.kept!,
      complete: b.complete,
      records: b.records!,
      updatedAt: typeof b.updatedAt === 'string' ? b.updatedAt : '',
    };
  });
}

/** Every branch of the account's copy, oldest first. */
export async function listCopiedBranches(rpc: CloudRpc): Promise<CopiedBranch[]> {
  return asCopiedBranches(await rpc('pondwise_branches', {}));
}

/** The copied branches this computer does not have, and whether each can be restored. */
export async function restorableBranches(rpc: CloudRpc): Promise<CopiedBranch[]> {
  const [copied, local] = await Promise.all([listCopiedBranches(rpc), listBranches()]);
  // A branch read here as a copy of another computer's can be brought home too.
  const here = new Set(local.filter((b) => !b.copy).map((b) => b.uid));
  return copied.filter((b) => !here.has(b.branch));
}

export interface RestoreProgress {
  written: number;
  total: number;
}

interface PulledRecord {
  store: string;
  id: number;
  data: Record<string, unknown>;
}

interface PulledPage {
  records: PulledRecord[];
  next: { store: string; id: number } | null;
  kept: number;
}

const storeNames = new Set<string>(CLOUD_STORES);

function asPage(value: unknown): PulledPage {
  const p = value as Partial<PulledPage> | null;
  if (!p || !Array.isArray(p.records) || !Number.isSafeInteger(p.kept)) throw unexpected();
  for (const r of p.records as Partial<PulledRecord>[]) {
    if (!r || !storeNames.has(r.store as string) || !Number.isSafeInteger(r.id) || !r.data || r.data.id !== r.id) throw unexpected();
  }
  return { records: p.records, next: p.next ?? null, kept: p.kept! };
}

/** Records per page read from the copy: the most one call may ask for. */
export const PULL_PAGE = 5000;

/** Writes one page into its stores in one transaction, as records the copy already holds. */
async function writePage(store: BusinessStore, records: readonly PulledRecord[]): Promise<void> {
  const byStore = new Map<StoreName, Record<string, unknown>[]>();
  for (const r of records) {
    const rows = byStore.get(r.store as StoreName);
    if (rows) rows.push(r.data);
    else byStore.set(r.store as StoreName, [r.data]);
  }
  if (!byStore.size) return;
  await store.transaction('rw', [...byStore.keys()], async () => {
    describeChange({ kind: 'restore', bulk: true, note: { ...FROM_COPY_NOTE } });
    for (const [name, rows] of byStore) await store.table(name).bulkPut(rows);
  });
}

/**
 * Reads every live record of a copied branch into `store`, a page at a time, writing each page
 * while the next is read. Answers the copy's last change number.
 */
export async function pullBranch(
  rpc: CloudRpc,
  branch: string,
  store: BusinessStore,
  onPage: (written: number) => void = () => {},
  /** Whether a change to the branch while it is read fails the read; otherwise its reader reads the changes after. */
  steady = true,
): Promise<number> {
  const read = (after: PulledPage['next']) => rpc('pondwise_pull', { branch, after, limit: PULL_PAGE }).then(asPage);
  let page = await read(null);
  const kept = page.kept;
  for (;;) {
    const next = page.next ? read(page.next) : null;
    // Awaited below; a failure while this page is written must not count as unhandled.
    next?.catch(() => undefined);
    await writePage(store, page.records);
    onPage(page.records.length);
    if (!next) return kept;
    page = await next;
    if (steady && page.kept !== kept) throw new CloudError('The branch changed in the cloud copy while it was read; restore it again', 0);
  }
}

/** Moves the outbox's sequence so that the next change made here is numbered above `kept`. */
export async function continueSequenceAfter(store: BusinessStore, kept: number): Promise<void> {
  if (kept < 1) return;
  const outbox = store.table(CLOUD_OUTBOX_STORE);
  // A key given explicitly raises the store's key generator above it; deleting the entry does
  // not lower it again.
  await store.transaction('rw', outbox, async () => {
    await outbox.put({ seq: kept, store: '', id: 0, data: null });
    await outbox.delete(kept);
  });
}

function entryText(entry: Record<string, unknown>, field: string): string {
  const value = entry[field];
  return typeof value === 'string' ? value : '';
}

/** The registry entry for a branch coming home, marked as being restored. */
async function registryEntryFor(copied: CopiedBranch): Promise<number> {
  const db = registry();
  return db.transaction('rw', db.branches, async () => {
    const all = await db.branches.toArray();
    const earlier = all.find((b) => b.uid === copied.branch);
    if (earlier && !earlier.restoring && !earlier.copy) throw new Error(`The branch "${earlier.name}" is already on this computer`);
    const createdAt = Number(copied.entry.createdAt);
    const fields: Omit<Branch, 'id'> = {
      name: copied.name || entryText(copied.entry, 'name') || 'Restored branch',
      address: entryText(copied.entry, 'address'),
      phone: entryText(copied.entry, 'phone'),
      email: entryText(copied.entry, 'email'),
      // One primary branch per computer: the one here stays so.
      isPrimary: copied.entry.isPrimary === true && !all.some((b) => b.isPrimary && b.uid !== copied.branch),
      createdAt: Number.isSafeInteger(createdAt) && createdAt > 0 ? createdAt : Date.now(),
      uid: copied.branch,
      restoring: true,
    };
    if (earlier) {
      await db.branches.put({ ...fields, id: earlier.id } as Branch);
      return earlier.id;
    }
    return db.branches.add(fields);
  });
}

export interface RestoreOptions {
  rpc: CloudRpc;
  machine: Machine;
  /** Whether this computer keeps the copy current: then the restored branch's copy counts as complete. */
  keepCopy: boolean;
  onProgress?: (progress: RestoreProgress) => void;
}

/**
 * Brings a copied branch home to this computer and makes it this computer's branch. Answers its
 * registry entry. A branch already here is refused; one whose copy never completed too.
 */
export async function restoreCopiedBranch(copied: CopiedBranch, options: RestoreOptions): Promise<Branch> {
  const { rpc, machine } = options;
  if (!copied.complete) throw new Error(`The copy of "${copied.name}" was never completed; it cannot be restored`);
  const id = await registryEntryFor(copied);
  const name = dbNameForBranch(id);
  // A restore cut short left records behind: start again from an empty store.
  await Dexie.delete(name);
  const store = openBusinessStore(name);
  try {
    const adopted = (await rpc('pondwise_adopt', { branch: copied.branch, machine: machine.id, machineName: machine.name })) as { kept?: unknown } | null;
    if (!adopted || !Number.isSafeInteger(adopted.kept)) throw unexpected();
    let written = 0;
    options.onProgress?.({ written, total: copied.records });
    const kept = await pullBranch(rpc, copied.branch, store, (n) => {
      written += n;
      options.onProgress?.({ written, total: Math.max(written, copied.records) });
    });
    await continueSequenceAfter(store, kept);
    await store.journal.add({
      at: Date.now(),
      who: changeAuthor().who,
      branch: String(id),
      store: '',
      kind: 'restore',
      group: newGroupId(),
      refs: [],
      changes: [],
      summary: `Restored from the cloud copy: ${written} ${written === 1 ? 'record' : 'records'}`,
    });
    if (options.keepCopy) writeCopyState(copied.branch, { copyId: crypto.randomUUID(), at: null, complete: true, kept });
    else forgetCopyState(copied.branch);
    await registry().branches.update(id, { restoring: undefined });
    const restored = await registry().branches.get(id);
    if (!restored) throw new Error('The restored branch was not kept');
    return restored;
  } finally {
    store.close();
  }
}
