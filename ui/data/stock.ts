// Derived stock figures, computed afresh from the records and never stored. The figures for all
// items or all products index the lines once, so they cost one pass over the records.

import type { FeedAllocation, Item, Product, Purchase, Sale, Death } from './records';

export interface PurchaseTotals {
  itemId: number;
  totalQty: number;
  totalCost: number;
  avgCost: number;
  /** The currency of the item's most recent line; costs are added regardless of currency. */
  currency: string;
}

export interface ItemStock {
  totalWeight: number;
  allocatedWeight: number;
  /** Not clamped: negative after a purchase was edited or deleted under existing allocations. */
  remainingWeight: number;
  remainingQty: number;
}

export interface ProductStock {
  total: number;
  sold: number;
  dead: number;
  /** Not clamped. */
  remaining: number;
}

type PurchaseLine = Pick<Purchase, 'itemId' | 'createdAt'> & Partial<Pick<Purchase, 'quantity' | 'sumCost' | 'currency'>>;

const num = (value: number | undefined): number => (typeof value === 'number' ? value : 0);

function byCreatedAt<T extends { createdAt: number }>(records: readonly T[]): readonly T[] {
  for (let i = 1; i < records.length; i++) {
    if (records[i].createdAt < records[i - 1].createdAt) {
      // Array sort is stable, so equal times keep their store order.
      return [...records].sort((a, b) => a.createdAt - b.createdAt);
    }
  }
  return records;
}

/** Totals per item over all purchase lines, including items that no longer exist. */
export function purchaseTotals(purchases: readonly PurchaseLine[]): Map<number, PurchaseTotals> {
  const totals = new Map<number, PurchaseTotals>();
  for (const line of byCreatedAt(purchases)) {
    if (line.itemId === undefined) continue;
    let entry = totals.get(line.itemId);
    if (!entry) {
      entry = { itemId: line.itemId, totalQty: 0, totalCost: 0, avgCost: 0, currency: line.currency ?? '' };
      totals.set(line.itemId, entry);
    }
    entry.totalQty += num(line.quantity);
    entry.totalCost += num(line.sumCost);
    if (line.currency !== undefined) entry.currency = line.currency;
  }
  for (const entry of totals.values()) {
    entry.avgCost = entry.totalQty > 0 ? entry.totalCost / entry.totalQty : 0;
  }
  return totals;
}

/** Purchase lines by id, the lookup the item-of-an-allocation rule needs. */
export function purchasesById(purchases: readonly Purchase[]): Map<number, Purchase> {
  const byId = new Map<number, Purchase>();
  for (const line of purchases) byId.set(line.id, line);
  return byId;
}

/** An allocation's item: its own itemId, else that of the purchase line it names, else none. */
export function itemOfAllocation(
  allocation: Pick<FeedAllocation, 'itemId' | 'purchaseId'>,
  purchases: ReadonlyMap<number, Pick<Purchase, 'itemId'>>,
): number | undefined {
  if (allocation.itemId !== undefined && allocation.itemId !== null) return allocation.itemId;
  if (allocation.purchaseId === undefined || allocation.purchaseId === null) return undefined;
  return purchases.get(allocation.purchaseId)?.itemId;
}

function stockOf(item: Pick<Item, 'weight'>, totalWeight: number, allocatedWeight: number): ItemStock {
  const remainingWeight = totalWeight - allocatedWeight;
  const unitWeight = num(item.weight);
  return {
    totalWeight,
    allocatedWeight,
    remainingWeight,
    remainingQty: unitWeight > 0 ? remainingWeight / unitWeight : 0,
  };
}

/** ItemStock of every item, keyed by item id, from one pass over purchases and allocations. */
export function itemStocks(
  items: readonly Item[],
  purchases: readonly Purchase[],
  allocations: readonly FeedAllocation[],
): Map<number, ItemStock> {
  const bought = new Map<number, number>();
  const lineItem = new Map<number, number>();
  for (const line of purchases) {
    lineItem.set(line.id, line.itemId);
    bought.set(line.itemId, (bought.get(line.itemId) ?? 0) + num(line.sumWeight));
  }
  const allocated = new Map<number, number>();
  for (const allocation of allocations) {
    const itemId =
      allocation.itemId ?? (allocation.purchaseId === undefined ? undefined : lineItem.get(allocation.purchaseId));
    if (itemId === undefined) continue;
    allocated.set(itemId, (allocated.get(itemId) ?? 0) + num(allocation.quantityUsed));
  }
  const stocks = new Map<number, ItemStock>();
  for (const item of items) {
    stocks.set(item.id, stockOf(item, bought.get(item.id) ?? 0, allocated.get(item.id) ?? 0));
  }
  return stocks;
}

/** ItemStock of one item. For many items use itemStocks, which reads the lines once. */
export function itemStock(item: Item, purchases: readonly Purchase[], allocations: readonly FeedAllocation[]): ItemStock {
  return itemStocks([item], purchases, allocations).get(item.id)!;
}

function productStockOf(product: Pick<Product, 'quantity'>, sold: number, dead: number): ProductStock {
  const total = num(product.quantity);
  return { total, sold, dead, remaining: total - sold - dead };
}

/** ProductStock of every product, keyed by product id, from one pass over sales and deaths. */
export function productStocks(
  products: readonly Product[],
  sales: readonly Pick<Sale, 'productId' | 'quantitySold'>[],
  deaths: readonly Pick<Death, 'productId' | 'quantity'>[],
): Map<number, ProductStock> {
  const sold = new Map<number, number>();
  for (const line of sales) sold.set(line.productId, (sold.get(line.productId) ?? 0) + num(line.quantitySold));
  const dead = new Map<number, number>();
  for (const death of deaths) dead.set(death.productId, (dead.get(death.productId) ?? 0) + num(death.quantity));
  const stocks = new Map<number, ProductStock>();
  for (const product of products) {
    stocks.set(product.id, productStockOf(product, sold.get(product.id) ?? 0, dead.get(product.id) ?? 0));
  }
  return stocks;
}

/** ProductStock of one product over the given sales and deaths. */
export function productStock(
  product: Product,
  sales: readonly Pick<Sale, 'productId' | 'quantitySold'>[],
  deaths: readonly Pick<Death, 'productId' | 'quantity'>[],
): ProductStock {
  let sold = 0;
  for (const line of sales) if (line.productId === product.id) sold += num(line.quantitySold);
  let dead = 0;
  for (const death of deaths) if (death.productId === product.id) dead += num(death.quantity);
  return productStockOf(product, sold, dead);
}
