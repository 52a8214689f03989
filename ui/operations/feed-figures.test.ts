import { describe, expect, it } from 'vitest';
import type { FeedAllocation, Item, Pond, Purchase } from '@/data/records';
import {
  allocationCells,
  allocationFields,
  allocationFormFigures,
  feedFigures,
  lowStockText,
  newAllocation,
} from './feed-figures';

const bought = (id: number, itemId: number, sumWeight: number): Purchase => ({
  id,
  invoiceNumber: `INV-${id}`,
  itemId,
  itemName: 'Feed',
  unit: 'Kg',
  weight: 25,
  currency: 'USD',
  cost: 1,
  quantity: sumWeight / 25,
  sumCost: 1,
  sumWeight,
  createdAt: 0,
});

const used = (id: number, quantityUsed: number, createdAt: number, ref: Partial<FeedAllocation> = { itemId: 1 }): FeedAllocation => ({
  id,
  quantityUsed,
  createdAt,
  unit: 'Kg',
  ...ref,
});

/** Running remaining and mark by allocation id. */
function runningById(allocations: FeedAllocation[], purchases: Purchase[]) {
  const figures = feedFigures(allocations, purchases);
  return Object.fromEntries(
    figures.rows.map((row, i) => {
      const cells = allocationCells(figures, i, 25);
      return [row.id, `${cells.remaining}${cells.danger ? ' !' : ''}`];
    }),
  );
}

describe('running remaining', () => {
  const twice50 = [bought(1, 1, 50), bought(2, 1, 50)];

  it('counts down from the purchased weight, oldest first, marking at a fifth or below', () => {
    expect(runningById([used(1, 30, 100), used(2, 45, 200)], twice50)).toEqual({ 1: '70 Kg', 2: '25 Kg' });
    expect(runningById([used(1, 30, 100), used(2, 45, 200), used(3, 10, 300)], twice50)).toEqual({
      1: '70 Kg',
      2: '25 Kg',
      3: '15 Kg !',
    });
    // Exactly a fifth is marked.
    expect(runningById([used(1, 80, 100)], twice50)).toEqual({ 1: '20 Kg !' });
  });

  it('goes by date, not by store order, with equal dates in id order, and lists newest first', () => {
    const allocations = [used(1, 10, 300), used(2, 20, 100), used(3, 5, 100)];
    const figures = feedFigures(allocations, twice50);
    expect(figures.rows.map((r) => r.id)).toEqual([1, 3, 2]);
    expect(runningById(allocations, twice50)).toEqual({ 2: '80 Kg', 3: '75 Kg', 1: '65 Kg' });
  });

  it('keeps items apart, follows purchaseId-only records, and has none without an item', () => {
    const purchases = [bought(1, 1, 100), bought(2, 2, 40)];
    const allocations = [used(1, 10, 1), used(2, 30, 2, { purchaseId: 2 }), used(3, 5, 3, { purchaseId: 99 }), used(4, 10, 4, { itemId: 2 })];
    expect(runningById(allocations, purchases)).toEqual({ 1: '90 Kg', 2: '10 Kg', 3: '—', 4: '0 Kg !' });
  });

  it('computes an allocation of a deleted item from that item id, with Qty Used 0', () => {
    const figures = feedFigures([used(1, 50, 1, { itemId: 7 })], [bought(1, 7, 100)]);
    expect(allocationCells(figures, 0, 0)).toEqual({ qtyUsed: '0', used: '50 Kg', qtyRemaining: '—', remaining: '50 Kg', danger: false });
  });

  it('shows quantities in units of the item weight', () => {
    const figures = feedFigures([used(1, 50, 1)], [bought(1, 1, 200)]);
    expect(allocationCells(figures, 0, 25)).toMatchObject({ qtyUsed: '2', qtyRemaining: '6' });
    expect(allocationCells(feedFigures([used(1, 10, 1)], [bought(1, 1, 200)]), 0, 3)).toMatchObject({ qtyUsed: '3.33', qtyRemaining: '63.33' });
  });

  it('never marks an item with nothing bought', () => {
    expect(runningById([used(1, 5, 1)], [])).toEqual({ 1: '-5 Kg' });
  });
});

describe('allocation form', () => {
  const fresh100 = feedFigures([], [bought(1, 1, 100)]);

  it.each([
    ['85 of a fresh 100 warns with 85 %', '85', { usedShare: 85, lowStock: true, remainingAfter: 15, canSave: true }],
    ['79 does not warn', '79', { usedShare: 79, lowStock: false, canSave: true }],
    ['80 warns', '80', { lowStock: true }],
    ['exactly what is left is allowed', '100', { remainingAfter: 0, exceeds: false, canSave: true }],
    ['one more is refused', '101', { remainingAfter: -1, exceeds: true, canSave: false }],
    ['0 cannot be saved', '0', { canSave: false }],
    ['unreadable counts as 0', 'abc', { remainingAfter: 100, canSave: false }],
  ])('%s', (_, text, expected) => {
    expect(allocationFormFigures(fresh100, 1, text)).toMatchObject(expected);
  });

  it('leaves the edited allocation out of its own figures', () => {
    const edited = used(3, 40, 3);
    const full = feedFigures([used(1, 30, 1), used(2, 30, 2), edited], [bought(1, 1, 100)]);
    expect(allocationFormFigures(full, 1, '40', edited)).toMatchObject({ total: 100, currentlyRemaining: 40, remainingAfter: 0, canSave: true });
    expect(allocationFormFigures(full, 1, '25', edited)).toMatchObject({ remainingAfter: 15, canSave: true });
    expect(allocationFormFigures(full, 1, '41', edited)).toMatchObject({ exceeds: true, canSave: false });
    // Not being edited, the same 100 is fully allocated.
    expect(allocationFormFigures(full, 1, '1')).toMatchObject({ currentlyRemaining: 0, canSave: false });
    // Moving the edited allocation to another item takes nothing off that item's figures.
    const other = feedFigures([edited, used(4, 10, 4, { itemId: 2 })], [bought(1, 1, 100), bought(2, 2, 10)]);
    expect(allocationFormFigures(other, 2, '1', edited)).toMatchObject({ currentlyRemaining: 0, canSave: false });
  });

  it('lets the last of a decimal weight go despite binary rounding', () => {
    const figures = feedFigures([used(1, 0.1, 1)], [bought(1, 1, 0.3)]);
    expect(0.3 - 0.1 - 0.2).toBeLessThan(0);
    expect(allocationFormFigures(figures, 1, '0.2')).toMatchObject({ remainingAfter: 0, canSave: true });
  });

  it('has nothing remaining for an item without purchases', () => {
    expect(allocationFormFigures(fresh100, 9, '1')).toMatchObject({ total: 0, currentlyRemaining: 0, usedShare: 0, exceeds: true, canSave: false });
  });

  it('words the warning with the share rounded, halves up', () => {
    expect(lowStockText(84.5)).toBe('85% of this item will have been used after this allocation.');
    expect(lowStockText(80.4)).toBe('80% of this item will have been used after this allocation.');
  });

  it('writes the pond as absent without one, and removes it on update', () => {
    const item: Item = { id: 1, name: 'Grower', weight: 25, unit: 'Kg', createdAt: 0 };
    const pond: Pond = { id: 4, name: 'North', length: 1, width: 1, unit: 'Feet', createdAt: 0 };
    expect(newAllocation(item, undefined, 12, 500)).toEqual({ itemId: 1, itemName: 'Grower', unit: 'Kg', quantityUsed: 12, createdAt: 500 });
    expect(newAllocation(item, pond, 12, 500)).toMatchObject({ pondId: 4, pondName: 'North' });
    const changes = allocationFields(item, undefined, 12, 500);
    expect('pondId' in changes && changes.pondId === undefined && 'pondName' in changes).toBe(true);
    expect('purchaseId' in changes).toBe(false);
  });
});
