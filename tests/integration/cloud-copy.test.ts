// The cloud copy from the program's side: a branch on fake-indexeddb, the outbox as a recorder on
// the change capture, and the sender talking through the real PostgREST client to a real
// pondwise-authd gateway in front of a real PostgreSQL. The copy must end equal to the branch,
// record for record, whatever is cut short on the way.
import { randomUUID } from 'node:crypto';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { makeCloudRpc } from '@/cloud/cloud-rpc';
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
import { openBusinessStore, type BusinessStore } from '@/data/db';
import { STORE_NAMES } from '@/data/stores';
import { freshEnvironment } from '@/data/test-support';
import { startCloudAccount, type CloudAccount } from './support/cloud-account';

let account: CloudAccount;
let token: string;
beforeAll(async () => {
  account = await startCloudAccount('copy');
  token = account.token;
});
afterAll(() => account.authd.stop());

let db: BusinessStore;
let who: CopyIdentity;
let unregister: () => void;
let rpc: CloudRpc;
beforeEach(() => {
  freshEnvironment();
  unregister = registerRecorder(cloudOutboxRecorder);
  db = openBusinessStore(`FishPondDB_copy_${randomUUID()}`);
  who = { branch: randomUUID(), machine: randomUUID(), machineName: 'Office PC', name: 'Lakeside' };
  rpc = makeCloudRpc({ url: account.authd.url, key: account.authd.key, token: async () => token });
});
afterEach(() => {
  unregister();
  db.close();
});

/** Every live record of the copy, by store, in id order. */
async function copyOf(branch: string) {
  const byStore: Record<string, unknown[]> = {};
  let after: unknown = null;
  for (;;) {
    const page = (await rpc('pondwise_pull', { branch, after, limit: 5000 })) as { records: { store: string; data: unknown }[]; next: unknown };
    for (const r of page.records) (byStore[r.store] ??= []).push(r.data);
    if (!page.next) return byStore;
    after = page.next;
  }
}

async function localOf() {
  const byStore: Record<string, unknown[]> = {};
  for (const store of STORE_NAMES) {
    const rows = await db.table(store).toArray();
    if (rows.length) byStore[store] = rows;
  }
  return byStore;
}

async function fillBranch(items: number) {
  await db.table('items').bulkAdd(Array.from({ length: items }, (_, i) => ({ name: `Item ${i}`, weight: i + 1, unit: 'Kg', createdAt: i })));
  await db.table('ponds').bulkAdd([{ name: 'North', length: 10, width: 5, unit: 'Feet', createdAt: 1 }]);
  await db.table('sales').add({ salesId: 'S-1', customerId: 1, productId: 1, pondId: 1, total: 40, note: 'ü€ 🐟', createdAt: 2 });
  await db.table('settings').add({ companyName: 'Farm', address: 'a', phone: 'p', email: 'e' });
}

/** Passes calls through until `n` have been made, then fails as if the program was killed. */
function cutAfter(n: number, inner: CloudRpc): CloudRpc {
  let calls = 0;
  return async (fn, body) => {
    if (calls++ >= n) throw new Error('killed');
    return inner(fn, body);
  };
}

describe('the first copy', () => {
  it('streams every store in chunks with progress, resumes after being cut short, and equals the branch', async () => {
    await fillBranch(1300);
    await db.table(CLOUD_OUTBOX_STORE).clear();
    const progress: number[] = [];
    await expect(sendFirstCopy(db, cutAfter(2, rpc), who, (p) => progress.push(p.sent))).rejects.toThrow('killed');
    expect(readCopyState(who.branch)).toMatchObject({ complete: false, at: { store: 'items', id: 1000 } });
    await sendFirstCopy(db, rpc, who, (p) => progress.push(p.sent));
    expect([...new Set(progress)]).toEqual([500, 1000, 1300, 1301, 1302, 1303]);
    expect(readCopyState(who.branch)?.complete).toBe(true);
    expect(await copyOf(who.branch)).toEqual(await localOf());
    const [listed] = (await rpc('pondwise_branches', {})) as { branch: string; name: string; complete: boolean; records: number }[];
    expect(listed).toMatchObject({ branch: who.branch, name: 'Lakeside', complete: true, records: 1303 });
  });
});

describe('the outbox', () => {
  beforeEach(async () => {
    await fillBranch(3);
    await db.table(CLOUD_OUTBOX_STORE).clear();
    await sendFirstCopy(db, rpc, who);
  });

  it('records every committed write in its own transaction and nothing of an aborted one', async () => {
    await db.table('items').add({ name: 'Lime', weight: 1, unit: 'Kg', createdAt: 9 });
    await db.table('items').update(1, { name: 'Feed (renamed)' });
    await db.table('ponds').delete(1);
    await expect(
      db.transaction('rw', 'items', async () => {
        await db.table('items').add({ name: 'never', weight: 1, unit: 'Kg', createdAt: 9 });
        throw new Error('abort');
      }),
    ).rejects.toThrow('abort');
    const entries = (await db.table(CLOUD_OUTBOX_STORE).toArray()) as { store: string; id: number; data: { name?: string } | null }[];
    expect(entries.map((e) => [e.store, e.id, e.data?.name ?? null])).toEqual([
      ['items', 4, 'Lime'],
      ['items', 1, 'Feed (renamed)'],
      ['ponds', 1, null],
    ]);
    await sendOutbox(db, rpc, who);
    expect(await waitingChanges(db)).toBe(0);
    expect(await copyOf(who.branch)).toEqual(await localOf());
  });

  it('keeps entries until the answer came, and a batch sent again is not applied twice', async () => {
    await db.table('items').bulkAdd(Array.from({ length: 700 }, (_, i) => ({ name: `New ${i}`, weight: 1, unit: 'Kg', createdAt: i })));
    await db.table('items').delete(2);
    // The first batch reaches the copy but its answer is lost, as when the program is killed.
    let calls = 0;
    const answerLost: CloudRpc = async (fn, body) => {
      const answer = await rpc(fn, body);
      if (calls++ === 0) throw new Error('killed');
      return answer;
    };
    await expect(sendOutbox(db, answerLost, who)).rejects.toThrow('killed');
    expect(await waitingChanges(db)).toBe(701);
    await db.table('items').add({ name: 'Later', weight: 1, unit: 'Kg', createdAt: 1 });
    await sendOutbox(db, rpc, who);
    expect(await waitingChanges(db)).toBe(0);
    expect(await copyOf(who.branch)).toEqual(await localOf());
  });

  it('changes nothing locally when the gateway answers badly, and says why', async () => {
    await db.table('items').add({ name: 'Lime', weight: 1, unit: 'Kg', createdAt: 9 });
    const answers: [string, () => Response | Promise<Response>][] = [
      ['an HTML page', () => new Response('<html><body>Bad gateway</body></html>', { status: 200, headers: { 'Content-Type': 'text/html' } })],
      ['a 500', () => new Response('{"code":"XX000","message":"internal error","details":null,"hint":null}', { status: 500 })],
      ['a cut-off body', () => new Response('{"kept": 4, "applied', { status: 200, headers: { 'Content-Type': 'application/json' } })],
      ['a wrong answer', () => new Response('{"ok":true}', { status: 200, headers: { 'Content-Type': 'application/json' } })],
      ['no connection', () => Promise.reject(new TypeError('fetch failed'))],
    ];
    const before = await db.table(CLOUD_OUTBOX_STORE).toArray();
    const state = readCopyState(who.branch);
    for (const [what, reply] of answers) {
      const bad = makeCloudRpc({ url: account.authd.url, key: account.authd.key, token: async () => token, fetch: async () => reply() });
      const error = await sendOutbox(db, bad, who).then(() => null, (e: unknown) => e);
      expect(error, what).toBeInstanceOf(CloudError);
      expect((error as CloudError).message, what).toBeTruthy();
      expect(await db.table(CLOUD_OUTBOX_STORE).toArray(), what).toEqual(before);
      expect(readCopyState(who.branch), what).toEqual(state);
    }
  });
});
