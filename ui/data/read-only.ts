// Why the open page cannot write. Pure: the scope in, a text out. What the banner tells of the
// copies a page shows is the cloud copy's (cloud/copy-notices.ts).

import type { Branch, BranchCopy } from './branch-registry';

export const ALL_BRANCHES = 'All branches';
export const ALL_BRANCHES_READ_ONLY = 'All branches is a read-only view: open one branch to make changes.';

/** The name the switcher and the banner give the machine a branch is kept on. */
export const keptOnText = (copy: BranchCopy): string => `Kept on ${copy.machineName}`;

/** Why a copy of another machine's branch takes no changes here. */
export const copyWriteReason = (copy: BranchCopy): string => `${keptOnText(copy)}: this copy is read-only, changes are made on ${copy.machineName}.`;

/** What the write gate needs of a scope (see branch-scope.ts, which builds scopes with these texts). */
export type WriteScope = { kind: 'all' } | { kind: 'branch'; branch: { copy: BranchCopy | null } | null };

/** Why controls that write are disabled in this scope, or null when writes are allowed. */
export function writeBlockReason(scope: WriteScope): string | null {
  if (scope.kind === 'all') return ALL_BRANCHES_READ_ONLY;
  const copy = scope.branch?.copy;
  return copy ? copyWriteReason(copy) : null;
}

/** Why a branch of the account cannot be opened here, or null when it can. */
export function unopenableReason(branch: Branch): string | null {
  return branch.copy && branch.copy.refreshedAt === null
    ? `The records of ${branch.name} were never copied to this computer, so it cannot be opened here yet.`
    : null;
}
