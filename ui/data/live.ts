// Live reads for screens: the query reruns after any committed write to a store it read.
// Until the first result arrives the value is undefined, which lists show as empty.

import { useLiveQuery } from 'dexie-react-hooks';

/** Rows of a live query, with `loading` true until the first result. */
export function useLiveRows<T>(query: () => Promise<T[]> | T[], deps: unknown[] = []): { rows: T[]; loading: boolean } {
  const rows = useLiveQuery(query, deps);
  return rows === undefined ? { rows: EMPTY as unknown as T[], loading: true } : { rows, loading: false };
}

/** One live value (a record, a count); undefined while loading. */
export function useLiveValue<T>(query: () => Promise<T> | T, deps: unknown[] = []): T | undefined {
  return useLiveQuery(query, deps);
}

const EMPTY: readonly never[] = Object.freeze([]);

export { liveQuery } from 'dexie';
