// Every record of a store kept in memory, in `id` order, and patched by the writes themselves:
// a middleware on the database sees each add, put and delete with its values and, once the
// transaction has committed, applies exactly those changes. A write therefore costs one pass over
// the store's array (a copy with the changed records replaced), never a new read of the store, and
// an aborted transaction changes nothing. Writes from another page are not seen; the desktop app
// runs one page per data folder.

import type { DBCore, DBCoreKeyRange, DBCoreMutateRequest, DBCoreMutateResponse, DBCoreTable, Dexie, Middleware } from 'dexie';
import { markStep } from './step-marks';

type Row = { id: number };
type Listener = () => void;

/** One store's rows; `rows` is replaced (never changed in place) whenever the store changed. */
export class StoreRows {
  rows: readonly Row[] = EMPTY;
  loaded = false;
  private reading: Promise<void> | null = null;
  private stale = false;
  private readonly listeners = new Set<Listener>();

  constructor(private readonly read: () => Promise<Row[]>) {}

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    if (!this.loaded && !this.reading) this.load().catch((error: unknown) => console.error(error));
    return () => this.listeners.delete(listener);
  }

  /** Resolves once the rows reflect every write committed so far. */
  ready(): Promise<void> {
    if (this.loaded && !this.reading) return Promise.resolve();
    return this.reading ?? this.load();
  }

  private load(): Promise<void> {
    this.stale = false;
    this.reading = this.read().then(
      (rows) => {
        this.reading = null;
        // A write committed while the read ran may or may not be in its result: read again.
        if (this.stale) return this.load();
        this.set(rows);
      },
      (error: unknown) => {
        this.reading = null;
        throw error;
      },
    );
    return this.reading;
  }

  /** Applies committed changes: `null` for a deleted id, the new record otherwise. */
  apply(changes: Map<number, Row | null>, removeRange?: DBCoreKeyRange): void {
    if (this.reading) {
      this.stale = true;
      return;
    }
    if (!this.loaded) return;
    const next: Row[] = [];
    let last = -Infinity;
    let ordered = true;
    for (const row of this.rows) {
      if (removeRange && inRange(row.id, removeRange)) continue;
      const change = changes.get(row.id);
      if (change === undefined) next.push(row);
      else {
        changes.delete(row.id);
        if (change) next.push(change);
      }
    }
    if (next.length) last = next[next.length - 1]!.id;
    for (const row of changes.values()) {
      if (!row) continue;
      if (row.id < last) ordered = false;
      last = row.id;
      next.push(row);
    }
    if (!ordered) next.sort((a, b) => a.id - b.id);
    this.set(next);
  }

  /** Drops the rows and reads the store again (a change the middleware could not follow). */
  reload(): void {
    if (this.reading) this.stale = true;
    else if (this.loaded || this.listeners.size) this.load().catch((error: unknown) => console.error(error));
  }

  private set(rows: readonly Row[]): void {
    this.rows = rows;
    this.loaded = true;
    for (const listener of [...this.listeners]) listener();
  }
}

const EMPTY: readonly Row[] = Object.freeze([]);

function inRange(key: number, range: DBCoreKeyRange): boolean {
  switch (range.type) {
    case 1:
      return key === range.lower;
    case 3:
      return true;
    case 4:
      return false;
    default: {
      const aboveLower = range.lower === undefined || (range.lowerOpen ? key > range.lower : key >= range.lower);
      const belowUpper = range.upper === undefined || (range.upperOpen ? key < range.upper : key <= range.upper);
      return aboveLower && belowUpper;
    }
  }
}

const caches = new WeakMap<Dexie, Map<string, StoreRows>>();

// The first read of a store goes straight to IndexedDB: one getAll, with none of the work a
// table query does per record on its way up the middleware stack (which made the first read of a
// screen's stores two to three times a raw read). Reads asked for in the same turn share one
// read-only transaction, as the stores of one screen are.
const batches = new WeakMap<Dexie, Map<string, { resolve: (rows: Row[]) => void; reject: (error: unknown) => void }[]>>();

function readWhole(database: Dexie, store: string): Promise<Row[]> {
  return new Promise((resolve, reject) => {
    let batch = batches.get(database);
    if (!batch) {
      batches.set(database, (batch = new Map()));
      queueMicrotask(() => {
        batches.delete(database);
        readBatch(database, batch!);
      });
    }
    const waiting = batch.get(store) ?? [];
    waiting.push({ resolve, reject });
    batch.set(store, waiting);
  });
}

async function readBatch(database: Dexie, batch: Map<string, { resolve: (rows: Row[]) => void; reject: (error: unknown) => void }[]>) {
  const fail = (error: unknown) => batch.forEach((waiting) => waiting.forEach((w) => w.reject(error)));
  try {
    if (!database.isOpen()) await database.open();
    const transaction = database.backendDB().transaction([...batch.keys()], 'readonly');
    for (const [store, waiting] of batch) {
      const request = transaction.objectStore(store).getAll();
      request.onsuccess = () => waiting.forEach((w) => w.resolve(request.result as Row[]));
    }
    transaction.onerror = () => fail(transaction.error);
    transaction.onabort = () => fail(transaction.error);
  } catch (error) {
    fail(error);
  }
}

/** The rows of one store of a database, created on first use. */
export function storeRows(database: Dexie, store: string): StoreRows {
  let perStore = caches.get(database);
  if (!perStore) caches.set(database, (perStore = new Map()));
  let rows = perStore.get(store);
  if (!rows) {
    rows = new StoreRows(() => readWhole(database, store));
    perStore.set(store, rows);
  }
  return rows;
}

/** The changes a mutation made, once it is known which records it wrote. */
function changesOf(
  request: DBCoreMutateRequest,
  response: DBCoreMutateResponse,
): { changes: Map<number, Row | null>; range?: DBCoreKeyRange } | 'unknown' {
  const changes = new Map<number, Row | null>();
  switch (request.type) {
    case 'add':
    case 'put': {
      if (request.values.length === 0 && request.type === 'put' && request.updates) return 'unknown';
      const results = response.results ?? [];
      request.values.forEach((value: unknown, i: number) => {
        if (response.failures[i]) return;
        const id = results[i] ?? (value as Row).id;
        if (typeof id !== 'number') return;
        changes.set(id, { ...(value as object), id } as Row);
      });
      return { changes };
    }
    case 'delete':
      for (const key of request.keys) if (typeof key === 'number') changes.set(key, null);
      return { changes };
    case 'deleteRange':
      return { changes, range: request.range };
  }
}

function watchTable(database: Dexie, table: DBCoreTable): DBCoreTable {
  return {
    ...table,
    async mutate(request) {
      markStep('write');
      const response = await table.mutate(request);
      markStep('written');
      const rows = caches.get(database)?.get(table.name);
      if (!rows) return response;
      const found = changesOf(request, response);
      const transaction = request.trans as unknown as Partial<IDBTransaction>;
      const commit = () => {
        markStep('committed');
        if (found === 'unknown') rows.reload();
        else rows.apply(found.changes, found.range);
        markStep('rows-applied');
      };
      if (typeof transaction.addEventListener === 'function') transaction.addEventListener('complete', commit);
      else queueMicrotask(() => rows.reload());
      return response;
    },
  };
}

/** Installs the row-following middleware; call before the database is first opened. */
export function followRows(database: Dexie): void {
  const middleware: Middleware<DBCore> = {
    stack: 'dbcore',
    name: 'followRows',
    create: (down) => ({ ...down, table: (name) => watchTable(database, down.table(name)) }),
  };
  database.use(middleware);
}
