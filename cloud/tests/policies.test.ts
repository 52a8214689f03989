// The hosted side on a real PostgreSQL, called directly in SQL the way the gateway calls it:
// what one owner may do to another's copy (nothing), what anonymous callers may do (nothing),
// and the copy protocol's rules for batches, full copies, pages and adoption.
import { randomUUID } from 'node:crypto';
import type pg from 'pg';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { as, call, connect, newOwner } from './support/database';

let db: pg.Client;
beforeAll(async () => {
  db = await connect();
});
afterAll(() => db.end());

const machine = { machine: randomUUID(), machineName: 'Office PC' };

function change(seq: number, store: string, id: number, data: Record<string, unknown> | null) {
  return data === null ? { seq, store, id, deleted: true } : { seq, store, id, data: { id, ...data } };
}

async function push(owner: { sub: string }, branch: string, after: number, changes: unknown[], extra: object = {}) {
  return call(db, owner, 'pondwise_push', { branch, ...machine, after, changes, ...extra }) as Promise<{
    kept: number;
    applied: number;
    skipped: number;
    complete: boolean;
  }>;
}

/** Every row the owner can see of a branch, tombstones included, in key order. */
async function rows(owner: { sub: string }, branch: string) {
  return as(db, owner, async () => {
    const res = await db.query(
      'select store, record_id::int as id, data, seq::int as seq from pondwise.records where branch_uid = $1 order by store, record_id',
      [branch],
    );
    return res.rows as { store: string; id: number; data: Record<string, unknown> | null; seq: number }[];
  });
}

async function pullAll(owner: { sub: string }, branch: string, limit: number) {
  const records: unknown[] = [];
  let after: unknown = null;
  for (let page = 0; page < 100; page++) {
    const answer = (await call(db, owner, 'pondwise_pull', { branch, after, limit })) as { records: unknown[]; next: unknown };
    records.push(...answer.records);
    if (answer.next === null) return records;
    after = answer.next;
  }
  throw new Error('pull did not end');
}

async function refusal(run: () => Promise<unknown>): Promise<{ code: string; hint?: string; message: string }> {
  try {
    await run();
  } catch (error) {
    return error as { code: string; hint?: string; message: string };
  }
  throw new Error('expected a refusal');
}

describe('two owners', () => {
  const alice = newOwner();
  const bob = newOwner();
  const aliceBranch = randomUUID();
  const bobBranch = randomUUID();

  beforeAll(async () => {
    await push(alice, aliceBranch, 0, [change(1, 'items', 1, { name: 'Feed' }), change(2, 'sales', 1, { total: 40 })], { name: 'Lakeside' });
    await push(bob, bobBranch, 0, [change(1, 'items', 1, { name: 'Nets' })], { name: 'Hilltop' });
  });

  it('each sees only their own branches and records', async () => {
    const list = (await call(db, bob, 'pondwise_branches', {})) as { branch: string; name: string; records: number }[];
    expect(list.map((b) => [b.branch, b.name, b.records])).toEqual([[bobBranch, 'Hilltop', 1]]);
    expect(await rows(bob, aliceBranch)).toEqual([]);
    const all = await as(db, bob, async () => (await db.query('select distinct owner_id::text as o from pondwise.records')).rows);
    expect(all).toEqual([{ o: bob.sub }]);
  });

  it("refuses every reach into the other's rows, and the other's copy stays as it was", async () => {
    const before = await rows(alice, aliceBranch);
    const attempts: [string, () => Promise<unknown>, 'refused' | 'no rows'][] = [
      ['update records', () => as(db, bob, () => db.query(`update pondwise.records set data = '{"id":1,"name":"x"}' where branch_uid = $1`, [aliceBranch])), 'no rows'],
      ['delete records', () => as(db, bob, () => db.query('delete from pondwise.records where branch_uid = $1', [aliceBranch])), 'no rows'],
      ['update branch', () => as(db, bob, () => db.query(`update pondwise.branches set name = 'mine' where branch_uid = $1`, [aliceBranch])), 'no rows'],
      ['delete branch', () => as(db, bob, () => db.query('delete from pondwise.branches where branch_uid = $1', [aliceBranch])), 'no rows'],
      ['insert under her id', () => as(db, bob, () => db.query(
        `insert into pondwise.records (owner_id, branch_uid, store, record_id, data, seq) values ($1, $2, 'items', 9, '{}', 9)`, [alice.sub, aliceBranch])), 'refused'],
      ['move a row to her', () => as(db, bob, () => db.query('update pondwise.records set owner_id = $1 where branch_uid = $2', [alice.sub, bobBranch])), 'refused'],
      ['pull her branch', () => call(db, bob, 'pondwise_pull', { branch: aliceBranch }), 'refused'],
      ['adopt her branch', () => call(db, bob, 'pondwise_adopt', { branch: aliceBranch, ...machine }), 'refused'],
    ];
    for (const [what, attempt, expected] of attempts) {
      if (expected === 'refused') {
        await expect(attempt(), what).rejects.toThrow();
      } else {
        const result = (await attempt()) as pg.QueryResult;
        expect(result.rowCount, what).toBe(0);
      }
    }
    // Pushing under her branch's id only makes a branch of his own.
    await push(bob, aliceBranch, 0, [change(5, 'items', 1, { name: 'overwritten' })]);
    expect(await rows(alice, aliceBranch)).toEqual(before);
    expect((await rows(bob, aliceBranch)).map((r) => r.data)).toEqual([{ id: 1, name: 'overwritten' }]);
  });

  it('gives a caller without a session nothing at all', async () => {
    for (const fn of ['pondwise_push', 'pondwise_branches', 'pondwise_pull', 'pondwise_adopt']) {
      expect((await refusal(() => call(db, 'anon', fn, {}))).code, fn).toBe('42501');
    }
    expect((await refusal(() => as(db, 'anon', () => db.query('select * from pondwise.records')))).code).toBe('42501');
    // Signed in as a role but with no user in the claims: the functions refuse too.
    const noSub = await refusal(() =>
      as(db, { sub: '' }, () => db.query(`select public.pondwise_branches('{}')`)),
    );
    expect(noSub.code).toBe('42501');
  });
});

describe('a batch', () => {
  const owner = newOwner();

  it('is applied once: sending it again after a lost answer changes nothing', async () => {
    const branch = randomUUID();
    const batch = [change(1, 'items', 1, { name: 'Feed' }), change(2, 'items', 2, { name: 'Lime' }), change(3, 'items', 1, null)];
    expect(await push(owner, branch, 0, batch)).toMatchObject({ kept: 3, applied: 2, skipped: 0 });
    const copy = await rows(owner, branch);
    expect(copy.map((r) => [r.id, r.data, r.seq])).toEqual([[1, null, 3], [2, { id: 2, name: 'Lime' }, 2]]);
    expect(await push(owner, branch, 0, batch)).toMatchObject({ kept: 3, applied: 0, skipped: 3 });
    // A batch overlapping what was kept keeps only its new part.
    expect(await push(owner, branch, 2, [change(3, 'items', 1, null), change(7, 'ponds', 1, { name: 'P1' })])).toMatchObject({
      kept: 7,
      applied: 1,
      skipped: 1,
    });
    expect((await rows(owner, branch)).length).toBe(3);
  });

  it('takes records of every business store', async () => {
    const branch = randomUUID();
    const stores = ['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings', 'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings', 'expenses', 'waterReadings'];
    await push(owner, branch, 0, stores.map((store, i) => change(i + 1, store, 1, { n: i })));
    expect((await rows(owner, branch)).map((r) => r.store).sort()).toEqual([...stores].sort());
  });

  it('that follows changes the copy never got, or runs backwards, is refused whole', async () => {
    const branch = randomUUID();
    await push(owner, branch, 0, [change(4, 'items', 1, { name: 'Feed' })]);
    const gap = await refusal(() => push(owner, branch, 6, [change(7, 'items', 2, { name: 'x' })]));
    expect([gap.code, gap.hint]).toEqual(['P0001', 'out_of_order']);
    const backwards = await refusal(() => push(owner, branch, 4, [change(9, 'items', 2, { name: 'x' }), change(8, 'items', 3, { name: 'y' })]));
    expect(backwards.hint).toBe('out_of_order');
    expect((await rows(owner, branch)).map((r) => r.id)).toEqual([1]);
  });

  it('is refused whole when any part of it is malformed', async () => {
    const branch = randomUUID();
    await push(owner, branch, 0, [change(1, 'items', 1, { name: 'Feed' })]);
    const good = change(2, 'items', 2, { name: 'ok' });
    const cases: [string, unknown][] = [
      ['a store the business does not have', { seq: 3, store: 'users', id: 1, data: {} }],
      ['a store in another case', { seq: 3, store: 'Items', id: 1, data: {} }],
      ['a fractional id', { seq: 3, store: 'items', id: 1.5, data: {} }],
      ['an id as text', { seq: 3, store: 'items', id: '1', data: {} }],
      ['id zero', { seq: 3, store: 'items', id: 0, data: {} }],
      ['an id beyond 2^53', { seq: 3, store: 'items', id: 2 ** 60, data: {} }],
      ['no sequence number', { store: 'items', id: 3, data: {} }],
      ['data that is not an object', { seq: 3, store: 'items', id: 3, data: [1] }],
      ['a record whose id differs', { seq: 3, store: 'items', id: 3, data: { id: 4 } }],
      ['deleted as text', { seq: 3, store: 'items', id: 3, deleted: 'yes' }],
      ['a change that is not an object', 7],
    ];
    for (const [what, bad] of cases) {
      const e = await refusal(() => push(owner, branch, 1, [good, bad]));
      expect([e.code, e.hint], what).toEqual(['22023', 'invalid_batch']);
      expect(e.message, what).toMatch(/^Change 2: /);
    }
    for (const [what, body] of [
      ['no branch', { ...machine, after: 1, changes: [good] }],
      ['a branch that is no UUID', { branch: 'x', ...machine, after: 1, changes: [good] }],
      ['no machine name', { branch, machine: machine.machine, after: 1, changes: [good] }],
      ['a negative after', { branch, ...machine, after: -1, changes: [good] }],
      ['changes that are no list', { branch, ...machine, after: 1, changes: {} }],
      ['a list', [good]],
    ] as const) {
      expect((await refusal(() => call(db, owner, 'pondwise_push', body))).code, what).toBe('22023');
    }
    expect((await rows(owner, branch)).map((r) => r.id)).toEqual([1]);
  });

  it('from another computer is refused until that computer adopts the branch', async () => {
    const branch = randomUUID();
    await push(owner, branch, 0, [change(1, 'items', 1, { name: 'Feed' })]);
    const other = { machine: randomUUID(), machineName: 'Laptop' };
    const body = { branch, ...other, after: 1, changes: [change(2, 'items', 2, { name: 'x' })] };
    expect((await refusal(() => call(db, owner, 'pondwise_push', body))).hint).toBe('not_home');
    expect(await call(db, owner, 'pondwise_adopt', { branch, ...other })).toEqual({ branch, kept: 1 });
    expect(await call(db, owner, 'pondwise_push', body)).toMatchObject({ kept: 2, applied: 1 });
    expect((await refusal(() => push(owner, branch, 2, [change(3, 'items', 3, { name: 'y' })]))).hint).toBe('not_home');
  });
});

describe('a full copy', () => {
  const owner = newOwner();

  it('streams in chunks, survives a restart from any chunk, and ends equal to the branch', async () => {
    const branch = randomUUID();
    // An earlier copy left records the branch no longer has.
    await push(owner, branch, 0, [change(1, 'items', 1, { name: 'old' }), change(2, 'items', 99, { name: 'gone' })]);
    const copyId = randomUUID();
    const chunk = (ids: number[], done = false) =>
      call(db, owner, 'pondwise_push', {
        branch,
        ...machine,
        copy: copyId,
        done,
        changes: ids.map((id) => ({ store: id % 2 ? 'sales' : 'items', id, data: { id, n: id } })),
      }) as Promise<{ kept: number; complete: boolean }>;
    expect(await chunk([1, 2, 3])).toMatchObject({ complete: false });
    await chunk([4, 5]);
    await chunk([4, 5]); // the chunk again, after a restart
    expect(await chunk([6], true)).toMatchObject({ kept: 2, complete: true });

    const live = await pullAll(owner, branch, 2);
    expect(live).toEqual(
      [2, 4, 6].map((id) => ({ store: 'items', id, data: { id, n: id } })).concat([1, 3, 5].map((id) => ({ store: 'sales', id, data: { id, n: id } }))),
    );
    expect((await rows(owner, branch)).find((r) => r.id === 99)?.data).toBeNull();
    const list = (await call(db, owner, 'pondwise_branches', {})) as { branch: string; complete: boolean; records: number }[];
    expect(list.find((b) => b.branch === branch)).toMatchObject({ complete: true, records: 6 });

    const deletion = await refusal(() =>
      call(db, owner, 'pondwise_push', { branch, ...machine, copy: copyId, changes: [{ store: 'items', id: 2, deleted: true }] }),
    );
    expect(deletion.message).toMatch(/no deletions/);
  });
});
