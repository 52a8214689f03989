// Which owner's data is open, which branches that owner has and which one is current.
// The registry database and the business store are bound once per page load; every change of
// owner or branch is stored and then takes effect through a reload.

import Dexie, { type Table } from 'dexie';
import { readKey, removeKey, writeKey } from './key-value';
import { reloadPage } from './navigation';

export const ACTIVE_USER_KEY = 'fp.activeUserId';
export const CURRENT_BRANCH_KEY = 'fp.currentBranchId';
export const PENDING_STORE_NAME = 'FishPondDB_pending';
export const ALL_BRANCHES_KEY = 'fp.allBranches';
/** Fired on the window when branches appeared, became readable or changed between kept here and copy. */
export const BRANCHES_CHANGED_EVENT = 'pondwise:branches-changed';

export function announceBranchesChanged(): void {
  window.dispatchEvent(new Event(BRANCHES_CHANGED_EVENT));
}

/**
 * What this machine knows of a branch kept on another machine, whose records here are a copy
 * brought from the owner's hosted copy. Written by the cloud copy; read to keep the copy read-only
 * and to say how current it is.
 */
export interface BranchCopy {
  /** The id and name of the machine the branch is kept on. */
  machine?: string;
  machineName: string;
  /** When the copy here was last brought up to date; null while its records never arrived. */
  refreshedAt: number | null;
  /** When the branch's home machine last sent its changes to the hosted copy, if known. */
  homeSyncedAt?: number | null;
  /** The latest change to the branch made elsewhere, if the hosted copy knows of a newer one than this copy holds. */
  lastChangeAt?: number | null;
  /** The hosted copy's change number this copy holds everything up to. */
  kept?: number;
  /** The full copy of the home machine this copy was read from; a new one means reading it afresh. */
  copyId?: string | null;
  /** When the hosted copy last took a change of the branch, as last heard. */
  changedAt?: number | null;
}

export interface Branch {
  id: number;
  name: string;
  address: string;
  phone: string;
  email: string;
  isPrimary: boolean;
  createdAt: number;
  /**
   * The branch's global id, the same on every computer and in the cloud copy. Made when the
   * branch is created; branches from before it was kept get one when the registry is upgraded,
   * those restored from older archives through `branchUid`.
   */
  uid?: string;
  /** Present on a branch whose home is another machine. */
  copy?: BranchCopy;
  /** Set while the branch is being brought here from the cloud copy; such a branch is not opened. */
  restoring?: boolean;
}

export class BranchRegistry extends Dexie {
  branches!: Table<Branch, number, Omit<Branch, 'id'>>;

  constructor(name: string, options?: ConstructorParameters<typeof Dexie>[1]) {
    super(name, options);
    this.version(1).stores({ branches: '++id, isPrimary, createdAt' });
    // Adds the global id to every branch; nothing else changes.
    this.version(2)
      .stores({ branches: '++id, isPrimary, createdAt' })
      .upgrade((tx) =>
        tx
          .table('branches')
          .toCollection()
          .modify((branch: Branch) => {
            if (!branch.uid) branch.uid = crypto.randomUUID();
          }),
      );
  }
}

export function getActiveUserId(): string | null {
  const stored = readKey(ACTIVE_USER_KEY);
  return stored ? stored : null;
}

export function setActiveUserId(userId: string | null | undefined): void {
  const next = userId ? userId : null;
  if (next === getActiveUserId()) return;
  if (next === null) removeKey(ACTIVE_USER_KEY);
  else writeKey(ACTIVE_USER_KEY, next);
  reloadPage();
}

function currentBranchKey(): string {
  const userId = getActiveUserId();
  return userId ? `${CURRENT_BRANCH_KEY}.${userId}` : CURRENT_BRANCH_KEY;
}

/** The current branch of the active user; anything but a positive whole number counts as none. */
export function getCurrentBranchId(): number | null {
  const text = readKey(currentBranchKey());
  if (text === null || text.trim() === '') return null;
  const id = Number(text);
  return Number.isSafeInteger(id) && id > 0 ? id : null;
}

export function setCurrentBranchId(branchId: number): void {
  if (!Number.isSafeInteger(branchId) || branchId <= 0) {
    throw new Error(`Not a branch id: ${branchId}`);
  }
  writeKey(currentBranchKey(), String(branchId));
}

/** Forgets the active user's current branch, so the next page load opens the pending store. */
export function clearCurrentBranchId(): void {
  removeKey(currentBranchKey());
}

export function dbNameForBranch(branchId: number): string {
  const userId = getActiveUserId();
  return userId ? `FishPondDB_${userId}_${branchId}` : `FishPondDB_${branchId}`;
}

/** The business store name of the current branch, or the pending store without one. */
export function currentBusinessStoreName(): string {
  const branchId = getCurrentBranchId();
  return branchId === null ? PENDING_STORE_NAME : dbNameForBranch(branchId);
}

export function registryNameForUser(userId: string | null): string {
  return userId ? `FishPondRegistry_${userId}` : 'FishPondRegistry';
}

let bound: BranchRegistry | null = null;

/** The registry of the owner active when it was first used; the same database all page long. */
export function registry(): BranchRegistry {
  if (!bound) bound = new BranchRegistry(registryNameForUser(getActiveUserId()));
  return bound;
}

/** Closes and forgets the bound registry, standing in for a page reload between test cases. */
export function resetRegistryBindingForTests(): void {
  bound?.close();
  bound = null;
}

/** The branches that can be opened, oldest first: one still being restored is left out. */
export async function listBranches(): Promise<Branch[]> {
  return (await registry().branches.orderBy('createdAt').toArray()).filter((b) => !b.restoring);
}

export async function hasAnyBranch(): Promise<boolean> {
  return (await listBranches()).length > 0;
}

async function addBranch(
  name: string,
  address: string,
  phone: string,
  email: string,
  isPrimary: boolean,
): Promise<Branch> {
  const branches = registry().branches;
  const id = await branches.add({ name, address, phone, email, isPrimary, createdAt: Date.now(), uid: crypto.randomUUID() });
  const stored = await branches.get(id);
  if (!stored) throw new Error(`Branch ${id} was not stored`);
  return stored;
}

export async function createPrimaryBranch(
  name: string,
  address: string,
  phone: string,
  email: string,
): Promise<Branch> {
  const branch = await addBranch(name, address, phone, email, true);
  setCurrentBranchId(branch.id);
  return branch;
}

export async function createBranch(
  name: string,
  address: string,
  phone: string,
  email: string,
): Promise<Branch> {
  return addBranch(name, address, phone, email, false);
}

/** The branch's global id; one restored from an archive made before ids were kept gets one now. */
export async function branchUid(branchId: number): Promise<string> {
  const db = registry();
  return db.transaction('rw', db.branches, async () => {
    const branch = await db.branches.get(branchId);
    if (!branch) throw new Error(`There is no branch ${branchId}`);
    if (branch.uid) return branch.uid;
    const uid = crypto.randomUUID();
    await db.branches.update(branchId, { uid });
    return uid;
  });
}

export function switchBranch(branchId: number): void {
  setCurrentBranchId(branchId);
  removeKey(allBranchesKey());
  reloadPage();
}

function allBranchesKey(): string {
  const userId = getActiveUserId();
  return userId ? `${ALL_BRANCHES_KEY}.${userId}` : ALL_BRANCHES_KEY;
}

/** Whether the owner last chose to see every branch at once; the current branch stays as it was. */
export function allBranchesChosen(): boolean {
  return readKey(allBranchesKey()) === '1';
}

/** Shows every branch at once from the next page load on; reloads. */
export function switchToAllBranches(): void {
  writeKey(allBranchesKey(), '1');
  reloadPage();
}
