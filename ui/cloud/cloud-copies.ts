// The owner's branches kept on their other computers, read here from the hosted copy: listed in
// the registry as copies (marked with their home machine), their records read once in full and
// then only what changed after the copy's last change number, deletions included. A copy takes no
// writes but these (see `refuseWrites`).
//
// A branch's home moves with "Keep this branch here": the copy here is brought up to date, the
// hosted copy makes this computer the home if nothing changed meanwhile, and the branch is this
// computer's from then on, its changes numbered after the copy's. The former home learns it at its
// next sync (its changes are refused, or the account's list names another home): its branch then
// turns into a copy, and whatever it had not sent is written to a file first, so nothing is lost.

import { format } from 'date-fns';
import { registry, type Branch, type BranchCopy } from '@/data/branch-registry';
import { describeChange } from '@/data/change-capture';
import type { BusinessStore } from '@/data/db';
import type { Machine } from '@/data/machine';
import type { StoreName } from '@/data/records';
import { CLOUD_STORES } from '@/data/stores';
import { CLOUD_OUTBOX_STORE, CloudError, FROM_COPY_NOTE, forgetCopyState, writeCopyState, type CloudRpc } from './cloud-copy';
import { continueSequenceAfter, PULL_PAGE, pullBranch, unexpected, type CopiedBranch } from './cloud-restore';

/** A branch of the account as a computer that reads copies sees it. */
export interface AccountBranch extends CopiedBranch {
  /** The full copy its records come from; null before the home's first one. */
  copyId: string | null;
  /** When the hosted copy last took a change of the branch. */
  changedAt: number | null;
  /** When the branch's home last called the hosted copy. */
  homeSeenAt: number | null;
}

const time = (value: unknown): number | null => {
  const ms = typeof value === 'string' ? Date.parse(value) : NaN;
  return Number.isFinite(ms) ? ms : null;
};

/** Every branch of the account, oldest first; notes this computer as heard from. */
export async function listAccountBranches(rpc: CloudRpc, machine: Machine): Promise<AccountBranch[]> {
  const answer = await rpc('pondwise_copies', { machine: machine.id, machineName: machine.name });
  if (!Array.isArray(answer)) throw unexpected();
  return answer.map((raw: Record<string, unknown> | null) => {
    const b = raw ?? {};
    if (typeof b.branch !== 'string' || typeof b.machine !== 'string' || !Number.isSafeInteger(b.kept) || typeof b.complete !== 'boolean') throw unexpected();
    return {
      branch: b.branch,
      name: typeof b.name === 'string' ? b.name : '',
      entry: b.entry && typeof b.entry === 'object' ? (b.entry as Record<string, unknown>) : {},
      machine: b.machine,
      machineName: typeof b.machineName === 'string' && b.machineName ? b.machineName : 'another computer',
      kept: b.kept as number,
      complete: b.complete,
      records: Number.isSafeInteger(b.records) ? (b.records as number) : 0,
      updatedAt: typeof b.changedAt === 'string' ? b.changedAt : '',
      copyId: typeof b.copyId === 'string' ? b.copyId : null,
      changedAt: time(b.changedAt),
      homeSeenAt: time(b.homeSeenAt),
    };
  });
}

const text = (entry: Record<string, unknown>, field: string) => (typeof entry[field] === 'string' ? (entry[field] as string) : '');

/** A branch of this computer whose home the account now names elsewhere. */
export interface MovedAway {
  branch: Branch;
  home: AccountBranch;
}

/**
 * Brings the registry in line with the account: each branch kept elsewhere is listed as a copy
 * (new ones unread until their first refresh), the copies' homes and times are updated. Answers
 * whether entries were added and this computer's branches whose home moved away.
 */
export async function mirrorAccount(listing: readonly AccountBranch[], machine: Machine): Promise<{ added: number; movedAway: MovedAway[] }> {
  const db = registry();
  return db.transaction('rw', db.branches, async () => {
    const local = await db.branches.toArray();
    const byUid = new Map(local.filter((b) => b.uid).map((b) => [b.uid!, b]));
    const movedAway: MovedAway[] = [];
    let added = 0;
    for (const home of listing) {
      if (home.machine === machine.id) continue;
      const here = byUid.get(home.branch);
      if (here?.restoring) continue;
      if (here && !here.copy) {
        movedAway.push({ branch: here, home });
        continue;
      }
      const copy: BranchCopy = {
        ...here?.copy,
        machine: home.machine,
        machineName: home.machineName,
        refreshedAt: here?.copy?.refreshedAt ?? null,
        homeSyncedAt: home.homeSeenAt,
        changedAt: home.changedAt,
        lastChangeAt: home.kept > (here?.copy?.kept ?? 0) ? home.changedAt : null,
      };
      const name = home.name || text(home.entry, 'name') || 'Branch';
      if (here) {
        await db.branches.update(here.id, { name, address: text(home.entry, 'address'), phone: text(home.entry, 'phone'), email: text(home.entry, 'email'), copy });
        continue;
      }
      const createdAt = Number(home.entry.createdAt);
      await db.branches.add({
        name,
        address: text(home.entry, 'address'),
        phone: text(home.entry, 'phone'),
        email: text(home.entry, 'email'),
        isPrimary: false,
        createdAt: Number.isSafeInteger(createdAt) && createdAt > 0 ? createdAt : Date.now(),
        uid: home.branch,
        copy,
      });
      added += 1;
    }
    return { added, movedAway };
  });
}

interface ChangesPage {
  changes: { seq: number; store: string; id: number; data: Record<string, unknown> | null }[];
  more: boolean;
  kept: number;
  copyId: string | null;
  complete: boolean;
}

const storeNames = new Set<string>(CLOUD_STORES);

function asChanges(value: unknown): ChangesPage {
  const p = value as Partial<ChangesPage> | null;
  if (!p || !Array.isArray(p.changes) || !Number.isSafeInteger(p.kept) || typeof p.complete !== 'boolean') throw unexpected();
  for (const c of p.changes) {
    if (!c || !storeNames.has(c.store) || !Number.isSafeInteger(c.id) || !Number.isSafeInteger(c.seq) || (c.data !== null && (typeof c.data !== 'object' || c.data.id !== c.id))) {
      throw unexpected();
    }
  }
  return { changes: p.changes, more: p.more === true, kept: p.kept!, copyId: typeof p.copyId === 'string' ? p.copyId : null, complete: p.complete };
}

/** Writes one page of changes (puts and deletions) in one transaction, as records the copy holds. */
async function applyChanges(store: BusinessStore, changes: ChangesPage['changes']): Promise<void> {
  if (!changes.length) return;
  const puts = new Map<StoreName, Record<string, unknown>[]>();
  const deletes = new Map<StoreName, number[]>();
  for (const c of changes) {
    const name = c.store as StoreName;
    if (c.data) (puts.get(name) ?? puts.set(name, []).get(name)!).push(c.data);
    else (deletes.get(name) ?? deletes.set(name, []).get(name)!).push(c.id);
  }
  await store.transaction('rw', [...new Set([...puts.keys(), ...deletes.keys()])], async () => {
    describeChange({ kind: 'restore', bulk: true, note: { ...FROM_COPY_NOTE } });
    for (const [name, ids] of deletes) await store.table(name).bulkDelete(ids);
    for (const [name, rows] of puts) await store.table(name).bulkPut(rows);
  });
}

/** Empties every business store of a copy, to read it afresh. */
async function emptyCopy(store: BusinessStore): Promise<void> {
  await store.transaction('rw', [...CLOUD_STORES], async () => {
    describeChange({ kind: 'restore', bulk: true, note: { ...FROM_COPY_NOTE } });
    for (const name of CLOUD_STORES) await store.table(name).clear();
  });
}

/** Reads every live record of the branch into an emptied copy; answers the first page's change number. */
async function readInFull(rpc: CloudRpc, branch: string, store: BusinessStore): Promise<number> {
  await emptyCopy(store);
  // Changes made while the pages are read come after that number and are read next.
  return pullBranch(rpc, branch, store, undefined, false);
}

export interface RefreshOutcome {
  /** Whether records were written. */
  changed: number;
  /** Whether the copy was read in full (its first reading, or the home made a new full copy). */
  inFull: boolean;
  copy: BranchCopy;
}

/**
 * Brings the copy of a branch kept elsewhere up to date: in full when it was never read or its
 * home made a new full copy since, otherwise only the changes after the copy's change number.
 * A home whose full copy has not reached its end yet leaves the copy as it is. Keeps the copy's
 * state in its registry entry.
 */
export async function refreshCopy(rpc: CloudRpc, branch: Branch, store: BusinessStore): Promise<RefreshOutcome> {
  if (!branch.copy || !branch.uid) throw new Error(`${branch.name} is not a copy of another computer's branch`);
  let copy = branch.copy;
  let changed = 0;
  let inFull = false;
  let copyId = copy.copyId ?? null;
  const changesAfter = (after: number) => rpc('pondwise_changes', { branch: branch.uid, after, limit: PULL_PAGE }).then(asChanges);
  let kept = copy.refreshedAt === null ? 0 : (copy.kept ?? 0);
  let page = await changesAfter(kept);
  for (let readings = 0; ; ) {
    if (!page.complete && (copy.refreshedAt === null || page.copyId !== copyId)) {
      // The home's full copy has not reached its end: the copy read before stays until it has.
      return { changed, inFull, copy };
    }
    if ((copy.refreshedAt === null && !inFull) || page.copyId !== copyId) {
      if (++readings > 3) throw new CloudError('The branch kept changing while it was read; it is read again later', 0);
      kept = await readInFull(rpc, branch.uid, store);
      copyId = page.copyId;
      inFull = true;
      page = await changesAfter(kept);
      continue;
    }
    await applyChanges(store, page.changes);
    changed += page.changes.length;
    if (page.changes.length) kept = Math.max(kept, page.changes[page.changes.length - 1]!.seq);
    if (!page.more) {
      kept = Math.max(kept, page.kept);
      break;
    }
    page = await changesAfter(kept);
  }
  copy = { ...copy, kept, copyId, refreshedAt: Date.now(), lastChangeAt: null };
  await registry().branches.update(branch.id, { copy });
  return { changed, inFull, copy };
}

/**
 * Makes this computer the home of a branch it holds a copy of: brings the copy up to date, asks
 * the hosted copy to move the home (again after reading what changed, should the branch change
 * meanwhile), and continues the branch's change numbers here. Answers the branch as it now is.
 */
export async function keepBranchHere(rpc: CloudRpc, branch: Branch, store: BusinessStore, machine: Machine): Promise<Branch> {
  if (!branch.copy || !branch.uid) throw new Error(`${branch.name} is already kept on this computer`);
  let current = branch;
  for (let attempt = 0; ; attempt++) {
    const { copy } = await refreshCopy(rpc, current, store);
    current = { ...current, copy };
    if (copy.refreshedAt === null) throw new Error(`The records of ${branch.name} have not been copied here yet`);
    try {
      const answer = (await rpc('pondwise_adopt', { branch: branch.uid, machine: machine.id, machineName: machine.name, kept: copy.kept ?? 0 })) as { kept?: unknown } | null;
      if (!answer || !Number.isSafeInteger(answer.kept)) throw unexpected();
      break;
    } catch (error) {
      if (!(error instanceof CloudError && error.hint === 'stale_copy') || attempt >= 2) throw error;
    }
  }
  const kept = current.copy!.kept ?? 0;
  await continueSequenceAfter(store, kept);
  writeCopyState(branch.uid, { copyId: crypto.randomUUID(), at: null, complete: true, kept });
  await registry().branches.update(branch.id, { copy: undefined });
  const keptHere = await registry().branches.get(branch.id);
  if (!keptHere) throw new Error('The branch was not kept');
  return keptHere;
}

/** What a file of changes that never reached the copy is called: the branch, then when. */
export function unsentFileName(branch: string, at: Date): string {
  const safe = branch.replace(/[\u0000-\u001f/\\:*?"<>|]+/g, '-').trim().slice(0, 60) || 'Branch';
  return `Pondwise unsent changes - ${safe} - ${format(at, 'MM-dd-yyyy HHmm')}.zip`;
}

/**
 * Turns a branch of this computer whose home moved elsewhere into a copy of it. Its changes the
 * hosted copy never took are handed to `saveUnsent` first (with their number), and the copy is
 * read afresh at its next refresh. Answers how many changes were unsent.
 */
export async function becomeCopy(moved: MovedAway, store: BusinessStore, saveUnsent: (count: number) => Promise<void>): Promise<number> {
  const { branch, home } = moved;
  const unsent = await store.table(CLOUD_OUTBOX_STORE).count();
  if (unsent > 0) await saveUnsent(unsent);
  const copy: BranchCopy = {
    machine: home.machine,
    machineName: home.machineName,
    refreshedAt: null,
    homeSyncedAt: home.homeSeenAt,
    changedAt: home.changedAt,
    lastChangeAt: home.changedAt,
    kept: 0,
  };
  await registry().branches.update(branch.id, { copy });
  await store.table(CLOUD_OUTBOX_STORE).clear();
  if (branch.uid) forgetCopyState(branch.uid);
  return unsent;
}
