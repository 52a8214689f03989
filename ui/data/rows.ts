// Live rows for screens: every record of one store, kept in memory and patched by each committed
// write (see row-cache.ts). The array is replaced only when its store changed, so figures memoised
// on it recompute exactly after a write. Until the first read has finished `loading` is true and
// the rows are empty. Without a database given, the rows are those of the page's scope: the
// current branch, or under "All branches" every branch's rows joined (see all-branches.ts).

import * as React from 'react';
import { joinRows, tagRows } from './all-branches';
import { useBranchScope, type BranchScope, type ScopeBranch } from './branch-scope';
import { db, type BusinessStore } from './db';
import type { StoreName, StoreRecords } from './records';
import { storeRows, type StoreRows } from './row-cache';

type Row = { id: number };

/** Several branches' rows of one store as one list, rebuilt only when one branch's rows changed. */
export class JoinedRows {
  private readonly parts: StoreRows[];
  private tagged: { source: readonly Row[]; rows: readonly Row[] }[] = [];
  private joined: { sources: readonly (readonly Row[])[]; rows: readonly Row[] } | null = null;

  constructor(
    private readonly store: StoreName,
    databases: readonly BusinessStore[],
  ) {
    this.parts = databases.map((database) => storeRows(database, store));
  }

  /** Whether every branch's rows, or those of the branch at position `branch`, have been read. */
  loaded(branch: number | null = null): boolean {
    return branch === null ? this.parts.every((part) => part.loaded) : this.parts[branch]!.loaded;
  }

  subscribe(listener: () => void): () => void {
    const stops = this.parts.map((part) => part.subscribe(listener));
    return () => stops.forEach((stop) => stop());
  }

  async ready(): Promise<void> {
    await Promise.all(this.parts.map((part) => part.ready()));
  }

  /** One branch's rows (by its position) as they appear in the joined list. */
  branchRows(branch: number): readonly Row[] {
    const source = this.parts[branch]!.rows;
    const kept = this.tagged[branch];
    if (kept?.source === source) return kept.rows;
    const rows = tagRows(this.store, source, branch, this.parts.length);
    this.tagged[branch] = { source, rows };
    return rows;
  }

  /** Every branch's rows, or only those of the branch at position `branch`. */
  rows(branch: number | null = null): readonly Row[] {
    if (branch !== null) return this.branchRows(branch);
    const sources = this.parts.map((part) => part.rows);
    if (this.joined && this.joined.sources.every((source, i) => source === sources[i])) return this.joined.rows;
    const rows = joinRows(this.parts.map((_, i) => this.branchRows(i)));
    this.joined = { sources, rows };
    return rows;
  }
}

const joinedSources = new WeakMap<readonly ScopeBranch[], Map<StoreName, JoinedRows>>();

/** The joined rows of a store over the scope's branches; one per store and scope. */
export function joinedRows(branches: readonly ScopeBranch[], store: StoreName): JoinedRows {
  let perStore = joinedSources.get(branches);
  if (!perStore) joinedSources.set(branches, (perStore = new Map()));
  let joined = perStore.get(store);
  if (!joined) {
    joined = new JoinedRows(
      store,
      branches.map((branch) => branch.database),
    );
    perStore.set(store, joined);
  }
  return joined;
}

interface RowSource {
  subscribe(listener: () => void): () => void;
  readonly loaded: boolean;
  snapshot(): readonly Row[];
}

function sourceOf(scope: BranchScope, store: StoreName, database: BusinessStore | undefined, branch: number | null): RowSource {
  if (database === undefined && scope.kind === 'all') {
    const joined = joinedRows(scope.branches, store);
    return { subscribe: (l) => joined.subscribe(l), get loaded() { return joined.loaded(branch); }, snapshot: () => joined.rows(branch) };
  }
  const cache = storeRows(database ?? db, store);
  return { subscribe: (l) => cache.subscribe(l), get loaded() { return cache.loaded; }, snapshot: () => cache.rows };
}

/**
 * Rows of a store: of `database` when given, else of the page's scope. Under "All branches",
 * `branch` (a position in the scope's branch list) narrows them to that branch's rows, with the
 * same ids as in the joined list.
 */
export function useStoreRows<S extends StoreName>(
  store: S,
  database?: BusinessStore,
  branch: number | null = null,
): { rows: readonly StoreRecords[S][]; loading: boolean } {
  const scope = useBranchScope();
  const source = React.useMemo(() => sourceOf(scope, store, database, branch), [scope, store, database, branch]);
  const subscribe = React.useCallback((listener: () => void) => source.subscribe(listener), [source]);
  const rows = React.useSyncExternalStore(subscribe, source.snapshot) as readonly StoreRecords[S][];
  return { rows, loading: !source.loaded };
}

/** The same rows outside React: resolves once they reflect every committed write. */
export async function readStoreRows<S extends StoreName>(store: S, database: BusinessStore = db): Promise<readonly StoreRecords[S][]> {
  const cache = storeRows(database, store);
  await cache.ready();
  return cache.rows as readonly StoreRecords[S][];
}
