// Journal entries as lines a person reads: "Sale S-104: quantity 120 → 100 by mary, 14:02".
// One line per record an entry touched; a clearing or a restore is one line of its own.

import { format } from 'date-fns';
import type { JournalChange, JournalEntry } from './journal-recorder';
import { journalLabel } from './stores';

type Fields = Record<string, unknown>;

/** What a record is called in a journal line, e.g. "Sale S-104", "Pond North" (see the store catalogue). */
export const recordLabel = journalLabel;

const FIELD_NAMES: Record<string, string> = {
  quantitySold: 'quantity',
  salesPrice: 'price',
  salesId: 'sale number',
  invoiceNumber: 'invoice number',
  quantityUsed: 'quantity used',
  sumCost: 'total cost',
  sumWeight: 'total weight',
  phoneCode: 'phone code',
  companyName: 'company name',
  createdAt: 'date',
};

/** A field's name in words: the table above, or the camel-cased name spelled out. */
export function fieldName(field: string): string {
  return FIELD_NAMES[field] ?? field.replace(/([a-z0-9])([A-Z])/g, '$1 $2').toLowerCase();
}

function valueText(field: string, value: unknown): string {
  if (value === undefined || value === null || value === '') return '(none)';
  if (field === 'createdAt' && typeof value === 'number') return format(value, 'MMM d, y');
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

/** "quantity 120 → 100, price 5 → 6": every field that differs, in the record's field order. */
export function fieldChanges(before: Fields, after: Fields): string {
  const fields = [...new Set([...Object.keys(before), ...Object.keys(after)])].filter((f) => f !== 'id');
  return fields
    .filter((f) => JSON.stringify(before[f]) !== JSON.stringify(after[f]))
    .map((f) => `${fieldName(f)} ${valueText(f, before[f])} → ${valueText(f, after[f])}`)
    .join(', ');
}

function changeText(entry: JournalEntry, change: JournalChange): string {
  const label = recordLabel(entry.store, change.after ?? change.before, change.id);
  const undo = entry.kind === 'undo';
  if (!change.before) return `${label} ${undo ? 'put back by undo' : entry.kind === 'import' ? 'imported' : 'added'}`;
  if (!change.after) return `${label} ${undo ? 'taken back by undo' : 'deleted'}`;
  const changed = fieldChanges(change.before, change.after);
  return `${label}: ${changed || 'saved unchanged'}${undo ? ' (undo)' : ''}`;
}

export interface JournalLine {
  /** `${entry id}.${index}`, unique and in journal order. */
  key: string;
  entry: JournalEntry;
  /** The line's words, ending "by who, HH:mm"; worked out when first read. */
  readonly text: string;
}

// A journal of 200,000 entries is turned into lines whenever the screen opens or a filter changes,
// and a table draws only the few on screen: the words of a line wait until they are read.
class Line implements JournalLine {
  private words: string | undefined;
  constructor(
    readonly key: string,
    readonly entry: JournalEntry,
    private readonly change: JournalChange | null,
  ) {}

  get text(): string {
    if (this.words === undefined) {
      const { entry, change } = this;
      const by = ` by ${entry.who || 'unknown'}, ${format(entry.at, 'HH:mm')}`;
      this.words = (change ? changeText(entry, change) : (entry.summary ?? entry.kind)) + by;
    }
    return this.words;
  }
}

/** The lines of one entry; with `only`, just the lines of the changes it keeps. */
export function journalLines(entry: JournalEntry, only?: (change: JournalChange) => boolean): JournalLine[] {
  if (entry.summary !== undefined || !entry.changes.length) return only ? [] : [new Line(`${entry.id}.0`, entry, null)];
  const lines: JournalLine[] = [];
  entry.changes.forEach((change, index) => {
    if (!only || only(change)) lines.push(new Line(`${entry.id}.${index}`, entry, change));
  });
  return lines;
}
