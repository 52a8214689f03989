// The items register's form rules and figures. Quantity and cost of an item are never typed in:
// they follow from the purchase lines and allocations (see data/stock.ts).

import { emptyProblem, entryText, isFilled, isPositiveEntry, notAboveZeroProblem, readDecimal } from '@/components/decimal-entry';
import { currencyTotals, moneyText, moneyTextTwoPlaces, type CurrencyTotal } from '@/data/money';
import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import type { Item, NewItem, Purchase } from '@/data/records';
import type { ItemStock, PurchaseTotals } from '@/data/stock';
import { DEFAULT_ITEM_UNIT } from '@/data/units';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

/** The form's labels, also named by its problems. */
export const ITEM_FIELDS = defineMessages({
  itemName: { id: 'reg.items.itemName', defaultMessage: 'Item Name' },
  weight: { id: 'reg.items.weight', defaultMessage: 'Weight' },
});

export interface ItemForm {
  name: string;
  weight: string;
  unit: string;
}

export const clearItemForm = (): ItemForm => ({ name: '', weight: '', unit: DEFAULT_ITEM_UNIT });

export const itemFormOf = (item: Item): ItemForm => ({ name: item.name, weight: entryText(item.weight), unit: item.unit || DEFAULT_ITEM_UNIT });

/** What keeps the form from being saved; the dialog's save button is enabled only without any. */
export function itemProblems(form: ItemForm): string[] {
  const problems: string[] = [];
  if (!isFilled(form.name)) problems.push(emptyProblem(formatMessage(ITEM_FIELDS.itemName)));
  if (!isPositiveEntry(form.weight)) problems.push(notAboveZeroProblem(formatMessage(ITEM_FIELDS.weight)));
  return problems;
}

export const canSaveItem = (form: ItemForm): boolean => itemProblems(form).length === 0;

export const itemToWrite = (form: ItemForm, createdAt: number): NewItem => ({
  name: form.name.trim(),
  weight: readDecimal(form.weight),
  unit: form.unit,
  createdAt,
});

/** The texts of an item's figure cells. */
export interface ItemFigureTexts {
  quantity: string;
  remainingQty: string;
  remainingWeight: string;
  avgCost: string;
  totalCost: string;
}

const NO_STOCK: ItemStock = { totalWeight: 0, allocatedWeight: 0, remainingWeight: 0, remainingQty: 0 };

export function itemFigureTexts(item: Pick<Item, 'unit'>, totals: PurchaseTotals | undefined, stock: ItemStock | undefined): ItemFigureTexts {
  const { remainingQty, remainingWeight } = stock ?? NO_STOCK;
  return {
    quantity: plainFigure(totals?.totalQty ?? 0),
    remainingQty: twoDecimalFigure(remainingQty),
    remainingWeight: `${plainFigure(remainingWeight)} ${item.unit}`,
    avgCost: totals ? moneyTextTwoPlaces(totals.currency, totals.avgCost) : '—',
    totalCost: totals ? moneyText(totals.currency, totals.totalCost) : '—',
  };
}

/**
 * The Grand Total: the total cost of every item's purchase lines, summed per entry currency, with
 * the entries in the order their items first appear among the lines sorted oldest first. Lines of
 * deleted items and of items a filter hides count too.
 */
export function grandTotal(
  purchases: readonly Pick<Purchase, 'itemId' | 'createdAt'>[],
  totals: ReadonlyMap<number, PurchaseTotals>,
): CurrencyTotal[] {
  const firstSeen = new Map<number, { at: number; position: number }>();
  for (let position = 0; position < purchases.length; position++) {
    const line = purchases[position]!;
    const at = typeof line.createdAt === 'number' ? line.createdAt : -Infinity;
    const seen = firstSeen.get(line.itemId);
    if (!seen || at < seen.at) firstSeen.set(line.itemId, { at, position });
  }
  const entries = [...totals.values()];
  const first = (entry: PurchaseTotals) => firstSeen.get(entry.itemId) ?? { at: Infinity, position: Infinity };
  const compare = (x: number, y: number) => (x < y ? -1 : x > y ? 1 : 0);
  entries.sort((a, b) => compare(first(a).at, first(b).at) || compare(first(a).position, first(b).position));
  return currencyTotals(entries, (entry) => entry.totalCost);
}
