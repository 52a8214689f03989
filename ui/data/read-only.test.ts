import { describe, expect, it } from 'vitest';
import type { BranchCopy } from './branch-registry';
import type { BranchScope, ScopeBranch } from './branch-scope';
import { writeBlockReason } from './read-only';
import { englishOf } from './wording';

const NOW = new Date(2025, 0, 15, 12, 0, 0).getTime();
const copy = (fields: Partial<BranchCopy> = {}): BranchCopy => ({ machineName: 'Hatchery-PC', refreshedAt: NOW - 60_000, ...fields });
const branch = (name: string, c: BranchCopy | null): ScopeBranch => ({ id: 1, name, copy: c, database: null as never });

describe('writes', () => {
  it.each<[string, BranchScope, string | null]>([
    ['own branch', { kind: 'branch', branch: branch('East', null) }, null],
    ['no branch yet', { kind: 'branch', branch: null }, null],
    ['a copy', { kind: 'branch', branch: branch('Hatchery', copy()) }, 'Kept on Hatchery-PC: this copy is read-only, changes are made on Hatchery-PC.'],
    ['all branches', { kind: 'all', branches: [], skipped: [] }, 'All branches is a read-only view: open one branch to make changes.'],
  ])('%s', (_name, scope, reason) => {
    const said = writeBlockReason(scope);
    expect(said && englishOf(said)).toBe(reason);
  });
});
