// What the journal screen shows: the lines of the entries that pass the filters, newest first,
// and the choices each filter offers.

import { journalLines, type JournalLine } from '@/data/journal-lines';
import type { JournalEntry } from '@/data/journal-recorder';

export interface JournalFilter {
  /** Start of the first day shown, ms; none: from the beginning. */
  from?: number;
  /** Start of the day after the last one shown, ms. */
  to?: number;
  who?: string;
  store?: string;
  kind?: string;
}

export const STORE_TITLES: Record<string, string> = {
  items: 'Items',
  vendors: 'Vendors',
  ponds: 'Ponds',
  customers: 'Customers',
  products: 'Products',
  purchases: 'Purchases',
  feed: 'Feed allocations',
  sales: 'Sales',
  deaths: 'Deaths',
  samplings: 'Samplings',
  settings: 'Company settings',
  aiChats: 'AI chats',
  journal: 'Journal',
};

export function passes(entry: JournalEntry, filter: JournalFilter): boolean {
  return (
    (filter.from === undefined || entry.at >= filter.from) &&
    (filter.to === undefined || entry.at < filter.to) &&
    (!filter.who || entry.who === filter.who) &&
    (!filter.store || entry.store === filter.store) &&
    (!filter.kind || entry.kind === filter.kind)
  );
}

/** The lines of the passing entries, newest entry first. */
export function journalView(entries: readonly JournalEntry[], filter: JournalFilter): JournalLine[] {
  const lines: JournalLine[] = [];
  for (let i = entries.length - 1; i >= 0; i--) {
    const entry = entries[i]!;
    // One by one: an import's entry may hold more lines than a call takes arguments.
    if (passes(entry, filter)) for (const line of journalLines(entry)) lines.push(line);
  }
  return lines;
}

/** The distinct values of one field, sorted, for a filter's choices. */
export function choices(entries: readonly JournalEntry[], field: 'who' | 'store' | 'kind'): string[] {
  const seen = new Set<string>();
  for (const entry of entries) if (entry[field]) seen.add(entry[field]);
  return [...seen].sort();
}
