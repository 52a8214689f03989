// What the whole cost reads besides the pond economics' indexes: every expense read once (its
// moment, what it is for, its money), the area of each pond in square metres, and the key that
// shares the whole farm's expenses among the ponds: pond area × days stocked in the span. A pond
// with no fish in the span takes no share; a stocked pond without an area leaves the key unknown,
// as any share then given would be made up. Under "All branches" each branch's farm expenses are
// shared among that branch's ponds only. Pure.

import { branchOfId } from '@/data/all-branches';
import { FINGERLINGS_CATEGORY } from '@/data/expense-categories';
import type { Expense, Pond, Product } from '@/data/records';
import { CurrencySums, DAY_MS, IdSlots, Interned, num } from './economics-kit';
import { LINES, REASONS, says } from './economics-words';

/** Every expense read once. Ids it does not name are NaN. */
export interface ExpensesIndex {
  count: number;
  at: Float64Array;
  product: Float64Array;
  pond: Float64Array;
  /** The expense's own id, which tells its branch under "All branches". */
  id: Float64Array;
  amount: Float64Array;
  currency: Int32Array;
  currencies: readonly string[];
  category: Int32Array;
  categories: readonly string[];
  /** 1 for a Fingerlings expense. */
  fingerlings: Uint8Array;
}

const idOrNaN = (value: unknown): number => (typeof value === 'number' ? value : NaN);

export function indexExpenses(expenses: readonly Expense[]): ExpensesIndex {
  const n = expenses.length;
  const currencies = new Interned();
  const categories = new Interned();
  const index: ExpensesIndex = {
    count: n,
    at: new Float64Array(n),
    product: new Float64Array(n),
    pond: new Float64Array(n),
    id: new Float64Array(n),
    amount: new Float64Array(n),
    currency: new Int32Array(n),
    currencies: currencies.list,
    category: new Int32Array(n),
    categories: categories.list,
    fingerlings: new Uint8Array(n),
  };
  for (let i = 0; i < n; i++) {
    const expense = expenses[i];
    index.at[i] = typeof expense.createdAt === 'number' ? expense.createdAt : NaN;
    index.product[i] = idOrNaN(expense.productId);
    index.pond[i] = idOrNaN(expense.pondId);
    index.id[i] = idOrNaN(expense.id);
    index.amount[i] = num(expense.amount);
    index.currency[i] = currencies.of(expense.currency ?? '');
    const category = (expense.category ?? '').trim();
    index.category[i] = categories.of(category);
    index.fingerlings[i] = category.toLowerCase() === FINGERLINGS_CATEGORY.toLowerCase() ? 1 : 0;
  }
  return index;
}

/** An expense for the whole farm: it names neither a stock nor a pond. */
export const isFarmExpense = (expense: Pick<Expense, 'productId' | 'pondId'>): boolean =>
  Number.isNaN(idOrNaN(expense.productId)) && Number.isNaN(idOrNaN(expense.pondId));

/** Square metres in one square unit of the pond unit list. */
const M2_PER_SQUARE: Readonly<Record<string, number>> = { m: 1, cm: 0.0001, feet: 0.09290304, inches: 0.00064516, km: 1_000_000 };

/** A pond's area in square metres; NaN when its length, width or unit does not give one. */
export function pondAreaM2(pond: Pick<Pond, 'length' | 'width' | 'unit'> | undefined): number {
  if (pond === undefined) return NaN;
  const perSquare = M2_PER_SQUARE[(pond.unit ?? '').trim().toLowerCase()];
  const area = num(pond.length) * num(pond.width);
  return perSquare === undefined || !(area > 0) ? NaN : area * perSquare;
}

/** A stock's cycle: from its date to its harvest, or to `now` while it is still in the pond. */
export const cycleEnd = (product: Pick<Product, 'closedAt' | 'createdAt'>, now: number): number =>
  typeof product.closedAt === 'number' ? product.closedAt : Math.max(now, num(product.createdAt));

/** How one pond's share of the farm's expenses over a span was keyed. */
export interface ShareKey {
  areaM2: number;
  days: number;
  /** The pond's part of the farm's expenses, 0 to 1. */
  share: number;
}

export type ShareFigure = { key: ShareKey; amounts: CurrencySums } | { missing: string };

/**
 * The farm's expenses over spans, and each pond's part of them. Built once for the records; each
 * question walks the farm expenses of the branch in the span (found by binary search in date
 * order) and the stocked intervals of the branch's ponds.
 */
export class FarmShares {
  private readonly pondSlots = new IdSlots();
  private readonly ponds: { id: number; name: string; branch: number; area: number; starts: number[]; ends: number[] }[] = [];
  // The farm expenses of each branch in date order, with running sums per currency.
  private readonly farm = new Map<number, { at: Float64Array; sums: Float64Array[] }>();
  private readonly currencyCount: number;

  constructor(
    products: readonly Product[],
    ponds: readonly Pond[],
    private readonly expenses: ExpensesIndex,
    /** Whether an expense is for the whole farm (neither a known stock nor a pond). */
    isFarm: (i: number) => boolean,
    branches: number,
    now: number,
  ) {
    const pondById = new Map<number, Pond>();
    for (const pond of ponds) pondById.set(pond.id, pond);
    const intervals = new Map<number, [number, number][]>();
    for (const product of products) {
      if (typeof product.pondId !== 'number') continue;
      let list = intervals.get(product.pondId);
      if (list === undefined) intervals.set(product.pondId, (list = []));
      list.push([num(product.createdAt), cycleEnd(product, now)]);
      if (this.pondSlots.get(product.pondId) < 0) {
        this.pondSlots.setFirst(product.pondId, this.ponds.length);
        const pond = pondById.get(product.pondId);
        this.ponds.push({
          id: product.pondId,
          name: pond?.name || product.pondName || says(LINES.pondNumber, { id: product.pondId }),
          branch: branchOfId(product.pondId, branches),
          area: pondAreaM2(pond),
          starts: [],
          ends: [],
        });
      }
    }
    // Each pond's stocked time as intervals that do not overlap, so two stocks at once count once.
    for (const pond of this.ponds) {
      const list = intervals.get(pond.id)!.sort((a, b) => a[0] - b[0]);
      for (const [from, to] of list) {
        const last = pond.ends.length - 1;
        if (last >= 0 && from <= pond.ends[last]) pond.ends[last] = Math.max(pond.ends[last], to);
        else {
          pond.starts.push(from);
          pond.ends.push(to);
        }
      }
    }
    this.currencyCount = expenses.currencies.length;
    const byBranch = new Map<number, number[]>();
    for (let i = 0; i < expenses.count; i++) {
      if (!isFarm(i) || Number.isNaN(expenses.at[i])) continue;
      const branch = branchOfId(expenses.id[i], branches);
      const list = byBranch.get(branch);
      if (list) list.push(i);
      else byBranch.set(branch, [i]);
    }
    for (const [branch, list] of byBranch) {
      list.sort((a, b) => expenses.at[a] - expenses.at[b]);
      const at = new Float64Array(list.length);
      const sums = Array.from({ length: this.currencyCount }, () => new Float64Array(list.length + 1));
      list.forEach((i, n) => {
        at[n] = expenses.at[i];
        for (let c = 0; c < this.currencyCount; c++) sums[c][n + 1] = sums[c][n] + (expenses.currency[i] === c ? expenses.amount[i] : 0);
      });
      this.farm.set(branch, { at, sums });
    }
  }

  /** Milliseconds the pond held fish within [from, to]. */
  private stocked(slot: number, from: number, to: number): number {
    const pond = this.ponds[slot];
    let total = 0;
    for (let i = 0; i < pond.starts.length; i++) {
      const overlap = Math.min(to, pond.ends[i]) - Math.max(from, pond.starts[i]);
      if (overlap > 0) total += overlap;
    }
    return total;
  }

  /** The farm expenses of a branch dated within [from, to], per currency. */
  farmTotal(branch: number, from: number, to: number): CurrencySums {
    const total = new CurrencySums();
    const farm = this.farm.get(branch);
    if (farm === undefined) return total;
    const first = firstAtOrAfter(farm.at, from);
    const after = firstAtOrAfter(farm.at, to, true);
    if (after <= first) return total;
    for (let c = 0; c < this.currencyCount; c++) {
      const sum = farm.sums[c][after] - farm.sums[c][first];
      if (sum !== 0) total.add(c, sum);
    }
    return total;
  }

  /** The pond's part of its branch's farm expenses over [from, to], with the key it was shared by. */
  shareOf(pondId: number, from: number, to: number): ShareFigure {
    const slot = this.pondSlots.get(pondId);
    if (slot < 0) return { key: { areaM2: NaN, days: 0, share: 0 }, amounts: new CurrencySums() };
    const pond = this.ponds[slot];
    const farm = this.farmTotal(pond.branch, from, to);
    const days = this.stocked(slot, from, to) / DAY_MS;
    let whole = 0;
    for (let other = 0; other < this.ponds.length; other++) {
      const each = this.ponds[other];
      if (each.branch !== pond.branch) continue;
      const held = this.stocked(other, from, to);
      if (held <= 0) continue;
      if (Number.isNaN(each.area)) {
        if (farm.order.length === 0) continue;
        return { missing: says(REASONS.noAreaShared, { name: each.name }) };
      }
      whole += each.area * held;
    }
    const share = whole > 0 && !Number.isNaN(pond.area) ? (pond.area * days * DAY_MS) / whole : 0;
    const amounts = new CurrencySums();
    for (let i = 0; i < farm.order.length; i++) amounts.add(farm.order[i], farm.sums[i] * share);
    return { key: { areaM2: pond.area, days, share }, amounts };
  }

  get currencies(): readonly string[] {
    return this.expenses.currencies;
  }
}

/** First position whose moment is at or after `moment` (after it, with `strictly`), in ascending order. */
function firstAtOrAfter(at: Float64Array, moment: number, strictly = false): number {
  let low = 0;
  let high = at.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (strictly ? at[middle] <= moment : at[middle] < moment) low = middle + 1;
    else high = middle;
  }
  return low;
}
