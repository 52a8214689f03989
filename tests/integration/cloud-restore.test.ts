// Bringing branches home from the cloud copy onto a computer whose data folder is empty, through
// the real PostgREST client, a real pondwise-authd gateway and a real PostgreSQL: every store and
// record equal, ids included, the branch then written only from here, its next change accepted.
import { randomUUID } from 'node:crypto';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { dbNameForBranch, listBranches, registry, resetRegistryBindingForTests } from '@/data/branch-registry';
import { registerRecorder } from '@/data/change-capture';
import {
  CLOUD_OUTBOX_STORE,
  CloudError,
  cloudOutboxRecorder,
  readCopyState,
  sendFirstCopy,
  sendOutbox,
  waitingChanges,
  type CloudRpc,
  type CopyIdentity,
} from '@/cloud/cloud-copy';
import { restorableBranches, restoreCopiedBranch, type CopiedBranch } from '@/cloud/cloud-restore';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import type { Machine } from '@/data/machine';
import { STORE_NAMES } from '@/data/stores';
import { freshEnvironment } from '@/data/test-support';
import { startCloudAccount, type CloudAccount } from './support/cloud-account';

let account: CloudAccount;
let rpc: CloudRpc;
beforeAll(async () => {
  account = await startCloudAccount('restore');
  rpc = account.rpc;
});
afterAll(() => account.authd.stop());

let unregister: () => void;
const open: BusinessStore[] = [];
const oldMachine: Machine = { id: randomUUID(), name: 'Old office PC' };
const newMachine: Machine = { id: randomUUID(), name: 'New office PC' };
beforeEach(() => {
  freshEnvironment();
  resetRegistryBindingForTests();
  unregister = registerRecorder(cloudOutboxRecorder);
});
afterEach(() => {
  unregister();
  for (const db of open.splice(0)) db.close();
  resetRegistryBindingForTests();
});

function store(name: string): BusinessStore {
  const db = openBusinessStore(name);
  open.push(db);
  return db;
}

/** Every record of every business store, by store, in id order. */
async function contents(db: BusinessStore) {
  const byStore: Record<string, unknown[]> = {};
  for (const name of STORE_NAMES) byStore[name] = await db.table(name).toArray();
  return byStore;
}

/** A branch of the old computer, with gaps in its ids, copied and then changed through the outbox. */
async function copiedBranch(name: string, items: number): Promise<{ who: CopyIdentity; db: BusinessStore }> {
  const db = store(`FishPondDB_old_${randomUUID()}`);
  const who: CopyIdentity = {
    branch: randomUUID(),
    machine: oldMachine.id,
    machineName: oldMachine.name,
    name,
    entry: { name, address: 'Lake road 1', phone: '+254 700', email: 'farm@example.test', isPrimary: true, createdAt: 1_700_000_000_000 },
  };
  await db.table('items').bulkAdd(Array.from({ length: items }, (_, i) => ({ name: `${name} item ${i}`, weight: i + 0.5, unit: 'Kg', createdAt: i })));
  await db.table('ponds').bulkAdd([
    { name: 'North', length: 10, width: 5, unit: 'Feet', createdAt: 1 },
    { name: 'South', length: 8, width: 4, unit: 'Feet', createdAt: 2 },
  ]);
  await db.table('settings').add({ companyName: name, address: 'a', phone: 'p', email: 'e' });
  await db.table(CLOUD_OUTBOX_STORE).clear();
  await sendFirstCopy(db, rpc, who);
  await db.table('ponds').delete(1);
  await db.table('sales').add({ salesId: 'S-1', customerId: 1, productId: 1, pondId: 2, salesPrice: 40, currency: 'KES', note: 'ü€ 🐟', createdAt: 3 });
  await db.table('items').update(2, { name: 'renamed after the first copy' });
  await sendOutbox(db, rpc, who);
  return { who, db };
}

const found = (list: CopiedBranch[], who: CopyIdentity) => list.find((b) => b.branch === who.branch)!;

describe('restoring on an empty data folder', () => {
  it('brings both branches back equal, ids included, and the next change made here reaches the copy', async () => {
    const lake = await copiedBranch('Lakeside', 6200);
    const hatchery = await copiedBranch('Hatchery', 3);
    const before = [await contents(lake.db), await contents(hatchery.db)];

    // The data folder is lost; a new computer starts empty.
    for (const db of open.splice(0)) db.close();
    freshEnvironment();
    resetRegistryBindingForTests();

    const listed = await restorableBranches(rpc);
    expect(found(listed, lake.who)).toMatchObject({ name: 'Lakeside', machineName: 'Old office PC', records: 6203, complete: true });
    const progress: number[] = [];
    const lakeEntry = await restoreCopiedBranch(found(listed, lake.who), { rpc, machine: newMachine, keepCopy: true, onProgress: (p) => progress.push(p.written) });
    const hatcheryEntry = await restoreCopiedBranch(found(listed, hatchery.who), { rpc, machine: newMachine, keepCopy: true });
    expect(progress).toEqual([0, 5000, 6203]);

    expect(lakeEntry).toMatchObject({ name: 'Lakeside', address: 'Lake road 1', isPrimary: true, uid: lake.who.branch });
    expect(hatcheryEntry).toMatchObject({ name: 'Hatchery', isPrimary: false, uid: hatchery.who.branch });
    expect(hatcheryEntry.restoring).toBeUndefined();
    const lakeHere = store(dbNameForBranch(lakeEntry.id));
    expect([await contents(lakeHere), await contents(store(dbNameForBranch(hatcheryEntry.id)))]).toEqual(before);
    expect(await waitingChanges(lakeHere)).toBe(0);
    expect((await lakeHere.journal.toArray()).map((e) => e.summary)).toEqual(['Restored from the cloud copy: 6203 records']);
    expect((await restorableBranches(rpc)).map((b) => b.branch)).not.toContain(lake.who.branch);

    // The next change made here continues the copy's sequence and is accepted.
    const here: CopyIdentity = { branch: lake.who.branch, machine: newMachine.id, machineName: newMachine.name };
    await lakeHere.table('items').update(1, { name: 'changed on the new computer' });
    const [entry] = await lakeHere.table(CLOUD_OUTBOX_STORE).toArray();
    expect(entry.seq).toBeGreaterThan(readCopyState(lake.who.branch)!.kept);
    await sendFirstCopy(lakeHere, rpc, here);
    await sendOutbox(lakeHere, rpc, here);
    expect(await waitingChanges(lakeHere)).toBe(0);
    const page = (await rpc('pondwise_pull', { branch: lake.who.branch, limit: 1 })) as { records: { data: { name: string } }[] };
    expect(page.records[0]!.data.name).toBe('changed on the new computer');

    // The former home may no longer write to it.
    const push = await rpc('pondwise_push', { ...lake.who, after: 0, changes: [{ seq: 99, store: 'items', id: 1, data: { id: 1, name: 'late' } }] }).then(
      () => null,
      (e: unknown) => e,
    );
    expect(push).toBeInstanceOf(CloudError);
    expect((push as CloudError).hint).toBe('not_home');
  });

  it('refuses a branch already here, and a restore cut short is hidden and done again whole', async () => {
    const lake = await copiedBranch('Lakeside', 7000);
    const before = await contents(lake.db);
    for (const db of open.splice(0)) db.close();
    freshEnvironment();
    resetRegistryBindingForTests();

    const copied = found(await restorableBranches(rpc), lake.who);
    let calls = 0;
    const cut: CloudRpc = async (fn, body) => {
      if (fn === 'pondwise_pull' && calls++ === 1) throw new CloudError('The cloud copy cannot be reached', 0);
      return rpc(fn, body);
    };
    await expect(restoreCopiedBranch(copied, { rpc: cut, machine: newMachine, keepCopy: true })).rejects.toThrow('cannot be reached');
    expect(await listBranches()).toEqual([]);
    expect(readCopyState(lake.who.branch)).toBeNull();

    const entry = await restoreCopiedBranch(copied, { rpc, machine: newMachine, keepCopy: false });
    expect(await registry().branches.count()).toBe(1);
    expect(await contents(store(dbNameForBranch(entry.id)))).toEqual(before);
    // Not kept current here yet: turning the copy on later starts with a full copy.
    expect(readCopyState(lake.who.branch)).toBeNull();
    await expect(restoreCopiedBranch(copied, { rpc, machine: newMachine, keepCopy: true })).rejects.toThrow(
      'The branch "Lakeside" is already on this computer',
    );
  });
});
