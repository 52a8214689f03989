// What the journal screen shows: the lines of the entries that pass the filters, newest first,
// and the choices each filter offers.

import { journalLines, type JournalLine } from '@/data/journal-lines';
import type { JournalEntry } from '@/data/journal-recorder';
import { JOURNAL_TITLES } from '@/data/stores';

export interface JournalFilter {
  /** Start of the first day shown, ms; none: from the beginning. */
  from?: number;
  /** Start of the day after the last one shown, ms. */
  to?: number;
  who?: string;
  store?: string;
  kind?: string;
}

/** What the store filter calls each store (the store catalogue's journal titles). */
export const STORE_TITLES: Readonly<Record<string, string>> = JOURNAL_TITLES;

export function passes(entry: JournalEntry, filter: JournalFilter): boolean {
  return (
    (filter.from === undefined || entry.at >= filter.from) &&
    (filter.to === undefined || entry.at < filter.to) &&
    (!filter.who || entry.who === filter.who) &&
    (!filter.store || entry.store === filter.store) &&
    (!filter.kind || entry.kind === filter.kind)
  );
}

type Field = 'who' | 'store' | 'kind';
const FIELDS: readonly Field[] = ['who', 'store', 'kind'];

/**
 * Every line of the journal, newest entry first, and the lines of each person, store and kind,
 * made in one pass when the journal is read. A filter then starts from the shortest of its lists
 * and checks only those lines, so choosing a person among 200,000 entries costs the lines of that
 * person, not a walk over the whole journal.
 */
export interface JournalIndex {
  lines: JournalLine[];
  by: Record<Field, Map<string, JournalLine[]>>;
}

export function indexJournal(entries: readonly JournalEntry[]): JournalIndex {
  const index: JournalIndex = { lines: [], by: { who: new Map(), store: new Map(), kind: new Map() } };
  for (let i = entries.length - 1; i >= 0; i--) {
    const entry = entries[i]!;
    const lists = FIELDS.map((field) => {
      const map = index.by[field];
      let list = map.get(entry[field]);
      if (!list) map.set(entry[field], (list = []));
      return list;
    });
    // One by one: an import's entry may hold more lines than a call takes arguments.
    for (const line of journalLines(entry)) {
      index.lines.push(line);
      for (const list of lists) list.push(line);
    }
  }
  return index;
}

/** The lines of the entries that pass the filter, newest entry first. */
export function filterJournal(index: JournalIndex, filter: JournalFilter): JournalLine[] {
  let lines = index.lines;
  let rest = false;
  for (const field of FIELDS) {
    const wanted = filter[field];
    if (!wanted) continue;
    const list = index.by[field].get(wanted) ?? [];
    if (list.length < lines.length) {
      rest ||= lines !== index.lines;
      lines = list;
    } else rest = true;
  }
  if (filter.from !== undefined || filter.to !== undefined) rest = true;
  return rest ? lines.filter((line) => passes(line.entry, filter)) : lines;
}

/** The lines of the passing entries, newest entry first. */
export function journalView(entries: readonly JournalEntry[], filter: JournalFilter): JournalLine[] {
  return filterJournal(indexJournal(entries), filter);
}

/** The distinct values of one field, sorted, for a filter's choices. */
export function choices(index: JournalIndex, field: Field): string[] {
  return [...index.by[field].keys()].filter(Boolean).sort();
}
