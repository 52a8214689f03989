// Several branches read as one business: each branch's rows of a store with their ids made unique
// across the branches, and every id that points into another store moved the same way, so a sale
// still names its own branch's product and two branches' item 1 stay two items.
//
// Record `id` of branch `b` (of `count` branches) becomes `id * count + b`. Ids stay small whole
// numbers (the figure functions index typed arrays by them), a branch's rows keep their order,
// and the branch of any row reads back from its id alone. With one branch nothing is copied.
// Cost: one shallow copy per record of every branch, once per change of a store.

import type { StoreName } from './records';
import { BUSINESS_STORES } from './stores';

/** The fields of each store that hold the id of a record in another store of the same branch. */
export const REFERENCES: { readonly [S in StoreName]?: readonly string[] } = Object.fromEntries(
  Object.entries(BUSINESS_STORES).flatMap(([store, entry]) => (entry.references ? [[store, entry.references]] : [])),
);

type Row = { id: number };

const isWhole = (value: unknown): value is number => Number.isSafeInteger(value);

/** The id a record of branch `branch` (of `count`) carries in the joined rows. */
export function joinedId(id: number, branch: number, count: number): number {
  return id * count + branch;
}

/** The branch position (0-based, in the order the branches were joined) of a joined id. */
export function branchOfId(id: number, count: number): number {
  return count <= 1 || !isWhole(id) ? 0 : ((id % count) + count) % count;
}

/** One branch's rows of a store, as they are joined: ids and references moved. */
export function tagRows<T extends Row>(store: StoreName, rows: readonly T[], branch: number, count: number): readonly T[] {
  if (count <= 1) return rows;
  const fields = REFERENCES[store] ?? [];
  const tagged = new Array<T>(rows.length);
  for (let i = 0; i < rows.length; i++) {
    const copy = { ...rows[i] } as Record<string, unknown>;
    if (isWhole(copy.id)) copy.id = joinedId(copy.id, branch, count);
    for (const field of fields) {
      const value = copy[field];
      // A reference that is no whole number matches no record here, so it stays as it is.
      if (isWhole(value)) copy[field] = joinedId(value, branch, count);
    }
    tagged[i] = copy as T;
  }
  return tagged;
}

/** Tagged rows of every branch in one list in `id` order, as one branch's rows come. */
export function joinRows<T extends Row>(parts: readonly (readonly T[])[]): readonly T[] {
  if (parts.length === 1) return parts[0]!;
  let total = 0;
  for (const part of parts) total += part.length;
  const joined = new Array<T>(total);
  const next = new Array<number>(parts.length).fill(0);
  for (let n = 0; n < total; n++) {
    let best = -1;
    let bestId = Infinity;
    for (let p = 0; p < parts.length; p++) {
      const row = parts[p]![next[p]!];
      if (row !== undefined && (best === -1 || row.id < bestId)) {
        best = p;
        bestId = row.id;
      }
    }
    joined[n] = parts[best]![next[best]!++]!;
  }
  return joined;
}
