import { describe, expect, it } from 'vitest';
import type { BranchCopy } from '@/data/branch-registry';
import type { ScopeBranch } from '@/data/branch-scope';
import { copyNotices, scopeNotices } from './copy-notices';

const DAY = 86_400_000;
const NOW = new Date(2025, 0, 15, 12, 0, 0).getTime();
const copy = (fields: Partial<BranchCopy> = {}): BranchCopy => ({ machineName: 'Hatchery-PC', refreshedAt: NOW - 60_000, ...fields });
const branch = (name: string, c: BranchCopy | null): ScopeBranch => ({ id: 1, name, copy: c, database: null as never });

describe('what a copy tells', () => {
  it.each<[string, Partial<BranchCopy>, string[]]>([
    ['up to date', {}, []],
    ['home silent for 3 days', { homeSyncedAt: NOW - 3 * DAY - 5 }, ['Hatchery-PC has not synced for 3 days: changes made there since are not in this copy.']],
    ['home silent for under a day', { homeSyncedAt: NOW - DAY + 5 }, []],
    ['a newer change elsewhere', { lastChangeAt: NOW - 1000 }, ['This copy is older than the last change made elsewhere (Jan 15, 2025, 11:59:59 AM); it is brought up to date when this computer is online.']],
    ['a change it already holds', { lastChangeAt: NOW - 120_000 }, []],
  ])('%s', (_name, fields, warnings) => {
    const notices = copyNotices(copy(fields), NOW);
    expect(notices[0]).toEqual({ text: 'Kept on Hatchery-PC · read-only copy, last brought up to date: Jan 15, 2025, 11:59:00 AM', warning: false });
    expect(notices.slice(1)).toEqual(warnings.map((text) => ({ text, warning: true })));
  });

  it('under All branches names the branches, each copy\'s warnings and the branches left out', () => {
    const skipped = { id: 3, name: 'Far Pond', address: '', phone: '', email: '', isPrimary: false, createdAt: 0, copy: copy({ refreshedAt: null }) };
    const notices = scopeNotices({ kind: 'all', branches: [branch('East', null), branch('Hatchery', copy({ homeSyncedAt: NOW - 2 * DAY }))], skipped: [skipped] }, NOW);
    expect(notices.map((n) => n.text)).toEqual([
      'All branches · East, Hatchery · read-only',
      'Hatchery: Hatchery-PC has not synced for 2 days: changes made there since are not in this copy.',
      'Not included: The records of Far Pond were never copied to this computer, so it cannot be opened here yet.',
    ]);
    expect(scopeNotices({ kind: 'branch', branch: branch('East', null) }, NOW)).toEqual([]);
  });
});
