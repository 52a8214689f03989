// Why the open page cannot write. Pure: the scope in, a wording out (see wording.ts). What the
// banner tells of the copies a page shows is the cloud copy's (cloud/copy-notices.ts).

import type { Branch, BranchCopy } from './branch-registry';
import { defineMessages, wording, type Wording } from './wording';

export const READ_ONLY_TEXTS = defineMessages({
  allBranches: { id: 'data.readOnly.allBranches', defaultMessage: 'All branches' },
  allBranchesReadOnly: { id: 'data.readOnly.allBranchesReadOnly', defaultMessage: 'All branches is a read-only view: open one branch to make changes.' },
  keptOn: { id: 'data.readOnly.keptOn', defaultMessage: 'Kept on {machine}' },
  copyReadOnly: { id: 'data.readOnly.copyReadOnly', defaultMessage: 'Kept on {machine}: this copy is read-only, changes are made on {machine}.' },
  neverCopied: {
    id: 'data.readOnly.neverCopied',
    defaultMessage: 'The records of {branch} were never copied to this computer, so it cannot be opened here yet.',
  },
});
const m = READ_ONLY_TEXTS;

export const ALL_BRANCHES: Wording = wording(m.allBranches);
export const ALL_BRANCHES_READ_ONLY: Wording = wording(m.allBranchesReadOnly);

/** The name the switcher and the banner give the machine a branch is kept on. */
export const keptOnText = (copy: BranchCopy): Wording => wording(m.keptOn, { machine: copy.machineName });

/** Why a copy of another machine's branch takes no changes here. */
export const copyWriteReason = (copy: BranchCopy): Wording => wording(m.copyReadOnly, { machine: copy.machineName });

/** What the write gate needs of a scope (see branch-scope.ts, which builds scopes with these texts). */
export type WriteScope = { kind: 'all' } | { kind: 'branch'; branch: { copy: BranchCopy | null } | null };

/** Why controls that write are disabled in this scope, or null when writes are allowed. */
export function writeBlockReason(scope: WriteScope): Wording | null {
  if (scope.kind === 'all') return ALL_BRANCHES_READ_ONLY;
  const copy = scope.branch?.copy;
  return copy ? copyWriteReason(copy) : null;
}

/** Why a branch of the account cannot be opened here, or null when it can. */
export function unopenableReason(branch: Branch): Wording | null {
  return branch.copy && branch.copy.refreshedAt === null ? wording(m.neverCopied, { branch: branch.name }) : null;
}
