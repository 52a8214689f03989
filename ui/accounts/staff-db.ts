// The machine's one staff registry, shared by every owner who uses this machine.

import Dexie, { type Table } from 'dexie';

export const STAFF_REGISTRY_NAME = 'FishPondStaffRegistry';

export interface StaffAccount {
  id: number;
  ownerUserId: string;
  /** Trimmed, lower case, no whitespace; unique among one owner's accounts. */
  username: string;
  /** See password-hash.ts for the stored forms. */
  passwordHash: string;
  branchId: number;
  /** The branch's name when the account was created. */
  branchName: string;
  createdAt: number;
}

export class FishPondStaffRegistry extends Dexie {
  staff!: Table<StaffAccount, number, Omit<StaffAccount, 'id'>>;

  constructor(options?: ConstructorParameters<typeof Dexie>[1]) {
    super(STAFF_REGISTRY_NAME, options);
    this.version(1).stores({ staff: '++id, ownerUserId, username, branchId, createdAt' });
  }
}

let opened: FishPondStaffRegistry | null = null;

/** The staff registry, opened on first use and kept for the page's life. */
export function staffRegistry(): FishPondStaffRegistry {
  if (!opened) opened = new FishPondStaffRegistry();
  return opened;
}

/** Closes and forgets the opened registry, standing in for a page reload between test cases. */
export function resetStaffRegistryForTests(): void {
  opened?.close();
  opened = null;
}
