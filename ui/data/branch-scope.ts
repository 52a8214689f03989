// What the open page shows: one branch, or every branch of the owner at once ("All branches").
// The branch may be a copy of one kept on another machine; a copy and "All branches" are
// read-only. Chosen per page load, like the branch itself: the frame loads the scope once and
// provides it, and every read of the screens' rows goes through it (see rows.ts).

import * as React from 'react';
import { allBranchesChosen, dbNameForBranch, getCurrentBranchId, listBranches, type Branch, type BranchCopy } from './branch-registry';
import { refuseWrites } from './change-capture';
import { db, openBusinessStore, type BusinessStore } from './db';
import { copyWriteReason } from './read-only';
import { englishOf } from './wording';

export interface ScopeBranch {
  id: number;
  name: string;
  database: BusinessStore;
  /** Set when the branch is kept on another machine and this is its copy. */
  copy: BranchCopy | null;
}

export type BranchScope =
  | { kind: 'branch'; branch: ScopeBranch | null }
  | {
      kind: 'all';
      branches: readonly ScopeBranch[];
      /** Branches of the account left out because their records never reached this machine. */
      skipped: readonly Branch[];
    };

/** The current branch of this machine, as every page was before scopes: what tests and staff get. */
export const THIS_BRANCH: BranchScope = { kind: 'branch', branch: null };

export const BranchScopeContext = React.createContext<BranchScope>(THIS_BRANCH);

export function useBranchScope(): BranchScope {
  return React.useContext(BranchScopeContext);
}

/** A copy whose data never reached this machine has nothing to show. */
export const isReadable = (branch: Branch): boolean => !branch.copy || branch.copy.refreshedAt !== null;

const stores = new Map<number, BusinessStore>();

/** The business store of a branch: the page's own for the current one, others opened once per page. */
export function branchStore(branchId: number): BusinessStore {
  if (branchId === getCurrentBranchId()) return db;
  let store = stores.get(branchId);
  if (!store) stores.set(branchId, (store = openBusinessStore(dbNameForBranch(branchId))));
  return store;
}

/**
 * The scope of this page load. "All branches" needs an owner (staff see their branch only) and
 * two readable branches; it opens every branch's store, the current one being the page's own.
 */
export async function loadBranchScope(isStaff: boolean): Promise<BranchScope> {
  const branches = await listBranches();
  const currentId = getCurrentBranchId();
  const open = (branch: Branch): ScopeBranch => {
    const database = branchStore(branch.id);
    // Commands reached some other way than the disabled controls are refused too.
    // The reason is the refused write's own message, for logs; the screen names the refusal itself.
    refuseWrites(database.name, branch.copy ? englishOf(copyWriteReason(branch.copy)) : null);
    return { id: branch.id, name: branch.name, copy: branch.copy ?? null, database };
  };
  const readable = branches.filter(isReadable);
  if (!isStaff && allBranchesChosen() && readable.length > 1) {
    return { kind: 'all', branches: readable.map(open), skipped: branches.filter((branch) => !isReadable(branch)) };
  }
  const current = branches.find((branch) => branch.id === currentId);
  return { kind: 'branch', branch: current ? open(current) : null };
}
