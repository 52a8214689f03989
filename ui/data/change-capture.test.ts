import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import Dexie from 'dexie';
import { captureChanges, changeWith, registerRecorder, setChangeAuthor, type CapturedChange, type CapturedMutation } from './change-capture';
import { followRows, storeRows } from './row-cache';
import { freshEnvironment } from './test-support';

// A database with two business stores and one capture store, wired as the business store is.
function openTestStore() {
  const database = new Dexie(`capture_${Math.random()}`);
  database.version(1).stores({ ponds: '++id, name', sales: '++id', log: '++id, group' });
  followRows(database);
  captureChanges(database);
  return database;
}

type Entry = { id: number; store: string; recordId: number; op: string; kind: string; before: unknown; after: unknown; who: string; branch: string; group: string };

let database: Dexie;
let unregister: () => void;
const seen: CapturedMutation[] = [];

beforeEach(() => {
  freshEnvironment();
  database = openTestStore();
  seen.length = 0;
  setChangeAuthor(() => ({ who: 'mary', branch: '7' }));
  unregister = registerRecorder({
    store: 'log',
    record: (c: CapturedChange) => ({
      store: c.store,
      recordId: c.id,
      op: c.op,
      kind: c.kind,
      before: c.before,
      after: c.after,
      who: c.context.who,
      branch: c.context.branch,
      group: c.context.group,
    }),
  });
});

afterEach(() => {
  unregister();
  setChangeAuthor(() => ({ who: '', branch: '' }));
  database.close();
});

const log = () => database.table('log').toArray() as Promise<Entry[]>;
const pond = (name: string, id?: number) => (id === undefined ? { name } : { id, name });

describe('every write is recorded with the record before and after', () => {
  const cases: {
    name: string;
    write: (ponds: Dexie.Table) => Promise<unknown>;
    expected: Pick<Entry, 'recordId' | 'op' | 'kind' | 'before' | 'after'>[];
  }[] = [
    { name: 'add', write: (t) => t.add(pond('C')), expected: [{ recordId: 3, op: 'add', kind: 'save', before: null, after: { id: 3, name: 'C' } }] },
    {
      name: 'bulkAdd',
      write: (t) => t.bulkAdd([pond('C'), pond('D')]),
      expected: [
        { recordId: 3, op: 'add', kind: 'save', before: null, after: { id: 3, name: 'C' } },
        { recordId: 4, op: 'add', kind: 'save', before: null, after: { id: 4, name: 'D' } },
      ],
    },
    {
      name: 'put over a record',
      write: (t) => t.put(pond('A2', 1)),
      expected: [{ recordId: 1, op: 'put', kind: 'edit', before: { id: 1, name: 'A' }, after: { id: 1, name: 'A2' } }],
    },
    { name: 'put of a new id', write: (t) => t.put(pond('Z', 9)), expected: [{ recordId: 9, op: 'put', kind: 'save', before: null, after: { id: 9, name: 'Z' } }] },
    {
      name: 'update (a modify)',
      write: (t) => t.update(2, { name: 'B2' }),
      expected: [{ recordId: 2, op: 'put', kind: 'edit', before: { id: 2, name: 'B' }, after: { id: 2, name: 'B2' } }],
    },
    {
      name: 'bulkUpdate',
      write: (t) => t.bulkUpdate([{ key: 1, changes: { name: 'A3' } }]),
      expected: [{ recordId: 1, op: 'put', kind: 'edit', before: { id: 1, name: 'A' }, after: { id: 1, name: 'A3' } }],
    },
    { name: 'delete', write: (t) => t.delete(1), expected: [{ recordId: 1, op: 'delete', kind: 'delete', before: { id: 1, name: 'A' }, after: null }] },
    { name: 'delete of a missing id', write: (t) => t.delete(42), expected: [] },
    {
      name: 'bulkDelete',
      write: (t) => t.bulkDelete([1, 2]),
      expected: [
        { recordId: 1, op: 'delete', kind: 'delete', before: { id: 1, name: 'A' }, after: null },
        { recordId: 2, op: 'delete', kind: 'delete', before: { id: 2, name: 'B' }, after: null },
      ],
    },
    {
      name: 'clear (a key range)',
      write: (t) => t.clear(),
      expected: [
        { recordId: 1, op: 'delete', kind: 'delete', before: { id: 1, name: 'A' }, after: null },
        { recordId: 2, op: 'delete', kind: 'delete', before: { id: 2, name: 'B' }, after: null },
      ],
    },
    {
      // The record read in the transaction is what the put replaces, even when the caller changes it in place.
      name: 'a record read, changed in place and put back',
      write: (t) =>
        database.transaction('rw', t, async () => {
          const record = (await t.get(1)) as { id: number; name: string };
          record.name = 'A4';
          await t.put(record);
        }),
      expected: [{ recordId: 1, op: 'put', kind: 'edit', before: { id: 1, name: 'A' }, after: { id: 1, name: 'A4' } }],
    },
    {
      name: 'a record read, then written twice in one transaction',
      write: (t) =>
        database.transaction('rw', t, async () => {
          await t.get(1);
          await t.get(2);
          await t.put(pond('A5', 1));
          await t.put(pond('A6', 1));
          await t.delete(2);
        }),
      expected: [
        { recordId: 1, op: 'put', kind: 'edit', before: { id: 1, name: 'A' }, after: { id: 1, name: 'A5' } },
        { recordId: 1, op: 'put', kind: 'edit', before: { id: 1, name: 'A5' }, after: { id: 1, name: 'A6' } },
        { recordId: 2, op: 'delete', kind: 'delete', before: { id: 2, name: 'B' }, after: null },
      ],
    },
    {
      name: 'a collection delete',
      write: (t) => t.where('name').equals('B').delete(),
      expected: [{ recordId: 2, op: 'delete', kind: 'delete', before: { id: 2, name: 'B' }, after: null }],
    },
  ];

  it.each(cases)('$name', async ({ write, expected }) => {
    const ponds = database.table('ponds');
    await ponds.bulkAdd([pond('A'), pond('B')]);
    const earlier = (await log()).length;
    await write(ponds);
    const entries = (await log()).slice(earlier);
    expect(entries.map(({ recordId, op, kind, before, after }) => ({ recordId, op, kind, before, after }))).toEqual(expected);
    for (const entry of entries) expect(entry).toMatchObject({ store: 'ponds', who: 'mary', branch: '7' });
  });
});

describe('a change and its record stand or fall together', () => {
  it('an aborted transaction leaves neither the change nor its record', async () => {
    const ponds = database.table('ponds');
    await ponds.add(pond('A'));
    await expect(
      database.transaction('rw', ponds, async () => {
        await ponds.put(pond('A2', 1));
        await ponds.add(pond('B'));
        throw new Error('stop');
      }),
    ).rejects.toThrow('stop');
    expect(await ponds.toArray()).toEqual([{ id: 1, name: 'A' }]);
    expect((await log()).map((e) => e.op)).toEqual(['add']);
  });

  it('a recorder that fails aborts the write it records', async () => {
    const stop = registerRecorder({ store: 'log', record: () => ({ id: 1 }) });
    try {
      await expect(database.table('ponds').add(pond('A'))).rejects.toThrow();
      expect(await database.table('ponds').count()).toBe(0);
      expect(await log()).toEqual([]);
    } finally {
      stop();
    }
  });
});

describe('context', () => {
  it('one group per transaction, the command’s own description where it gives one', async () => {
    const ponds = database.table('ponds');
    await database.transaction('rw', ponds, async () => {
      await ponds.add(pond('A'));
      await ponds.add(pond('B'));
    });
    await changeWith(database, ['ponds', 'sales'], { kind: 'import', who: 'owner@farm.test', group: 'g1' }, async () => {
      await ponds.put(pond('A2', 1));
      await database.table('sales').add({ amount: 3 });
    });
    await ponds.delete(2);
    const entries = await log();
    expect(entries[0]!.group).toBe(entries[1]!.group);
    expect(entries.slice(2, 4).map((e) => [e.store, e.kind, e.who, e.branch, e.group])).toEqual([
      ['ponds', 'import', 'owner@farm.test', '7', 'g1'],
      ['sales', 'import', 'owner@farm.test', '7', 'g1'],
    ]);
    expect(entries[4]!.group).not.toBe(entries[0]!.group);
    expect(entries[4]!.group).not.toBe('g1');
  });

  it('a bulk transaction reads nothing before and reports a cleared range unread', async () => {
    const mutations: CapturedMutation[] = [];
    const stop = registerRecorder({ store: 'log', recordMutation: (m) => (mutations.push(m), []) });
    try {
      const ponds = database.table('ponds');
      await ponds.bulkAdd([pond('A'), pond('B')]);
      mutations.length = 0;
      await changeWith(database, ['ponds'], { kind: 'restore', bulk: true }, async () => {
        await ponds.clear();
        await ponds.bulkPut([pond('R', 5)]);
      });
      expect(mutations.map((m) => [m.op, m.changes.length, !!m.range])).toEqual([
        ['delete', 0, true],
        ['put', 1, false],
      ]);
      expect(mutations[1]!.changes[0]).toMatchObject({ id: 5, before: undefined, after: { id: 5, name: 'R' }, kind: 'restore' });
    } finally {
      stop();
    }
  });
});

it('never records the capture stores’ own writes, and leaves read-only work alone', async () => {
  await database.table('log').add({ store: 'x' });
  await database.transaction('r', database.table('ponds'), () => database.table('ponds').toArray());
  expect((await log()).map((e) => e.store)).toEqual(['x']);
});

it('keeps following rows: the kept rows match the store after captured writes', async () => {
  const rows = storeRows(database, 'ponds');
  await rows.ready();
  await database.table('ponds').bulkAdd([pond('A'), pond('B')]);
  await database.table('ponds').update(1, { name: 'A2' });
  await database.table('ponds').delete(2);
  await rows.ready();
  expect(rows.rows).toEqual(await database.table('ponds').toArray());
  expect(storeRows(database, 'log').rows).toBeDefined();
});
