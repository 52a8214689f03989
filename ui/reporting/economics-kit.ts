// What the pond economics' parts share: the figure types (a number with its range, or the reason
// it cannot be given), the records they read, and the small tools of their long loops (interned
// texts, positions by id, sums per currency). Pure.

import type { Death, FeedAllocation, Item, Product, Purchase, Sale, Sampling } from '@/data/records';
import { mediumDate } from '@/data/date-format';

export const DAY_MS = 86_400_000;

/**
 * Dates in the reasons, remembered by moment: formatting one costs microseconds, and the same
 * moments come back each time the table is made again.
 */
const dateTexts = new Map<number, string>();
export function dateText(moment: number): string {
  let text = dateTexts.get(moment);
  if (text === undefined) {
    if (dateTexts.size >= 10_000) dateTexts.clear();
    text = mediumDate(moment);
    dateTexts.set(moment, text);
  }
  return text;
}

/** Names in reading order, "Pond 2" before "Pond 10"; one collator, as making one per comparison is slow. */
export const NAME_ORDER = new Intl.Collator(undefined, { numeric: true });

/** A number, possibly with the range it lies in, or the reason it cannot be given. */
export type Figure = { value: number; low?: number; high?: number } | { missing: string };
export interface Amount {
  currency: string;
  value: number;
  low?: number;
  high?: number;
}
/** Money per currency, in order of first appearance, or the reason it cannot be given. */
export type MoneyFigure = { amounts: readonly Amount[] } | { missing: string };

export const isMissing = (figure: Figure | MoneyFigure): figure is { missing: string } => 'missing' in figure;

export interface EconomicsRecords {
  products: readonly Product[];
  items: readonly Item[];
  purchases: readonly Purchase[];
  feed: readonly FeedAllocation[];
  sales: readonly Sale[];
  deaths: readonly Death[];
  samplings: readonly Sampling[];
}

export const num = (value: number | undefined | null): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** A number as the stock figures read it: any number, 0 for anything else. */
export const stockNum = (value: unknown): number => (typeof value === 'number' ? value : 0);

export class Interned {
  readonly list: string[] = [];
  private readonly index = new Map<string, number>();
  of(text: string): number {
    let i = this.index.get(text);
    if (i === undefined) {
      i = this.list.length;
      this.list.push(text);
      this.index.set(text, i);
    }
    return i;
  }
}

const DENSE_LIMIT = 1 << 22;

/**
 * Positions by record id. Ids are small whole numbers in practice and look up a typed array;
 * anything else falls back to a Map, so a lookup in a long loop costs an array read, not a hash.
 */
export class IdSlots {
  private dense = new Int32Array(0);
  private readonly other = new Map<number, number>();
  get(id: number | undefined | null): number {
    if (typeof id !== 'number') return -1;
    if ((id | 0) === id && id >= 0 && id < DENSE_LIMIT) return id < this.dense.length ? this.dense[id] : -1;
    return this.other.get(id) ?? -1;
  }
  /** Sets the slot of an id not yet seen (the first one wins, as with Map lookups that skip duplicates). */
  setFirst(id: number | undefined | null, slot: number): void {
    if (typeof id !== 'number') return;
    if ((id | 0) === id && id >= 0 && id < DENSE_LIMIT) {
      if (id >= this.dense.length) {
        const grown = new Int32Array(Math.max(id + 1, this.dense.length * 2, 1024)).fill(-1);
        grown.set(this.dense);
        this.dense = grown;
      }
      if (this.dense[id] < 0) this.dense[id] = slot;
    } else if (!this.other.has(id)) {
      this.other.set(id, slot);
    }
  }
  /** Sets the slot of an id, replacing an earlier one (as Map.set does). */
  set(id: number | undefined | null, slot: number): void {
    if (typeof id !== 'number') return;
    if ((id | 0) === id && id >= 0 && id < DENSE_LIMIT) {
      this.setFirst(id, slot);
      this.dense[id] = slot;
    } else {
      this.other.set(id, slot);
    }
  }
}

export interface Range {
  value: number;
  low: number;
  high: number;
}

export const figure = (range: Range): Figure =>
  range.low === range.value && range.high === range.value ? { value: range.value } : { value: range.value, low: range.low, high: range.high };

export const point = (value: number): Range => ({ value, low: value, high: value });

/** Per-currency sums in order of first appearance. */
export class CurrencySums {
  // A place holds one or two currencies, so a scan of the short list beats a Map.
  readonly order: number[] = [];
  readonly sums: number[] = [];
  add(currency: number, value: number): void {
    const order = this.order;
    for (let i = 0; i < order.length; i++) {
      if (order[i] === currency) {
        this.sums[i] += value;
        return;
      }
    }
    order.push(currency);
    this.sums.push(value);
  }
  addAll(other: CurrencySums): void {
    for (let i = 0; i < other.order.length; i++) this.add(other.order[i], other.sums[i]);
  }
  amounts(names: readonly string[]): Amount[] {
    return this.order.map((currency, i) => ({ currency: names[currency], value: this.sums[i] }));
  }
}

export const plus = (a: number | string, b: number | string): number | string => (typeof a === 'string' ? a : typeof b === 'string' ? b : a + b);
export const plusRange = (a: Range | string, b: Range | string): Range | string =>
  typeof a === 'string' ? a : typeof b === 'string' ? b : { value: a.value + b.value, low: a.low + b.low, high: a.high + b.high };
