// The copy kept current on its own, against a real gateway and PostgreSQL: the status follows
// what really happened, a write reaches the copy without being asked, and nothing is lost while
// the copy cannot be reached or the computer is offline.
import { randomUUID } from 'node:crypto';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerRecorder } from '@/data/change-capture';
import { CloudError, cloudOutboxRecorder, waitingChanges, type CloudRpc, type CopyIdentity } from '@/cloud/cloud-copy';
import { copyStatusText, CopySync, type CopyStatus, type CopyTarget } from '@/cloud/cloud-sync';
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { freshEnvironment } from '@/data/test-support';
import { startCloudAccount, type CloudAccount } from './support/cloud-account';

let account: CloudAccount;
let rpc: CloudRpc;
beforeAll(async () => {
  account = await startCloudAccount('sync');
  rpc = account.rpc;
});
afterAll(() => account.authd.stop());

let db: BusinessStore;
let who: CopyIdentity;
let unregister: () => void;
let sync: CopySync | null = null;
beforeEach(async () => {
  freshEnvironment();
  unregister = registerRecorder(cloudOutboxRecorder);
  db = openBusinessStore(`FishPondDB_sync_${randomUUID()}`);
  who = { branch: randomUUID(), machine: randomUUID(), machineName: 'Office PC' };
  await db.table('items').bulkAdd([{ name: 'Feed', weight: 25, unit: 'Kg', createdAt: 1 }]);
});
afterEach(async () => {
  await sync?.stop();
  unregister();
  db.close();
});

async function copiedItems(branch = who.branch) {
  const page = (await rpc('pondwise_pull', { branch })) as { records: { store: string; data: { name: string } }[] };
  return page.records.filter((r) => r.store === 'items').map((r) => r.data.name);
}

function follow(s: CopySync): CopyStatus[] {
  const seen: CopyStatus[] = [];
  s.subscribe(() => seen.push(s.status));
  return seen;
}

const settle = { timeout: 15_000, interval: 50 };

describe('keeping the copy current', () => {
  it('copies the branch, then each write, and says up to date only once the copy holds it', async () => {
    sync = new CopySync({ db, rpc, identity: async () => who, checkEveryMs: 100 });
    const seen = follow(sync);
    sync.start();
    await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
    expect(seen.some((s) => s.state === 'copying')).toBe(true);
    expect(await copiedItems()).toEqual(['Feed']);

    await db.table('items').add({ name: 'Lime', weight: 1, unit: 'Kg', createdAt: 2 });
    await vi.waitFor(async () => expect(await copiedItems()).toEqual(['Feed', 'Lime']), settle);
    await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
    expect(await waitingChanges(db)).toBe(0);
  });

  it('sends a write as soon as it commits, not at the next look', async () => {
    sync = new CopySync({ db, rpc, identity: async () => who, checkEveryMs: 60_000 });
    sync.start();
    await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
    await db.table('items').add({ name: 'Lime', weight: 1, unit: 'Kg', createdAt: 2 });
    await vi.waitFor(async () => expect(await copiedItems()).toEqual(['Feed', 'Lime']), { timeout: 10_000, interval: 50 });
  });

  it('shows failing with the reason while the copy cannot take changes, retries, and loses nothing', async () => {
    let down = true;
    const flaky: CloudRpc = (fn, body) => (down ? Promise.reject(new CloudError('Could not connect to the database', 503)) : rpc(fn, body));
    sync = new CopySync({ db, rpc: flaky, identity: async () => who, checkEveryMs: 100 });
    const seen = follow(sync);
    sync.start();
    await vi.waitFor(() => expect(sync!.status).toEqual({ state: 'failing', reason: 'Could not connect to the database' }), settle);
    await db.table('items').add({ name: 'Written while failing', weight: 1, unit: 'Kg', createdAt: 2 });
    expect(await waitingChanges(db)).toBe(2);
    expect(seen.some((s) => s.state === 'up-to-date')).toBe(false);
    down = false;
    await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
    expect(await copiedItems()).toEqual(['Feed', 'Written while failing']);
  });

  it('pauses while offline, sending nothing, and catches up when the network is back', async () => {
    let online = false;
    const calls: string[] = [];
    const counted: CloudRpc = (fn, body) => {
      calls.push(fn);
      return rpc(fn, body);
    };
    sync = new CopySync({ db, rpc: counted, identity: async () => who, online: () => online, checkEveryMs: 100 });
    sync.start();
    await vi.waitFor(() => expect(sync!.status.state).toBe('paused'), settle);
    await db.table('items').add({ name: 'Offline write', weight: 1, unit: 'Kg', createdAt: 2 });
    expect(calls).toEqual([]);
    online = true;
    sync.nudge();
    await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
    expect(await copiedItems()).toEqual(['Feed', 'Offline write']);
  });
});

describe('every branch of the computer', () => {
  it('copies the branches that are not open, one made later too, each from its own outbox in order', async () => {
    const others: (CopyTarget & { close: () => void })[] = [];
    const addBranch = async (name: string) => {
      const store = openBusinessStore(`FishPondDB_sync_${randomUUID()}`);
      await store.table('items').add({ name, weight: 1, unit: 'Kg', createdAt: 1 });
      others.push({ db: store, identity: { ...who, branch: randomUUID(), name }, close: () => store.close() });
      return store;
    };
    try {
      const hatchery = await addBranch('Hatchery feed');
      sync = new CopySync({ db, rpc, identity: async () => who, otherBranches: async () => [...others], checkEveryMs: 100 });
      sync.start();
      await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
      expect(await copiedItems(others[0]!.identity.branch)).toEqual(['Hatchery feed']);

      // Writes to a branch that is not open, one after another: the last one wins.
      await hatchery.table('items').update(1, { name: 'Renamed once' });
      await hatchery.table('items').update(1, { name: 'Renamed twice' });
      await hatchery.table('items').add({ name: 'Fry feed', weight: 1, unit: 'Kg', createdAt: 2 });
      await addBranch('Made later');
      await vi.waitFor(async () => expect(await copiedItems(others[0]!.identity.branch)).toEqual(['Renamed twice', 'Fry feed']), settle);
      await vi.waitFor(async () => expect(await copiedItems(others[1]!.identity.branch)).toEqual(['Made later']), settle);
      await vi.waitFor(() => expect(sync!.status.state).toBe('up-to-date'), settle);
      expect(await waitingChanges(hatchery)).toBe(0);
      expect(await copiedItems()).toEqual(['Feed']);
    } finally {
      await sync?.stop();
      for (const other of others) other.close();
    }
  });
});

describe('status texts', () => {
  it.each<[CopyStatus, string]>([
    [{ state: 'up-to-date' }, 'Cloud copy: up to date'],
    [{ state: 'waiting', count: 1 }, 'Cloud copy: 1 change waiting'],
    [{ state: 'waiting', count: 12 }, 'Cloud copy: 12 changes waiting'],
    [{ state: 'paused' }, 'Cloud copy: paused (offline)'],
    [{ state: 'failing', reason: 'JWT expired' }, 'Cloud copy: failing: JWT expired'],
    [{ state: 'copying', sent: 1, total: 3 }, 'Cloud copy: copying 33%'],
  ])('%j reads %j', (status, text) => {
    expect(copyStatusText(status)).toBe(text);
  });
});
