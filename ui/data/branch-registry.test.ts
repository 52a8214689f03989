import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  createBranch,
  createPrimaryBranch,
  dbNameForBranch,
  getActiveUserId,
  getCurrentBranchId,
  hasAnyBranch,
  listBranches,
  registry,
  resetRegistryBindingForTests,
  setActiveUserId,
  setCurrentBranchId,
  clearCurrentBranchId,
  switchBranch,
  currentBusinessStoreName,
  branchUid,
  type Branch,
} from './branch-registry';
import { recordingNavigation, setNavigationHandler } from './navigation';
import { freshEnvironment, type MemoryStorage } from './test-support';

let storage: MemoryStorage;
let nav: ReturnType<typeof recordingNavigation>;
let restoreNav: () => void;

beforeEach(() => {
  resetRegistryBindingForTests();
  storage = freshEnvironment();
  nav = recordingNavigation();
  restoreNav = setNavigationHandler(nav);
});
afterEach(() => restoreNav());

describe('names', () => {
  it('with an active user, keys the current branch and names the databases by that user', () => {
    storage.setItem('fp.activeUserId', 'U1');
    setCurrentBranchId(3);
    expect(storage.getItem('fp.currentBranchId.U1')).toBe('3');
    expect(storage.getItem('fp.currentBranchId')).toBeNull();
    expect(getCurrentBranchId()).toBe(3);
    expect(dbNameForBranch(3)).toBe('FishPondDB_U1_3');
    expect(currentBusinessStoreName()).toBe('FishPondDB_U1_3');
    expect(registry().name).toBe('FishPondRegistry_U1');
  });

  it('without an active user, uses the bare key and names', () => {
    setCurrentBranchId(3);
    expect(storage.getItem('fp.currentBranchId')).toBe('3');
    expect(dbNameForBranch(3)).toBe('FishPondDB_3');
    expect(registry().name).toBe('FishPondRegistry');
  });

  it.each([
    ['abc', null],
    ['0', null],
    ['', null],
    ['-2', null],
    ['1.5', null],
    [' 7 ', 7],
    ['12', 12],
  ])('reads stored current-branch text %j as %j', (text, expected) => {
    storage.setItem('fp.currentBranchId', text);
    expect(getCurrentBranchId()).toBe(expected);
    expect(currentBusinessStoreName()).toBe(expected === null ? 'FishPondDB_pending' : `FishPondDB_${expected}`);
  });

  it('clears only the active user’s current branch', () => {
    storage.setItem('fp.activeUserId', 'U1');
    storage.setItem('fp.currentBranchId.U1', '2');
    storage.setItem('fp.currentBranchId', '5');
    clearCurrentBranchId();
    expect(getCurrentBranchId()).toBeNull();
    expect(storage.getItem('fp.currentBranchId')).toBe('5');
  });

  it('survives a key-value store that throws on read', () => {
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get() {
        throw new Error('SecurityError');
      },
    });
    expect(getActiveUserId()).toBeNull();
    expect(getCurrentBranchId()).toBeNull();
    expect(currentBusinessStoreName()).toBe('FishPondDB_pending');
  });
});

describe('setActiveUserId reloads only on a real change', () => {
  it.each([
    // stored, new value, stored afterwards (raw), reloads
    [null, 'U1', 'U1', 1],
    ['U1', 'U1', 'U1', 0],
    ['U1', null, null, 1],
    ['U1', '', null, 1],
    [null, null, null, 0],
    ['', undefined, '', 0],
    ['U1', 'U2', 'U2', 1],
  ] as const)('stored %j, set %j → %j with %i reload(s)', (stored, next, after, reloads) => {
    if (stored !== null) storage.setItem('fp.activeUserId', stored);
    setActiveUserId(next);
    expect(storage.getItem('fp.activeUserId')).toBe(after);
    expect(getActiveUserId()).toBe(after || null);
    expect(nav.loads).toEqual(Array(reloads).fill('reload'));
  });
});

describe('branches', () => {
  it('creates the primary branch with id 1 and makes it current', async () => {
    storage.setItem('fp.activeUserId', 'U1');
    expect(await hasAnyBranch()).toBe(false);
    const primary = await createPrimaryBranch('Main Branch', '1 Lake Rd', '555', 'a@b.c');
    expect(primary).toMatchObject({ id: 1, name: 'Main Branch', address: '1 Lake Rd', isPrimary: true });
    expect(getCurrentBranchId()).toBe(1);
    expect(await hasAnyBranch()).toBe(true);
    expect(nav.loads).toEqual([]);
  });

  it('adds further branches last without changing the current one; switching reloads', async () => {
    await createPrimaryBranch('Main', '', '', '');
    const second = await createBranch('North', 'Hill', '1', 'n@x');
    expect(second).toMatchObject({ id: 2, isPrimary: false });
    expect(getCurrentBranchId()).toBe(1);
    expect((await listBranches()).map((b) => b.name)).toEqual(['Main', 'North']);
    switchBranch(2);
    expect(getCurrentBranchId()).toBe(2);
    expect(nav.loads).toEqual(['reload']);
  });

  it('lists branches by createdAt, not by id', async () => {
    await registry().branches.bulkAdd([
      { name: 'Late', address: '', phone: '', email: '', isPrimary: false, createdAt: 300 },
      { name: 'Early', address: '', phone: '', email: '', isPrimary: true, createdAt: 100 },
    ]);
    expect((await listBranches()).map((b) => b.name)).toEqual(['Early', 'Late']);
  });

  it('keeps two owners’ branch lists and current branches apart', async () => {
    storage.setItem('fp.activeUserId', 'A');
    await createPrimaryBranch('A main', '', '', '');
    await createBranch('A second', '', '', '');
    switchBranch(2);

    // The other owner signs in: a new page load binds that owner's registry.
    resetRegistryBindingForTests();
    storage.setItem('fp.activeUserId', 'B');
    expect(getCurrentBranchId()).toBeNull();
    expect(await hasAnyBranch()).toBe(false);
    await createPrimaryBranch('B main', '', '', '');
    expect(getCurrentBranchId()).toBe(1);
    expect(dbNameForBranch(1)).toBe('FishPondDB_B_1');

    resetRegistryBindingForTests();
    storage.setItem('fp.activeUserId', 'A');
    expect(getCurrentBranchId()).toBe(2);
    expect((await listBranches()).map((b) => b.name)).toEqual(['A main', 'A second']);
  });

  it('stays bound to the first owner until the next page load', async () => {
    storage.setItem('fp.activeUserId', 'A');
    const first = registry();
    storage.setItem('fp.activeUserId', 'B');
    expect(registry()).toBe(first);
    expect(registry().name).toBe('FishPondRegistry_A');
  });
});

describe('global ids', () => {
  it('gives every branch its own id: new ones at creation, older ones on upgrade or on first use', async () => {
    // A registry written before ids were kept.
    const { default: Dexie } = await import('dexie');
    const old = new Dexie(registry().name);
    old.version(1).stores({ branches: '++id, isPrimary, createdAt' });
    await old.table('branches').bulkAdd([
      { name: 'Old A', address: '', phone: '', email: '', isPrimary: true, createdAt: 1 },
      { name: 'Old B', address: '', phone: '', email: '', isPrimary: false, createdAt: 2 },
    ]);
    old.close();

    const created = await createBranch('New', '', '', '');
    const all = await listBranches();
    const uids = all.map((b) => b.uid);
    expect(uids.every((u) => typeof u === 'string' && /^[0-9a-f-]{36}$/.test(u))).toBe(true);
    expect(new Set(uids).size).toBe(3);
    expect(created.uid).toBe(all[2]!.uid);
    expect(all.map((b) => b.name)).toEqual(['Old A', 'Old B', 'New']);

    // A branch restored from an older archive comes back without one.
    await registry().branches.put({ id: 9, name: 'Restored', address: '', phone: '', email: '', isPrimary: false, createdAt: 3 } as Branch);
    const first = await branchUid(9);
    expect(await branchUid(9)).toBe(first);
    expect(await branchUid(created.id)).toBe(created.uid);
    await expect(branchUid(77)).rejects.toThrow('There is no branch 77');
  });
});
