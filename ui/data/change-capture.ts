// Every write to the business stores, seen once and recorded in its own transaction. A DBCore
// middleware widens each read-write transaction that touches a business store to also take the
// capture stores (those the registered recorders write to), reads the records a put or delete is
// about to replace, lets the write happen, and hands the change (store, id, before, after and the
// transaction's context) to every recorder. What the recorders return is added to their stores
// through the same transaction, so a change and its record commit or abort together. Writes to
// the capture stores themselves are never captured.
//
// What it adds to a write: nothing when no recorder is registered; otherwise one read of the
// replaced records for a put or a delete (skipped for a transaction marked `bulk`), and one add
// per capture store per mutation, all records of that mutation at once.
//
// A command says what its writes are (who, which branch, what kind, which group) with
// `describeChange` inside its transaction; whatever it leaves out comes from the author set with
// `setChangeAuthor` (the signed-in person and the open branch) and from the write itself.

import Dexie, {
  type DBCore,
  type DBCoreKeyRange,
  type DBCoreMutateRequest,
  type DBCoreMutateResponse,
  type DBCoreTable, type DBCoreTransaction, type Middleware } from 'dexie';
import { markStep } from './step-marks';

type Row = Record<string, unknown> & { id: number };

/** What a change was, in the business's words. */
export type ChangeKind = 'save' | 'edit' | 'delete' | 'undo' | 'import' | 'restore' | 'clear';

/** What the store did. */
export type ChangeOp = 'add' | 'put' | 'delete';

export interface ChangeContext {
  /** The owner's e-mail or the staff member's username; '' when nobody is signed in. */
  who: string;
  /** The branch id the write belongs to; '' when unknown. */
  branch: string;
  /** Set by the command; otherwise taken from each change (add → save, put → edit, delete → delete). */
  kind?: ChangeKind;
  /** The writes that are undone together; one per transaction unless the command names one. */
  group: string;
  /** Moment of the transaction's first captured write, ms since the epoch. */
  at: number;
  /**
   * A write of many records whose earlier values do not matter (a restore): the replaced records
   * are not read, `before` is undefined and a cleared range comes as `range` with no changes.
   */
  bulk?: boolean;
  /** Anything else a command wants its recorders to see (e.g. the group a change undoes). */
  note?: Record<string, unknown>;
}

/** One record changed by one write. */
export interface CapturedChange {
  store: string;
  id: number;
  op: ChangeOp;
  kind: ChangeKind;
  /** The record before the write; null when it did not exist; undefined in a bulk write. */
  before: Row | null | undefined;
  /** The record after the write; null when it was deleted. */
  after: Row | null;
  context: ChangeContext;
}

/** Every change of one mutation of one store (one add, bulkPut, bulkDelete, clear …). */
export interface CapturedMutation {
  store: string;
  op: ChangeOp;
  changes: CapturedChange[];
  /** A cleared key range whose records were not read (bulk transactions only). */
  range?: DBCoreKeyRange;
  context: ChangeContext;
}

export interface Recorder {
  /** The store the records go to; it must be declared in the schema, or the recorder is skipped. */
  store: string;
  /** Whether the recorder wants `before`; when no recorder does, replaced records are not read. */
  needsBefore?: boolean;
  /** One record (or none) per changed record. */
  record?: (change: CapturedChange) => object | null | undefined;
  /** Records for a whole mutation at once; used instead of `record` when given. */
  recordMutation?: (mutation: CapturedMutation) => readonly object[];
}

const recorders = new Set<Recorder>();

/** Adds a recorder for every database that captures changes; returns its removal. */
export function registerRecorder(recorder: Recorder): () => void {
  recorders.add(recorder);
  return () => recorders.delete(recorder);
}

/** The stores written by recorders; never captured themselves. */
export function captureStores(): Set<string> {
  return new Set([...recorders].map((r) => r.store));
}

type Author = () => { who: string; branch: string };
let author: Author = () => ({ who: '', branch: '' });

/** Names who is writing and in which branch, for every transaction that does not say it itself. */
export function setChangeAuthor(provider: Author): void {
  author = provider;
}

/** Who is writing now, and in which branch. */
export function changeAuthor(): { who: string; branch: string } {
  return author();
}

const contexts = new WeakMap<DBCoreTransaction, Partial<ChangeContext>>();
let groupCounter = 0;
let pendingGroup: string | null = null;

export function newGroupId(): string {
  groupCounter += 1;
  return `${Date.now().toString(36)}-${groupCounter.toString(36)}-${Math.random().toString(36).slice(2, 8)}`;
}

/**
 * Runs `write` so that every transaction it starts belongs to one group (what one undo takes
 * back), and returns that group. The page runs one user's commands one at a time; a write started
 * elsewhere while this one runs would join the group.
 */
export async function inChangeGroup<T>(write: () => Promise<T>, group = newGroupId()): Promise<{ result: T; group: string }> {
  const previous = pendingGroup;
  pendingGroup = group;
  try {
    return { result: await write(), group };
  } finally {
    pendingGroup = previous;
  }
}

/**
 * Describes the writes of the Dexie transaction this is called in (inside a
 * `db.transaction('rw', …)` body, before its writes). Fields given replace earlier ones.
 */
export function describeChange(context: Partial<Omit<ChangeContext, 'at'>>): void {
  const transaction = Dexie.currentTransaction as unknown as { idbtrans?: DBCoreTransaction } | null;
  if (!transaction?.idbtrans) throw new Error('describeChange must be called inside a read-write transaction');
  contexts.set(transaction.idbtrans, { ...contexts.get(transaction.idbtrans), ...context });
}

/** Runs `body` in one read-write transaction over `tables` whose writes carry `context`. */
export function changeWith<T>(
  database: Dexie,
  tables: readonly string[],
  context: Partial<Omit<ChangeContext, 'at'>>,
  body: () => Promise<T>,
): Promise<T> {
  return database.transaction('rw', [...tables], () => {
    describeChange(context);
    return body();
  });
}

function contextOf(trans: DBCoreTransaction): ChangeContext {
  let context = contexts.get(trans);
  if (!context || context.group === undefined || context.at === undefined || context.who === undefined) {
    const { who, branch } = author();
    context = { who, branch, group: pendingGroup ?? newGroupId(), at: Date.now(), ...context };
    contexts.set(trans, context);
  }
  return context as ChangeContext;
}

function defaultKind(op: ChangeOp, before: Row | null | undefined): ChangeKind {
  if (op === 'delete') return 'delete';
  if (op === 'put' && before) return 'edit';
  return 'save';
}

function primaryKeyOf(value: unknown): number | undefined {
  const id = (value as { id?: unknown } | null)?.id;
  return typeof id === 'number' ? id : undefined;
}

// Records a read-write transaction has read by key, as they were read, by store: an edit reads
// the record it changes, so the put that follows finds what it replaces here instead of reading
// it again. A write forgets the records it touches, so what is kept is always what is stored.
const readInTransaction = new WeakMap<DBCoreTransaction, Map<string, Map<number, Row>>>();

function rememberRead(trans: DBCoreTransaction, store: string, rows: readonly unknown[]): void {
  if ((trans as Partial<IDBTransaction>).mode !== 'readwrite') return;
  let stores = readInTransaction.get(trans);
  if (!stores) readInTransaction.set(trans, (stores = new Map()));
  let kept = stores.get(store);
  if (!kept) stores.set(store, (kept = new Map()));
  for (const row of rows) {
    const id = primaryKeyOf(row);
    // A copy: the caller may change the record it was given before writing it back.
    if (id !== undefined) kept.set(id, structuredClone(row as Row));
  }
}

function forgetWritten(request: DBCoreMutateRequest, store: string): void {
  const kept = readInTransaction.get(request.trans)?.get(store);
  if (!kept) return;
  if (request.type === 'deleteRange' || (request.type === 'put' && !request.values.length)) kept.clear();
  else if (request.type === 'delete') for (const key of request.keys) kept.delete(key as number);
  else for (const [i, value] of request.values.entries()) kept.delete((request.keys?.[i] ?? primaryKeyOf(value)) as number);
}

// Written as promise chains, not async functions: Dexie keeps its transaction zone across the
// `then` of its own promises, which the middlewares below rely on, but not across a native await.
function readBefore(table: DBCoreTable, request: DBCoreMutateRequest): Promise<Map<number, Row>> {
  const found = new Map<number, Row>();
  const trans = request.trans;
  if (request.type === 'deleteRange') {
    return table.query({ trans, values: true, query: { index: table.schema.primaryKey, range: request.range } }).then(({ result }) => {
      for (const row of result as Row[]) found.set(row.id, row);
      return found;
    });
  }
  const keys: unknown[] = request.type === 'put' ? (request.keys ?? request.values.map(primaryKeyOf)) : request.type === 'delete' ? [...request.keys] : [];
  const wanted = keys.filter((k): k is number => typeof k === 'number');
  const kept = readInTransaction.get(trans)?.get(table.name);
  if (kept && wanted.every((id) => kept.has(id))) {
    for (const id of wanted) found.set(id, kept.get(id)!);
    return Dexie.Promise.resolve(found);
  }
  if (!wanted.length) return Dexie.Promise.resolve(found);
  return table.getMany({ trans, keys: wanted }).then((rows: (Row | undefined)[]) => {
    rows.forEach((row, i) => {
      if (row) found.set(wanted[i]!, row);
    });
    return found;
  });
}

/** The changed records of a finished mutation, from what it was given and what it returned. */
function changesOf(
  table: DBCoreTable,
  request: DBCoreMutateRequest,
  response: DBCoreMutateResponse,
  before: Map<number, Row> | null,
  context: ChangeContext,
): Promise<{ op: ChangeOp; changes: CapturedChange[]; range?: DBCoreKeyRange }> {
  const op: ChangeOp = request.type === 'add' ? 'add' : request.type === 'put' ? 'put' : 'delete';
  const changes: CapturedChange[] = [];
  const change = (id: number, after: Row | null) => {
    const previous = before ? (before.get(id) ?? null) : undefined;
    changes.push({ store: table.name, id, op, kind: context.kind ?? defaultKind(op, previous), before: previous, after, context });
  };
  const fromValues = (values: readonly unknown[], keys: readonly unknown[]) => {
    values.forEach((value, i) => {
      if (response.failures[i] || !value) return;
      const id = keys[i] ?? primaryKeyOf(value);
      if (typeof id === 'number') change(id, primaryKeyOf(value) === id ? (value as Row) : ({ ...(value as object), id } as Row));
    });
    return { op, changes };
  };
  switch (request.type) {
    case 'add':
    case 'put':
      if (!request.values.length && request.type === 'put' && request.updates) {
        // A write given only as changes: read what it wrote.
        const keys = request.updates.keys;
        return table.getMany({ trans: request.trans, keys }).then((values) => fromValues(values, keys));
      }
      return Dexie.Promise.resolve(fromValues(request.values, response.results ?? request.keys ?? []));
    case 'delete':
      for (const key of request.keys) {
        // A delete of a record that was not there changed nothing.
        if (typeof key === 'number' && (!before || before.has(key))) change(key, null);
      }
      return Dexie.Promise.resolve({ op, changes });
    case 'deleteRange':
      if (before) for (const id of before.keys()) change(id, null);
      return Dexie.Promise.resolve({ op, changes, range: before ? undefined : request.range });
  }
}

/** Databases that take no writes but those bringing records from the cloud copy, with the reason. */
const readOnly = new Map<string, string>();

/**
 * Refuses every write to the named database, with `reason`, except those that bring records from
 * the cloud copy (note `fromCopy`); null lifts it. The screens disable their controls too; this is
 * what holds when a command is reached some other way.
 */
export function refuseWrites(database: string, reason: string | null): void {
  if (reason === null) readOnly.delete(database);
  else readOnly.set(database, reason);
}

function captureTable(down: DBCore, table: DBCoreTable, database: string): DBCoreTable {
  const watched = () => recorders.size > 0 && !captureStores().has(table.name);
  return {
    ...table,
    get(request) {
      return table.get(request).then((row) => {
        if (row !== undefined && watched()) rememberRead(request.trans, table.name, [row]);
        return row;
      });
    },
    getMany(request) {
      return table.getMany(request).then((rows) => {
        if (watched()) rememberRead(request.trans, table.name, rows.filter((row) => row !== undefined));
        return rows;
      });
    },
    mutate(request) {
      const refusal = readOnly.get(database);
      if (refusal !== undefined && !captureStores().has(table.name) && contextOf(request.trans).note?.fromCopy !== true) {
        return Dexie.Promise.reject(Object.assign(new Error(refusal), { name: 'ReadOnlyError' }));
      }
      const active = [...recorders].filter((r) => r.store !== table.name && hasStore(down, r.store));
      if (!active.length || captureStores().has(table.name)) {
        forgetWritten(request, table.name);
        return table.mutate(request);
      }
      const context = contextOf(request.trans);
      const wantBefore = !context.bulk && active.some((r) => r.needsBefore !== false);
      const reading = wantBefore ? readBefore(table, request) : Dexie.Promise.resolve(null);
      return reading.then((before) => {
        markStep('read-before');
        forgetWritten(request, table.name);
        return table.mutate(request).then((response) => {
          markStep('stored');
          return changesOf(table, request, response, before, context).then(({ op, changes, range }) => {
            if (!changes.length && !range) return response;
            const mutation: CapturedMutation = { store: table.name, op, changes, range, context };
            const byStore = new Map<string, object[]>();
            for (const recorder of active) {
              const records = recorder.recordMutation
                ? recorder.recordMutation(mutation)
                : changes.map((c) => recorder.record?.(c)).filter((r): r is object => !!r);
              if (!records.length) continue;
              byStore.set(recorder.store, [...(byStore.get(recorder.store) ?? []), ...records]);
            }
            const writes = [...byStore].map(([store, values]) =>
              down
                .table(store)
                .mutate({ type: 'add', trans: request.trans, values })
                .then((written) => {
                  if (written.numFailures) throw written.failures[0] ?? new Error(`Could not record a change in ${store}`);
                }),
            );
            return Dexie.Promise.all(writes).then(() => {
              markStep('recorded');
              return response;
            });
          });
        });
      }).catch((error: unknown) => {
        // The change must not outlive a failed record of it, even where the caller catches this.
        try {
          request.trans.abort();
        } catch {
          // Already finished or aborted.
        }
        throw error;
      });
    },
  };
}

function hasStore(core: DBCore, store: string): boolean {
  return core.schema.tables.some((t) => t.name === store);
}

/** Installs change capture; call before the database is first opened. */
export function captureChanges(database: Dexie): void {
  const middleware: Middleware<DBCore> = {
    stack: 'dbcore',
    name: 'captureChanges',
    // Below Dexie's hooks, which look the capture stores up in the Dexie transaction (where a
    // command never names them); above its change observation, so live queries see the records.
    level: 1.5,
    create: (down) => ({
      ...down,
      transaction(stores, mode, options) {
        if (mode !== 'readwrite' || !recorders.size) return down.transaction(stores, mode, options);
        const capture = captureStores();
        if (!stores.some((s) => !capture.has(s))) return down.transaction(stores, mode, options);
        const widened = [...stores];
        for (const store of capture) if (!widened.includes(store) && hasStore(down, store)) widened.push(store);
        return down.transaction(widened, mode, options);
      },
      table: (name) => captureTable(down, down.table(name), database.name),
    }),
  };
  database.use(middleware);
}
