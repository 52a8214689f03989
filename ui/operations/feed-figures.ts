// Feed allocation figures: the running remaining of every allocation, the danger mark, and the
// figures of the allocation form. One sort and one pass over the allocations, computed again
// only when the allocations, purchase lines or items change.

import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import type { FeedAllocation, Item, NewFeedAllocation, Pond, Purchase } from '@/data/records';
import { itemOfAllocation, purchasesById } from '@/data/stock';
import { newestFirst, readAmount } from './entries';

export interface FeedFigures {
  /** Every allocation, newest first, as the table lists them. */
  rows: FeedAllocation[];
  /** Item of rows[i] by the allocation rule (own itemId, else its purchase line's); undefined for none. */
  rowItem: (number | undefined)[];
  /** Running remaining of rows[i]: what was left of its item right after it; NaN without an item. */
  running: Float64Array;
  /** Purchased weight (sum of `sumWeight`) per item id, deleted items included. */
  totalByItem: ReadonlyMap<number, number>;
  /** Allocated weight per item id, over every allocation. */
  allocatedByItem: ReadonlyMap<number, number>;
  /** The item of any allocation, by the same rule. */
  itemOf: (allocation: Pick<FeedAllocation, 'itemId' | 'purchaseId'>) => number | undefined;
}

const num = (value: number | undefined): number => (typeof value === 'number' ? value : 0);

export function feedFigures(allocations: readonly FeedAllocation[], purchases: readonly Purchase[]): FeedFigures {
  const totalByItem = new Map<number, number>();
  for (const line of purchases) {
    if (line.itemId === undefined || line.itemId === null) continue;
    totalByItem.set(line.itemId, (totalByItem.get(line.itemId) ?? 0) + num(line.sumWeight));
  }
  // Only allocations that name their item through a purchase line need the lines by id.
  let byLine: Map<number, Purchase> | null = null;
  const itemOf = (allocation: Pick<FeedAllocation, 'itemId' | 'purchaseId'>): number | undefined => {
    if (allocation.itemId !== undefined && allocation.itemId !== null) return allocation.itemId;
    if (allocation.purchaseId === undefined || allocation.purchaseId === null) return undefined;
    byLine ??= purchasesById(purchases);
    return itemOfAllocation(allocation, byLine);
  };

  const rows = newestFirst(allocations);
  const rowItem = new Array<number | undefined>(rows.length);
  const running = new Float64Array(rows.length);
  const left = new Map<number, number>();
  const allocatedByItem = new Map<number, number>();
  // Newest first backwards is oldest first, equal times in id order.
  for (let i = rows.length - 1; i >= 0; i--) {
    const allocation = rows[i];
    const itemId = itemOf(allocation);
    rowItem[i] = itemId;
    if (itemId === undefined) {
      running[i] = NaN;
      continue;
    }
    const used = num(allocation.quantityUsed);
    const after = (left.get(itemId) ?? totalByItem.get(itemId) ?? 0) - used;
    left.set(itemId, after);
    running[i] = after;
    allocatedByItem.set(itemId, (allocatedByItem.get(itemId) ?? 0) + used);
  }
  // Allocations without a createdAt are not listed, but they still use stock.
  if (rows.length !== allocations.length) {
    for (const allocation of allocations) {
      if (typeof allocation.createdAt === 'number' && !Number.isNaN(allocation.createdAt)) continue;
      const itemId = itemOf(allocation);
      if (itemId !== undefined) allocatedByItem.set(itemId, (allocatedByItem.get(itemId) ?? 0) + num(allocation.quantityUsed));
    }
  }
  return { rows, rowItem, running, totalByItem, allocatedByItem, itemOf };
}

/** Marked when the item came down to a fifth of what was bought, or below. */
export function isLowRemaining(running: number, total: number): boolean {
  return !Number.isNaN(running) && total > 0 && running <= 0.2 * total;
}

export interface AllocationCells {
  qtyUsed: string;
  used: string;
  qtyRemaining: string;
  remaining: string;
  danger: boolean;
}

/** The figure columns of one listed allocation; `unitWeight` is its item's current weight, 0 when gone. */
export function allocationCells(figures: FeedFigures, index: number, unitWeight: number): AllocationCells {
  const allocation = figures.rows[index];
  const running = figures.running[index];
  const itemId = figures.rowItem[index];
  const total = itemId === undefined ? 0 : (figures.totalByItem.get(itemId) ?? 0);
  const unit = allocation.unit ?? '';
  const used = num(allocation.quantityUsed);
  const hasRunning = !Number.isNaN(running);
  return {
    qtyUsed: unitWeight === 0 ? '0' : twoDecimalFigure(used / unitWeight),
    used: `${plainFigure(used)} ${unit}`,
    qtyRemaining: unitWeight === 0 || !hasRunning ? '—' : twoDecimalFigure(running / unitWeight),
    remaining: hasRunning ? `${plainFigure(running)} ${unit}` : '—',
    danger: isLowRemaining(running, total),
  };
}

export interface AllocationFormFigures {
  total: number;
  currentlyRemaining: number;
  remainingAfter: number;
  /** Remaining after is below 0. */
  exceeds: boolean;
  usedShare: number;
  lowStock: boolean;
  canSave: boolean;
}

/**
 * A difference of stored decimals that should be 0 can come out a few units of the last place
 * off (0.3 − 0.1 − 0.2 is −2.8e−17); such a remainder counts as 0, so taking exactly what is left
 * is never refused over rounding.
 */
function settle(value: number, scale: number): number {
  return Math.abs(value) <= 1e-9 * Math.max(1, Math.abs(scale)) ? 0 : value;
}

/**
 * The form's figures for item `itemId` and the "Feed Used" text. While `edited` is being edited,
 * its own stored quantity is left out of what is allocated, so its old amount counts as not taken.
 */
export function allocationFormFigures(
  figures: FeedFigures,
  itemId: number,
  feedUsedText: string,
  edited?: Pick<FeedAllocation, 'itemId' | 'purchaseId' | 'quantityUsed'>,
): AllocationFormFigures {
  const total = figures.totalByItem.get(itemId) ?? 0;
  let allocated = figures.allocatedByItem.get(itemId) ?? 0;
  if (edited && figures.itemOf(edited) === itemId) allocated -= num(edited.quantityUsed);
  const used = readAmount(feedUsedText);
  const currentlyRemaining = settle(total - allocated, total);
  const remainingAfter = settle(currentlyRemaining - used, total);
  const usedShare = total > 0 ? ((total - currentlyRemaining + used) / total) * 100 : 0;
  return {
    total,
    currentlyRemaining,
    remainingAfter,
    exceeds: remainingAfter < 0,
    usedShare,
    lowStock: usedShare >= 80,
    canSave: used > 0 && remainingAfter >= 0,
  };
}

/** "85% of this item will have been used after this allocation." (the share rounded, halves up) */
export function lowStockText(usedShare: number): string {
  return `${Math.round(usedShare)}% of this item will have been used after this allocation.`;
}

/**
 * The fields the form writes. Without a pond, `pondId` and `pondName` are given as undefined, which
 * an update removes; everything else a stored record carries (an older `purchaseId`) is kept.
 */
export function allocationFields(item: Item, pond: Pond | undefined, quantityUsed: number, createdAt: number) {
  return {
    itemId: item.id,
    itemName: item.name,
    unit: item.unit,
    quantityUsed,
    pondId: pond?.id,
    pondName: pond?.name,
    createdAt,
  } satisfies Partial<NewFeedAllocation>;
}

/** The same fields as a new record: a missing pond is left out rather than stored as undefined. */
export function newAllocation(item: Item, pond: Pond | undefined, quantityUsed: number, createdAt: number): NewFeedAllocation {
  const { pondId, pondName, ...rest } = allocationFields(item, pond, quantityUsed, createdAt);
  return pond ? { ...rest, pondId, pondName } : rest;
}
