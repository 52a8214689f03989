// The owner's "Cloud copy" switch and the one CopySync of this page. Off by default: then no
// recorder is registered, the outbox stays empty and nothing leaves the computer. On: every
// business write is recorded in its branch's outbox (whoever is signed in), and while the owner's
// session is at hand the copy of every branch of this computer is kept current, the open one
// first. Turning it off empties every branch's outbox and forgets where each copy stood, so
// turning it on again starts with full copies, which also remove from the copy what was deleted
// while it was off.

import * as React from 'react';
import { toast } from 'sonner';
import { runBackup } from '@/backup/backup-commands';
import {
  announceBranchesChanged,
  branchUid,
  getActiveUserId,
  getCurrentBranchId,
  listBranches,
  registry,
  type Branch,
} from '@/data/branch-registry';
import { branchStore } from '@/data/branch-scope';
import { refuseWrites, registerRecorder } from '@/data/change-capture';
import { copyWriteReason } from '@/data/read-only';
import { englishOf } from '@/data/wording';
import { db, type BusinessStore } from '@/data/db';
import { readDurableKey, writeDurableKey } from '@/data/durable-keys';
import { readKey } from '@/data/key-value';
import { committedMachine, DEFAULT_MACHINE_NAME, MACHINE_NAME_MAX, renameMachine, thisMachine, type Machine } from '@/data/machine';
import { getOwnerSession } from '@/accounts/owner';
import { becomeCopy, keepBranchHere, unsentFileName, type MovedAway } from './cloud-copies';
import { CopyReader } from './copy-reader';
import { CLOUD_OUTBOX_STORE, cloudOutboxRecorder, forgetCopyState, type CloudRpc, type CopyIdentity } from './cloud-copy';
import { restorableBranches, restoreCopiedBranch, type CopiedBranch, type RestoreProgress } from './cloud-restore';
import { CopySync, type CopyStatus, type CopyTarget } from './cloud-sync';
import { makeCloudRpc } from './cloud-rpc';

const switchKey = (owner: string) => `cloud-copy-on.${owner}`;

export function cloudCopyOn(): boolean {
  const owner = getActiveUserId();
  return owner !== null && readKey(switchKey(owner)) === '1';
}

let unregister: (() => void) | null = null;
let sync: CopySync | null = null;
let reader: CopyReader | null = null;
const listeners = new Set<() => void>();
const notify = () => listeners.forEach((l) => l());

async function identityOf(branch: Branch): Promise<CopyIdentity> {
  // An entry from before global ids gets one here, once.
  const uid = branch.uid ?? (await branchUid(branch.id));
  const machine = await machineHere();
  return { branch: uid, machine: machine.id, machineName: machine.name, name: branch.name, entry: { ...branch, uid } };
}

/** The open branch as the copy names it; null when it is another computer's branch. */
async function identity(): Promise<CopyIdentity | null> {
  const branchId = getCurrentBranchId();
  if (branchId === null) throw new Error('No branch is open');
  const branch = await registry().branches.get(branchId);
  if (!branch) throw new Error(`There is no branch ${branchId}`);
  return branch.copy ? null : identityOf(branch);
}

const storeOf = branchStore;

/** This computer's own branches other than the open one (a copy of another's is not sent). */
async function otherOwnBranches(): Promise<Branch[]> {
  const current = getCurrentBranchId();
  return (await listBranches()).filter((b) => b.id !== current && !b.copy);
}

async function otherBranches(): Promise<CopyTarget[]> {
  return Promise.all((await otherOwnBranches()).map(async (b) => ({ db: storeOf(b.id), identity: await identityOf(b) })));
}

function accountRpc(): CloudRpc {
  return makeCloudRpc({
    url: (import.meta.env.SUPABASE_URL ?? '').trim(),
    key: (import.meta.env.SUPABASE_PUBLISHABLE_KEY ?? '').trim(),
    token: async () => (await getOwnerSession())?.access_token ?? null,
  });
}

function begin(): void {
  if (sync || getCurrentBranchId() === null) return;
  unregister = registerRecorder(cloudOutboxRecorder);
  const rpc = accountRpc();
  const online = () => navigator.onLine !== false;
  reader = new CopyReader({
    rpc,
    machine: machineHere,
    storeOf,
    online,
    onMovedAway: handOver,
    onChanged: ({ listing }) => {
      if (listing) announceBranchesChanged();
    },
  });
  sync = new CopySync({ db, rpc, identity, otherBranches, online, onNotHome: () => reader?.nudge() });
  sync.subscribe(notify);
  window.addEventListener('online', nudge);
  window.addEventListener('focus', readNow);
  sync.start();
  reader.start();
  notify();
}

const nudge = () => {
  sync?.nudge();
  reader?.nudge();
};
const readNow = () => reader?.nudge();

/**
 * A branch of this computer is kept on another one now: whatever it had not sent is saved as a
 * backup of that branch in Downloads, then it turns into a read-only copy, read afresh.
 */
async function handOver(moved: MovedAway, store: BusinessStore): Promise<void> {
  let fileName = '';
  const unsent = await becomeCopy(moved, store, async () => {
    fileName = unsentFileName(moved.branch.name, new Date());
    await runBackup({ only: [moved.branch], fileName });
  });
  refuseWrites(store.name, englishOf(copyWriteReason({ machineName: moved.home.machineName, refreshedAt: null })));
  const who = moved.home.machineName;
  if (unsent > 0) {
    toast.error(
      `${unsent} ${unsent === 1 ? 'change' : 'changes'} to ${moved.branch.name} had not reached the cloud copy when ${who} took the branch over. They are saved in your Downloads folder as "${fileName}".`,
      { duration: Infinity, closeButton: true },
    );
  } else {
    toast.info(`${moved.branch.name} is kept on ${who} now; this computer shows it read-only.`);
  }
  announceBranchesChanged();
}

/** The owner makes this computer the home of a branch it shows as a copy. */
export async function keepBranchHereNow(branchId: number): Promise<void> {
  const branch = await registry().branches.get(branchId);
  if (!branch?.copy) throw new Error('This branch is already kept on this computer');
  const store = storeOf(branchId);
  await keepBranchHere(accountRpc(), branch, store, await machineHere());
  refuseWrites(store.name, null);
  announceBranchesChanged();
  sync?.nudge();
}

/** Starts keeping the copy when the switch is on; the frame calls it once per page. */
export function startCloudCopyIfOn(): void {
  const owner = getActiveUserId();
  if (owner === null) return;
  // What IndexedDB committed counts: the key-value store may have lost a change made just before
  // a crash. A switch from before it was kept there is carried over once.
  void readDurableKey(switchKey(owner)).then(async (value) => {
    if (value === undefined && readKey(switchKey(owner)) === '1') await writeDurableKey(switchKey(owner), (value = '1'));
    if (value === '1' && getActiveUserId() === owner) begin();
    notify();
  });
}

/** The owner turns the copy on or off on this computer. */
export async function setCloudCopy(on: boolean): Promise<void> {
  const owner = getActiveUserId();
  if (owner === null) throw new Error('Only the owner can change the cloud copy');
  if (on) {
    await writeDurableKey(switchKey(owner), '1');
    begin();
    return;
  }
  await writeDurableKey(switchKey(owner), '0');
  const stopping = [sync, reader];
  sync = null;
  reader = null;
  unregister?.();
  unregister = null;
  window.removeEventListener('online', nudge);
  window.removeEventListener('focus', readNow);
  await Promise.all(stopping.map((s) => s?.stop()));
  await db.table(CLOUD_OUTBOX_STORE).clear();
  const branchId = getCurrentBranchId();
  if (branchId !== null) forgetCopyState(await branchUid(branchId));
  for (const branch of await otherOwnBranches()) {
    await storeOf(branch.id).table(CLOUD_OUTBOX_STORE).clear();
    forgetCopyState(await branchUid(branch.id));
  }
  notify();
}

/** The copy's status, or null while the switch is off. */
export function useCloudCopyStatus(): CopyStatus | null {
  return React.useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => sync?.status ?? null,
  );
}

/** Where the host tells the page about the computer it runs on; absent in a plain browser. */
const HOST_INFO_URL = '/host-info.json';

/**
 * This computer's machine. The first time, it is named after the computer as the host tells it
 * (its host name), or "This computer" where nothing tells it.
 */
export async function machineHere(): Promise<Machine> {
  hostAsked ??= committedMachine().then(() => nameAfterHost());
  await hostAsked;
  return committedMachine();
}

let hostAsked: Promise<void> | null = null;

async function nameAfterHost(): Promise<void> {
  if (thisMachine().name !== DEFAULT_MACHINE_NAME) return;
  try {
    const answer = await fetch(HOST_INFO_URL, { cache: 'no-store' });
    const info = (await answer.json()) as { hostName?: unknown };
    if (typeof info.hostName === 'string' && info.hostName.trim()) renameMachine(info.hostName.trim().slice(0, MACHINE_NAME_MAX));
  } catch {
    // Not served by the host (a browser, the dev server): the default name stays.
  }
}

/** The owner renames this computer as the cloud copy shows it; sent with the next change. */
export function renameThisMachine(name: string): Machine {
  const renamed = renameMachine(name);
  sync?.nudge();
  return renamed;
}

/** The branches of the account's copy that this computer does not have. */
export function branchesToRestore(): Promise<CopiedBranch[]> {
  return restorableBranches(accountRpc());
}

/** Brings a branch of the copy home to this computer; it is then this computer's branch. */
export async function restoreFromCopy(copied: CopiedBranch, onProgress: (p: RestoreProgress) => void) {
  return restoreCopiedBranch(copied, { rpc: accountRpc(), machine: await machineHere(), keepCopy: cloudCopyOn(), onProgress });
}
