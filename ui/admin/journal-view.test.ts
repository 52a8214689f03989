import { describe, expect, it } from 'vitest';
import type { JournalEntry } from '@/data/journal-recorder';
import { choices, filterJournal, indexJournal, type JournalFilter } from './journal-view';

const DAY = 86_400_000;

function entry(id: number, who: string, store: string, kind: JournalEntry['kind'], changes = 1): JournalEntry {
  return {
    id,
    at: id * DAY,
    who,
    branch: '1',
    store,
    kind,
    group: `g${id}`,
    refs: [],
    changes: Array.from({ length: changes }, (_, k) => ({ id: id * 10 + k, before: null, after: { name: `R${id}.${k}` } })),
  };
}

const journal = [
  entry(1, 'ann', 'sales', 'save', 2),
  entry(2, 'mary', 'sales', 'edit'),
  entry(3, 'mary', 'ponds', 'delete'),
  entry(4, 'ann', 'customers', 'import', 3),
  entry(5, 'mary', 'sales', 'delete'),
  { ...entry(6, 'ann', 'journal', 'clear', 0), summary: 'Journal cleared: 9 entries' },
];

describe('filtering the journal lines', () => {
  it.each<[string, JournalFilter, string[]]>([
    ['nothing: every line, newest entry first', {}, ['6.0', '5.0', '4.0', '4.1', '4.2', '3.0', '2.0', '1.0', '1.1']],
    ['one person', { who: 'mary' }, ['5.0', '3.0', '2.0']],
    ['a person and a store', { who: 'mary', store: 'sales' }, ['5.0', '2.0']],
    ['a store and a kind, the longer list given first', { store: 'sales', kind: 'delete' }, ['5.0']],
    ['a kind nobody wrote', { kind: 'undo' }, []],
    ['a period: from day 2 up to the start of day 5', { from: 2 * DAY, to: 5 * DAY }, ['4.0', '4.1', '4.2', '3.0', '2.0']],
    ['a person within a period', { who: 'ann', from: 4 * DAY }, ['6.0', '4.0', '4.1', '4.2']],
  ])('%s', (_, filter, keys) => {
    expect(filterJournal(indexJournal(journal), filter).map((line) => line.key)).toEqual(keys);
  });

  it('offers each person, store and kind once, sorted', () => {
    const index = indexJournal(journal);
    expect([choices(index, 'who'), choices(index, 'store'), choices(index, 'kind')]).toEqual([
      ['ann', 'mary'],
      ['customers', 'journal', 'ponds', 'sales'],
      ['clear', 'delete', 'edit', 'import', 'save'],
    ]);
  });
});
