// Shared pieces of the operation forms and lists: reading number boxes, line keys, and the
// newest-first order every operation list starts from.

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/** A number box's text as a number; NaN when it is empty or not a decimal number. */
export function readNumber(text: string): number {
  const trimmed = text.trim();
  return DECIMAL.test(trimmed) ? Number(trimmed) : NaN;
}

/** As readNumber, with an empty or unreadable entry counting as 0 (running totals of a form). */
export function readAmount(text: string): number {
  const value = readNumber(text);
  return Number.isFinite(value) ? value : 0;
}

/** A random token of base-36 digits that no key in `taken` has; it only tells form lines apart. */
export function newLineKey(taken: Iterable<string> = []): string {
  const used = new Set(taken);
  for (;;) {
    const key = Math.random().toString(36).slice(2, 12);
    if (key && !used.has(key)) return key;
  }
}

interface Dated {
  id: number;
  createdAt: number;
}

/**
 * The records newest first: `createdAt` descending, equal times by `id` descending, the order of
 * a descending `createdAt` index. Records without a numeric `createdAt` are not in that index and
 * are left out here too. The store's rows come in `id` order, which usually runs with the dates,
 * so the sort mostly meets one long run and costs about one pass.
 */
export function newestFirst<R extends Dated>(rows: readonly R[]): R[] {
  const kept: R[] = [];
  for (let i = rows.length - 1; i >= 0; i--) {
    const row = rows[i];
    if (typeof row.createdAt === 'number' && !Number.isNaN(row.createdAt)) kept.push(row);
  }
  return kept.sort((a, b) => b.createdAt - a.createdAt || b.id - a.id);
}

/** Records by name, compared by UTF-16 code units as the name index orders them; nameless ones left out. */
export function byName<R extends { id: number; name: string }>(rows: readonly R[]): R[] {
  return rows.filter((row) => typeof row.name === 'string').sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : a.id - b.id));
}
