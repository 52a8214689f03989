import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  createBranch,
  createPrimaryBranch,
  dbNameForBranch,
  getCurrentBranchId,
  listBranches,
  resetRegistryBindingForTests,
  setCurrentBranchId,
} from '@/data/branch-registry';
import { openBusinessStore } from '@/data/db';
import { recordingNavigation, setNavigationHandler } from '@/data/navigation';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { bootstrapBranch, type BootstrapAccount } from './branch-bootstrap';

const OWNER = 'owner-1';
let storage: MemoryStorage;
let nav: ReturnType<typeof recordingNavigation>;
let restore: () => void;

beforeEach(() => {
  storage = freshEnvironment();
  storage.setItem('fp.activeUserId', OWNER);
  resetRegistryBindingForTests();
  nav = recordingNavigation();
  restore = setNavigationHandler(nav);
});
afterEach(() => {
  restore();
  resetRegistryBindingForTests();
});

/** Runs the check page load after page load until it settles, as the browser would. */
async function loadUntilSettled(account: BootstrapAccount | null) {
  for (let load = 1; load <= 5; load++) {
    resetRegistryBindingForTests();
    const outcome = await bootstrapBranch(async () => account);
    if (outcome.kind !== 'reloading') return { outcome, reloads: nav.loads.length };
  }
  throw new Error('the branch check never settled');
}

async function settingsOf(branchId: number) {
  const store = openBusinessStore(dbNameForBranch(branchId));
  try {
    return await store.settings.toArray();
  } finally {
    store.close();
  }
}

describe('first run', () => {
  it.each([
    ['the trimmed company name', '  Blue Lagoon Farms  ', 'Blue Lagoon Farms'],
    ['"Main Branch" for an empty company name', '   ', 'Main Branch'],
  ])('names the primary branch with %s and writes its settings record', async (_case, companyName, expected) => {
    const account = {
      email: ' owner@example.test ',
      user_metadata: { company_name: companyName, address: ' 1 Pond Rd ', contact_phone: ' +1 555 ' },
    };
    const { outcome, reloads } = await loadUntilSettled(account);

    expect(outcome).toEqual({ kind: 'ready' });
    expect(reloads).toBe(1);
    const [branch, ...others] = await listBranches();
    expect(others).toEqual([]);
    expect(branch).toMatchObject({ name: expected, address: '1 Pond Rd', phone: '+1 555', email: 'owner@example.test', isPrimary: true });
    expect(getCurrentBranchId()).toBe(branch!.id);
    expect(await settingsOf(branch!.id)).toEqual([
      { id: 1, companyName: expected, address: '1 Pond Rd', phone: '+1 555', email: 'owner@example.test' },
    ]);
  });

  it('creates "Main Branch" with empty details when the account cannot be fetched', async () => {
    resetRegistryBindingForTests();
    const outcome = await bootstrapBranch(() => Promise.reject(new Error('offline')));
    expect(outcome).toEqual({ kind: 'reloading' });
    expect((await listBranches()).map((b) => [b.name, b.address, b.phone, b.email])).toEqual([['Main Branch', '', '', '']]);
  });

  it('updates a settings record that already exists instead of adding a second one', async () => {
    const existing = openBusinessStore(dbNameForBranch(1));
    await existing.settings.add({ companyName: 'Old', address: 'x', phone: 'y', email: 'z' });
    existing.close();

    await loadUntilSettled({ email: 'a@b.test', user_metadata: { company_name: 'New Co' } });
    expect(await settingsOf(1)).toEqual([{ id: 1, companyName: 'New Co', address: '', phone: '', email: 'a@b.test' }]);
  });

  it.each([
    ['its message', new Error('The quota has been exceeded.'), 'The quota has been exceeded.'],
    ['the fixed text when it has no message', new Error(''), 'Failed to auto-create branch'],
  ])('reports a failed creation with %s and goes on without reloading', async (_case, failure, message) => {
    // Storing the new current branch is one step of the creation; make the key-value store refuse it.
    storage.setItem = () => {
      throw failure;
    };
    resetRegistryBindingForTests();
    expect(await bootstrapBranch(async () => null)).toEqual({ kind: 'failed', message });
    expect(nav.loads).toEqual([]);
  });
});

describe('existing branches', () => {
  it('is ready at once when the current branch exists', async () => {
    await createPrimaryBranch('North', '', '', '');
    await createBranch('South', '', '', '');
    setCurrentBranchId(2);
    expect(await loadUntilSettled(null)).toEqual({ outcome: { kind: 'ready' }, reloads: 0 });
    expect(getCurrentBranchId()).toBe(2);
  });

  it('selects the oldest branch when none is current', async () => {
    await createPrimaryBranch('North', '', '', '');
    await createBranch('South', '', '', '');
    storage.removeItem(`fp.currentBranchId.${OWNER}`);
    expect(await loadUntilSettled(null)).toEqual({ outcome: { kind: 'ready' }, reloads: 1 });
    expect(getCurrentBranchId()).toBe(1);
  });

  it('clears a current branch that names no branch and lands on the oldest within two reloads', async () => {
    await createPrimaryBranch('North', '', '', '');
    setCurrentBranchId(42);
    expect(await loadUntilSettled(null)).toEqual({ outcome: { kind: 'ready' }, reloads: 2 });
    expect(getCurrentBranchId()).toBe(1);
  });
});
