// Two computers of one owner against the real gateway and PostgreSQL: the one a branch is kept on
// (A) writes, the other (B) lists the branch as a copy, reads it in full and then only what
// changed; a new full copy on A is read afresh; B takes the branch over and A's unsent changes
// are handed over before A's branch turns into a copy. Each computer has its own IndexedDB and
// key-value store; a phase runs as one of them.
import { randomUUID } from 'node:crypto';
import Dexie from 'dexie';
import { IDBFactory, IDBKeyRange } from 'fake-indexeddb';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { registry, resetRegistryBindingForTests, type Branch } from '@/data/branch-registry';
import { refuseWrites, registerRecorder } from '@/data/change-capture';
import { becomeCopy, keepBranchHere, listAccountBranches, mirrorAccount, refreshCopy } from '@/cloud/cloud-copies';
import {
  CLOUD_OUTBOX_STORE,
  CloudError,
  cloudOutboxRecorder,
  forgetCopyState,
  sendFirstCopy,
  sendOutbox,
  type CopyIdentity,
} from '@/cloud/cloud-copy';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import type { Machine } from '@/data/machine';
import { STORE_NAMES } from '@/data/stores';
import { MemoryStorage } from '@/data/test-support';
import { startCloudAccount, type CloudAccount } from './support/cloud-account';

let account: CloudAccount;
beforeAll(async () => {
  account = await startCloudAccount('copies');
});
afterAll(() => account.authd.stop());

interface Computer {
  machine: Machine;
  storage: MemoryStorage;
  factory: IDBFactory;
}

const computer = (name: string): Computer => ({ machine: { id: randomUUID(), name }, storage: new MemoryStorage(), factory: new IDBFactory() });

/** Makes `c` the computer the data layer runs on, as a page load there would. */
function on(c: Computer): void {
  Object.defineProperty(globalThis, 'localStorage', { value: c.storage, configurable: true, writable: true });
  Object.defineProperty(globalThis, 'indexedDB', { value: c.factory, configurable: true, writable: true });
  Object.defineProperty(globalThis, 'IDBKeyRange', { value: IDBKeyRange, configurable: true, writable: true });
  Dexie.dependencies.indexedDB = c.factory;
  Dexie.dependencies.IDBKeyRange = IDBKeyRange;
  resetRegistryBindingForTests();
}

const opened: BusinessStore[] = [];
function store(name: string): BusinessStore {
  const db = openBusinessStore(name);
  opened.push(db);
  return db;
}
const unregister = registerRecorder(cloudOutboxRecorder);
afterAll(() => unregister());
afterEach(() => {
  for (const db of opened.splice(0)) db.close();
  resetRegistryBindingForTests();
});

async function contents(db: BusinessStore) {
  const byStore: Record<string, unknown[]> = {};
  for (const name of STORE_NAMES) byStore[name] = await db.table(name).toArray();
  return byStore;
}

/** A's branch with its first copy sent and changes (an edit and a deletion) sent through the outbox. */
async function homeBranch(a: Computer, name: string): Promise<{ who: CopyIdentity; db: BusinessStore }> {
  on(a);
  const id = await registry().branches.add({ name, address: 'Dam road', phone: '', email: '', isPrimary: true, createdAt: 1_700_000_000_000, uid: randomUUID() });
  const entry = (await registry().branches.get(id))!;
  const db = store(`FishPondDB_${name}_${id}`);
  const who: CopyIdentity = { branch: entry.uid!, machine: a.machine.id, machineName: a.machine.name, name, entry: { ...entry } };
  await db.table('items').bulkAdd(Array.from({ length: 30 }, (_, i) => ({ name: `item ${i}`, weight: 25, unit: 'Kg', createdAt: i })));
  await db.table('ponds').add({ name: 'North', length: 10, width: 5, unit: 'Feet', createdAt: 1 });
  await sendFirstCopy(db, account.rpc, who);
  await db.table('items').update(3, { name: 'renamed' });
  await db.table('items').delete(4);
  await sendOutbox(db, account.rpc, who);
  return { who, db };
}

/** B's registry entry for the branch, after mirroring the account. */
async function copyOn(b: Computer, uid: string): Promise<Branch> {
  on(b);
  await mirrorAccount(await listAccountBranches(account.rpc, b.machine), b.machine);
  return (await registry().branches.toArray()).find((e) => e.uid === uid)!;
}

describe('a branch kept on another computer', () => {
  it('is listed with its home, read in full, then only what changed, and takes no writes here', async () => {
    const a = computer('Hatchery-PC');
    const b = computer('Office-PC');
    const home = await homeBranch(a, 'Hatchery');
    const expected = await contents(home.db);

    let entry = await copyOn(b, home.who.branch);
    expect(entry).toMatchObject({ name: 'Hatchery', address: 'Dam road', isPrimary: false, copy: { machine: a.machine.id, machineName: 'Hatchery-PC', refreshedAt: null } });
    const copy = store(`FishPondDB_copy_${entry.id}`);
    const first = await refreshCopy(account.rpc, entry, copy);
    expect(first).toMatchObject({ inFull: true });
    expect(await contents(copy)).toEqual(expected);
    entry = (await registry().branches.get(entry.id))!;
    expect(entry.copy!.refreshedAt).toEqual(expect.any(Number));
    expect(await copy.table(CLOUD_OUTBOX_STORE).count()).toBe(0);

    // A changes one record, deletes another and adds a third; B reads just those.
    on(a);
    await home.db.table('items').update(1, { name: 'changed on A' });
    await home.db.table('items').delete(2);
    await home.db.table('purchases').add({ invoiceNumber: 'INV-9', itemId: 1, cost: 5, quantity: 2, sumCost: 10, currency: 'USD', createdAt: 9 });
    await sendOutbox(home.db, account.rpc, home.who);
    const changed = await contents(home.db);
    on(b);
    const second = await refreshCopy(account.rpc, entry, copy);
    expect(second).toMatchObject({ inFull: false, changed: 3 });
    expect(await contents(copy)).toEqual(changed);
    // Nothing changed: nothing is read.
    entry = (await registry().branches.get(entry.id))!;
    expect(await refreshCopy(account.rpc, entry, copy)).toMatchObject({ changed: 0, inFull: false });

    refuseWrites(copy.name, 'Kept on Hatchery-PC: this copy is read-only');
    await expect(copy.table('items').add({ name: 'sneaked in', weight: 1, unit: 'Kg', createdAt: 1 })).rejects.toThrow('this copy is read-only');
    refuseWrites(copy.name, null);

    // A's copy switched off and on again: a new full copy, without what A deleted meanwhile.
    on(a);
    forgetCopyState(home.who.branch);
    await home.db.table(CLOUD_OUTBOX_STORE).clear();
    await home.db.table('items').delete(5);
    await home.db.table(CLOUD_OUTBOX_STORE).clear();
    await sendFirstCopy(home.db, account.rpc, home.who);
    const recopied = await contents(home.db);
    on(b);
    entry = (await registry().branches.get(entry.id))!;
    expect(await refreshCopy(account.rpc, entry, copy)).toMatchObject({ inFull: true });
    expect(await contents(copy)).toEqual(recopied);
  });

  it('moves home: B writes from then on, and A hands over its two unsent changes and turns into a copy', async () => {
    const a = computer('Pond-PC');
    const b = computer('Laptop');
    const home = await homeBranch(a, 'Grow-out');
    const entry = await copyOn(b, home.who.branch);
    const copy = store(`FishPondDB_copy_${entry.id}`);
    await refreshCopy(account.rpc, entry, copy);

    // A is offline and writes twice; meanwhile one of A's earlier changes did reach the copy.
    on(a);
    await home.db.table('items').update(6, { name: 'sent before the move' });
    await sendOutbox(home.db, account.rpc, home.who);
    await home.db.table('items').update(7, { name: 'unsent 1' });
    await home.db.table('ponds').add({ name: 'unsent 2', length: 1, width: 1, unit: 'Feet', createdAt: 2 });

    on(b);
    const kept = await keepBranchHere(account.rpc, (await registry().branches.get(entry.id))!, copy, b.machine);
    expect(kept.copy).toBeUndefined();
    expect(((await copy.table('items').get(6)) as { name: string }).name).toBe('sent before the move');
    await copy.table('items').update(8, { name: 'written on B' });
    const bWho: CopyIdentity = { branch: home.who.branch, machine: b.machine.id, machineName: b.machine.name };
    await sendFirstCopy(copy, account.rpc, bWho);
    await sendOutbox(copy, account.rpc, bWho);
    expect(await copy.table(CLOUD_OUTBOX_STORE).count()).toBe(0);

    // A comes back: its changes are refused, the account names B as the home.
    on(a);
    const refused = await sendOutbox(home.db, account.rpc, home.who).catch((e: unknown) => e);
    expect(refused).toBeInstanceOf(CloudError);
    expect((refused as CloudError).hint).toBe('not_home');
    const { movedAway } = await mirrorAccount(await listAccountBranches(account.rpc, a.machine), a.machine);
    expect(movedAway.map((m) => [m.branch.uid, m.home.machineName])).toEqual([[home.who.branch, 'Laptop']]);
    const handed: number[] = [];
    const unsentRecords = await home.db.table(CLOUD_OUTBOX_STORE).toArray();
    expect(await becomeCopy(movedAway[0]!, home.db, async (n) => void handed.push(n))).toBe(2);
    expect(handed).toEqual([2]);
    expect(unsentRecords.map((e: { store: string }) => e.store)).toEqual(['items', 'ponds']);
    const asCopy = (await registry().branches.get(movedAway[0]!.branch.id))!;
    expect(asCopy.copy).toMatchObject({ machineName: 'Laptop', refreshedAt: null });

    // A's copy now equals B's branch: its own unsent writes are gone from it, B's write is in.
    await refreshCopy(account.rpc, asCopy, home.db);
    expect(await contents(home.db)).toEqual(await contents(copy));
    expect(((await home.db.table('items').get(8)) as { name: string }).name).toBe('written on B');
  });

  it('a home moves only to a computer holding the last change', async () => {
    const a = computer('Farm-PC');
    const b = computer('Spare-PC');
    const home = await homeBranch(a, 'Nursery');
    const entry = await copyOn(b, home.who.branch);
    const copy = store(`FishPondDB_copy_${entry.id}`);
    await refreshCopy(account.rpc, entry, copy);
    const { kept } = (await registry().branches.get(entry.id))!.copy!;
    on(a);
    await home.db.table('items').update(9, { name: 'after B read it' });
    await sendOutbox(home.db, account.rpc, home.who);
    on(b);
    const stale = await account.rpc('pondwise_adopt', { branch: home.who.branch, machine: b.machine.id, machineName: b.machine.name, kept }).catch((e: unknown) => e);
    expect(stale).toBeInstanceOf(CloudError);
    expect((stale as CloudError).hint).toBe('stale_copy');
    // keepBranchHere reads what it missed first, so the move goes through with the change.
    await keepBranchHere(account.rpc, (await registry().branches.get(entry.id))!, copy, b.machine);
    expect(((await copy.table('items').get(9)) as { name: string }).name).toBe('after B read it');
  });

  it("never shows another owner's branches", async () => {
    const a = computer('Owner-PC');
    const home = await homeBranch(a, 'Private');
    const other = await startCloudAccount('copies-other');
    try {
      const listed = await listAccountBranches(other.rpc, computer('Their-PC').machine);
      expect(listed).toEqual([]);
      const changes = await other.rpc('pondwise_changes', { branch: home.who.branch, after: 0 }).catch((e: unknown) => e);
      expect((changes as CloudError).hint).toBe('no_branch');
    } finally {
      await other.authd.stop();
    }
  });
});
