import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { getActiveUserId, getCurrentBranchId } from '@/data/branch-registry';
import { recordingNavigation, setNavigationHandler } from '@/data/navigation';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { legacyPasswordHash } from './password-hash';
import {
  createStaff,
  getStaffSession,
  listStaff,
  setStaffPassword,
  signInStaff,
  signOutStaff,
  staffRegistry,
  STAFF_SESSION_KEY,
} from './staff';
import { resetStaffRegistryForTests } from './staff-db';

let storage: MemoryStorage;
let nav: ReturnType<typeof recordingNavigation>;
let restoreNav: () => void;

beforeEach(() => {
  resetStaffRegistryForTests();
  storage = freshEnvironment();
  nav = recordingNavigation();
  restoreNav = setNavigationHandler(nav);
});
afterEach(() => restoreNav());

describe('createStaff', () => {
  it('stores the name trimmed and in lower case with a salted hash, never the password', async () => {
    const account = await createStaff('owner-a', '  Branch-Manager ', 'fish1234', 2, 'Lakeside');
    expect(account).toMatchObject({ ownerUserId: 'owner-a', username: 'branch-manager', branchId: 2, branchName: 'Lakeside' });
    expect(account.passwordHash).toMatch(/^pbkdf2-sha256\$600000\$[A-Za-z0-9+/]{22}==\$[A-Za-z0-9+/]{43}=$/);
    expect(JSON.stringify(account)).not.toContain('fish1234');
    const again = await createStaff('owner-b', 'branch-manager', 'fish1234', 2, 'Other');
    expect(again.passwordHash).not.toBe(account.passwordHash);
  });

  it.each([
    ['blank username', '   ', 'abcd', 1, 'Username is required'],
    ['blank inside', 'jo hn', 'abcd', 1, 'Username cannot contain spaces'],
    ['tab inside', 'jo\thn', 'abcd', 1, 'Username cannot contain spaces'],
    ['short password before the duplicate check', 'taken', 'abc', 9, 'Password must be at least 4 characters'],
    ['three emoji as a password', 'new', '\u{1F41F}\u{1F41F}\u{1F41F}', 9, 'Password must be at least 4 characters'],
    ['same name, other case', ' TAKEN ', 'abcd', 9, 'That username already exists for your account'],
    ['second account on a branch', 'another', 'abcd', 1, 'This branch already has a staff account'],
  ])('refuses %s', async (_case, username, password, branchId, message) => {
    await createStaff('owner-a', 'taken', 'abcd', 1, 'Main');
    await expect(createStaff('owner-a', username, password, branchId, 'X')).rejects.toThrow(message);
    expect(await listStaff('owner-a')).toHaveLength(1);
  });

  it('lets two owners each have the same username on their own branch 1', async () => {
    await createStaff('owner-a', 'clerk', 'abcd', 1, 'A main');
    await createStaff('owner-b', 'clerk', 'efgh', 1, 'B main');
    expect((await listStaff('owner-a')).map((a) => a.branchName)).toEqual(['A main']);
    expect((await listStaff('owner-b')).map((a) => a.branchName)).toEqual(['B main']);
  });
});

describe('signInStaff', () => {
  it('signs in case-blind and stores exactly the five session fields, the owner and the branch', async () => {
    const account = await createStaff('owner-a', 'clerk', 'secret', 4, 'Riverside');
    const result = await signInStaff('  CLERK ', 'secret');
    const expected = { staffId: account.id, username: 'clerk', ownerUserId: 'owner-a', branchId: 4, branchName: 'Riverside' };
    expect(result).toEqual({ ok: true, session: expected });
    expect(storage.getItem(STAFF_SESSION_KEY)).toBe(JSON.stringify(expected));
    expect(Object.keys(JSON.parse(storage.getItem(STAFF_SESSION_KEY)!))).toEqual([
      'staffId', 'username', 'ownerUserId', 'branchId', 'branchName',
    ]);
    expect(getActiveUserId()).toBe('owner-a');
    expect(getCurrentBranchId()).toBe(4);
    expect(storage.getItem('fp.currentBranchId.owner-a')).toBe('4');
    expect(nav.loads).toEqual(['reload']);
    expect(getStaffSession()).toEqual(expected);
  });

  it('takes the first account in id order whose password matches, whatever its owner', async () => {
    await createStaff('owner-a', 'clerk', 'alpha', 1, 'A');
    const b = await createStaff('owner-b', 'clerk', 'beta', 1, 'B');
    await createStaff('owner-c', 'clerk', 'beta', 1, 'C');
    const result = await signInStaff('clerk', 'beta');
    expect(result.ok && result.session.staffId).toBe(b.id);
  });

  it.each([
    ['empty password', 'clerk', '', 'Enter username and password'],
    ['blank username', '   ', 'secret', 'Enter username and password'],
    ['wrong password', 'clerk', 'Secret', 'Invalid username or password'],
    ['blank inside the name', 'cl erk', 'secret', 'Invalid username or password'],
    ['unknown name', 'nobody', 'secret', 'Invalid username or password'],
  ])('refuses %s and changes nothing', async (_case, username, password, reason) => {
    await createStaff('owner-a', 'clerk', 'secret', 1, 'A');
    storage.setItem('fp.activeUserId', 'someone');
    const before = new Map(Object.entries(snapshot(storage)));
    expect(await signInStaff(username, password)).toEqual({ ok: false, reason });
    expect(new Map(Object.entries(snapshot(storage)))).toEqual(before);
    expect(nav.loads).toEqual([]);
  });

  it('answers an empty password without opening the registry', async () => {
    // A registry that cannot open would reject every lookup.
    Object.defineProperty(globalThis, 'indexedDB', { value: undefined, configurable: true, writable: true });
    resetStaffRegistryForTests();
    const { default: Dexie } = await import('dexie');
    const saved = Dexie.dependencies.indexedDB;
    Dexie.dependencies.indexedDB = undefined as unknown as IDBFactory;
    try {
      expect(await signInStaff('clerk', '')).toEqual({ ok: false, reason: 'Enter username and password' });
      expect(staffRegistry().isOpen()).toBe(false);
    } finally {
      Dexie.dependencies.indexedDB = saved;
    }
  });

  it('signs in an account with a bare SHA-256 hash once, then keeps it salted', async () => {
    const id = await staffRegistry().staff.add({
      ownerUserId: 'owner-a', username: 'old', passwordHash: await legacyPasswordHash('legacy-pw'),
      branchId: 1, branchName: 'A', createdAt: 1,
    });
    expect((await signInStaff('old', 'wrong')).ok).toBe(false);
    expect((await staffRegistry().staff.get(id))!.passwordHash).toMatch(/^[0-9a-f]{64}$/);

    expect((await signInStaff('old', 'legacy-pw')).ok).toBe(true);
    const upgraded = (await staffRegistry().staff.get(id))!.passwordHash;
    expect(upgraded).toMatch(/^pbkdf2-sha256\$/);
    expect((await signInStaff('old', 'legacy-pw')).ok).toBe(true);
    expect((await signInStaff('old', 'wrong')).ok).toBe(false);
  });

  it('never matches a stored hash it cannot read', async () => {
    for (const passwordHash of ['', 'pbkdf2-sha256$1$AAAA$AAAA', 'pbkdf2-sha256$99999999999$AAAA$AAAA', 'md5$x']) {
      await staffRegistry().staff.add({ ownerUserId: 'o', username: 'odd', passwordHash, branchId: 1, branchName: 'A', createdAt: 1 });
    }
    expect(await signInStaff('odd', 'anything')).toEqual({ ok: false, reason: 'Invalid username or password' });
  });
});

describe('setStaffPassword', () => {
  it('replaces the password and leaves an open session alone', async () => {
    const account = await createStaff('owner-a', 'clerk', 'first', 1, 'A');
    await signInStaff('clerk', 'first');
    const session = storage.getItem(STAFF_SESSION_KEY);
    await setStaffPassword(account.id, 'second');
    expect(storage.getItem(STAFF_SESSION_KEY)).toBe(session);
    expect((await signInStaff('clerk', 'first')).ok).toBe(false);
    expect((await signInStaff('clerk', 'second')).ok).toBe(true);
  });

  it('refuses a short password and an account that does not exist', async () => {
    const account = await createStaff('owner-a', 'clerk', 'first', 1, 'A');
    await expect(setStaffPassword(account.id, 'abc')).rejects.toThrow('Password must be at least 4 characters');
    await expect(setStaffPassword(account.id + 1, 'abcd')).rejects.toThrow();
    expect((await signInStaff('clerk', 'first')).ok).toBe(true);
  });
});

describe('staff session', () => {
  it.each([['not json', '{oops'], ['json of another shape', '{"staffId":"1"}'], ['null', 'null']])(
    'reads %s as no session',
    (_case, text) => {
      storage.setItem(STAFF_SESSION_KEY, text);
      expect(getStaffSession()).toBeNull();
    },
  );

  it('sign-out clears the session and the active user and loads /auth', async () => {
    await createStaff('owner-a', 'clerk', 'secret', 1, 'A');
    await signInStaff('clerk', 'secret');
    nav.loads.length = 0;
    signOutStaff();
    expect(storage.getItem(STAFF_SESSION_KEY)).toBeNull();
    expect(storage.getItem('fp.activeUserId')).toBeNull();
    expect(nav.loads).toEqual(['reload', 'load /auth']);
  });
});

function snapshot(s: MemoryStorage): Record<string, string> {
  const out: Record<string, string> = {};
  for (let i = 0; i < s.length; i++) out[s.key(i)!] = s.getItem(s.key(i)!)!;
  return out;
}
