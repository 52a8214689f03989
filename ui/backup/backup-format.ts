// What a backup archive holds and the rules for putting it back, as plain values: entry names,
// the manifest, the README text, the file name, which preference keys travel, how per-owner keys
// follow the owner, and where archived staff accounts land in the machine's shared staff registry.

import type { Branch } from '@/data/branch-registry';
import { BACKUP_STORES, STORES_EMPTIED_WHEN_ABSENT as EMPTIED, type CatalogueStore } from '@/data/stores';
import type { StaffAccount } from '@/accounts/staff-db';

export const BACKUP_APP = 'pondwise';
export const BACKUP_KIND = 'pondwise-local-backup';
export const BACKUP_SCHEMA = 3;
export const LAST_BACKUP_KEY = 'pondwise.lastLocalBackupAt';
export const BACKUP_EVENT = 'pondwise:localBackup';
export const BACKUP_MEDIA_TYPE = 'application/zip';

export const ENTRY = {
  registry: 'registry/branches.json',
  storage: 'storage/storage.json',
  staff: 'staff/staff.json',
  manifest: 'manifest.json',
  readme: 'README.txt',
} as const;

export function branchEntryName(branchId: number): string {
  return `branches/branch-${branchId}.json`;
}

/** The branch id a branch entry's name carries, or null for any other name. */
export function branchIdOfEntry(name: string): number | null {
  const match = /^branches\/branch-([1-9][0-9]{0,15})\.json$/.exec(name);
  if (!match) return null;
  const id = Number(match[1]);
  return Number.isSafeInteger(id) ? id : null;
}

export const README_TEXT = [
  'Pondwise local backup',
  '',
  'This archive contains a complete copy of your Pondwise data:',
  'inventory, purchases, feed allocations, sales, customers, products,',
  'ponds, mortality records, reports data, company settings, staff',
  'accounts.',
  '',
  'Restore it from Settings -> Local Backup -> Restore Files.',
  'Do not edit the files inside this archive.',
].join('\n');

export interface Manifest {
  app: string;
  kind: string;
  schema: number;
  exportedAt: number;
  branchCount: number;
  recordCount: number;
}

export function manifestFor(exportedAt: number, branchCount: number, recordCount: number): Manifest {
  return { app: BACKUP_APP, kind: BACKUP_KIND, schema: BACKUP_SCHEMA, exportedAt, branchCount, recordCount };
}

/** The stored last-backup text as a time, or null when none is recorded or it is not a time. */
export function backupTime(text: string | null): number | null {
  if (text === null || text.trim() === '') return null;
  const time = Number(text);
  return Number.isFinite(time) && time > 0 ? time : null;
}

const two = (n: number) => String(n).padStart(2, '0');

/** "Pondwise Backup - 03-05-2025.zip" for 5 March 2025, local date. */
export function backupFileName(at: Date): string {
  return `Pondwise Backup - ${two(at.getMonth() + 1)}-${two(at.getDate())}-${at.getFullYear()}.zip`;
}

/**
 * Preference keys that travel in an archive: the program's own (`fp.` and `pondwise.`), except
 * who is signed in and where: the staff session, the active user and every current-branch key.
 */
export function isCarriedKey(key: string): boolean {
  if (!key.startsWith('fp.') && !key.startsWith('pondwise.')) return false;
  if (key === 'fp.staffSession' || key === 'fp.activeUserId') return false;
  return !key.startsWith('fp.currentBranchId');
}

/**
 * The key an archived preference is written under: per-owner keys name the archive's owner, and
 * are moved to the current owner when both are known and differ. A key that would stop being a
 * carried key through the move is dropped (null).
 */
export function restoredKey(key: string, archiveOwner: string | null, currentOwner: string | null): string | null {
  if (!isCarriedKey(key)) return null;
  if (!archiveOwner || !currentOwner || archiveOwner === currentOwner) return key;
  const moved = key.split(archiveOwner).join(currentOwner);
  return isCarriedKey(moved) ? moved : null;
}

/**
 * Stores added after archives were first written (the store catalogue marks them). A branch entry
 * written before one existed has no member for it, and restoring that entry leaves the store
 * empty, as a restore replaces everything on the device; a missing member of the older stores
 * leaves that store as it is.
 */
export const STORES_EMPTIED_WHEN_ABSENT: ReadonlySet<BranchStore> = EMPTIED;

/** The stores of a branch entry, in the order it holds them: the business stores, then the journal. */
export const BRANCH_STORES: readonly BranchStore[] = BACKUP_STORES;
export type BranchStore = CatalogueStore;

/** The content of one branch entry: each store's records, `id` included. */
export type BranchTables = Partial<Record<BranchStore, Record<string, unknown>[]>>;

/** Everything one archive carries, as read from this machine or from an accepted archive. */
export interface BackupContent {
  /** What the confirmation tells of the archive; counts are 0 and the time null when absent. */
  summary: { exportedAt: number | null; recordCount: number; branchCount: number };
  /** The archive's branch list, oldest first. */
  branches: Branch[];
  /** Branch entries by branch id; a branch without a readable entry is missing here. */
  branchTables: Map<number, BranchTables>;
  /** Present when the archive carries its preference entry. */
  storage: { userId: string | null; storage: Record<string, unknown> } | null;
  /** Present when the archive carries its staff entry. */
  staff: StaffAccount[] | null;
}

export interface StaffPlacement {
  /** Machine accounts that the archive's accounts replace. */
  deleteIds: number[];
  /** Archived accounts written under their own id. */
  put: StaffAccount[];
  /** Archived accounts whose id is another owner's account on this machine: added under a new id. */
  add: Omit<StaffAccount, 'id'>[];
}

/**
 * Where archived staff accounts go. The staff registry is shared by every owner of the machine,
 * so only the accounts of the owners being restored are replaced: those of the current owner when
 * one is known (the archived accounts become theirs), otherwise those of each owner the archive
 * names. An archived id that another owner's account holds is not taken over; that account keeps
 * it and the archived one is added under a new id.
 */
export function placeStaff(
  archived: readonly StaffAccount[],
  onMachine: readonly Pick<StaffAccount, 'id' | 'ownerUserId'>[],
  currentOwner: string | null,
): StaffPlacement {
  const owners = new Set(currentOwner ? [currentOwner] : archived.map((a) => a.ownerUserId));
  const deleteIds = onMachine.filter((m) => owners.has(m.ownerUserId)).map((m) => m.id);
  const othersIds = new Set(onMachine.filter((m) => !owners.has(m.ownerUserId)).map((m) => m.id));
  const put: StaffAccount[] = [];
  const add: Omit<StaffAccount, 'id'>[] = [];
  for (const account of archived) {
    const owned = currentOwner ? { ...account, ownerUserId: currentOwner } : { ...account };
    if (othersIds.has(account.id)) {
      const { id: _taken, ...rest } = owned;
      add.push(rest);
    } else {
      put.push(owned);
    }
  }
  return { deleteIds, put, add };
}

/** The branch a restore makes current: the first primary one, else the first; none for an empty list. */
export function branchToOpen(branches: readonly Branch[]): number | null {
  return (branches.find((b) => b.isPrimary === true) ?? branches[0])?.id ?? null;
}
