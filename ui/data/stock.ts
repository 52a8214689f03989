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

type PurchaseLine = Pick<Purchase, 'id' | 'itemId' | 'createdAt'> & Partial<Pick<Purchase, 'quantity' | 'sumCost' | 'sumWeight' | 'currency'>>;

const num = (value: number | undefined): number => (typeof value === 'number' ? value : 0);

const DENSE_LIMIT = 1 << 24;

/** Ids are small whole numbers in practice; those index typed arrays, anything else a Map. */
const isDenseId = (id: unknown): id is number => ((id as number) | 0) === id && (id as number) >= 0 && (id as number) < DENSE_LIMIT;

function grown(array: Float64Array<ArrayBuffer>, id: number): Float64Array<ArrayBuffer> {
  let size = array.length;
  while (size <= id) size *= 2;
  const next = new Float64Array(size);
  next.set(array);
  return next;
}

/** Per-id sums: a typed array indexed by id, many times faster than a Map at this volume. */
class SumById {
  private dense: Float64Array<ArrayBuffer> = new Float64Array(256);
  private sparse: Map<unknown, number> | null = null;

  add(id: unknown, value: number): void {
    const dense = this.dense;
    const at = id as number;
    // The common case first, in as few checks as possible: a whole number inside the array.
    if ((at | 0) === at && at >= 0 && at < dense.length) {
      dense[at] += value;
    } else if (isDenseId(id)) {
      this.dense = grown(dense, id);
      this.dense[id] += value;
    } else {
      this.sparse ??= new Map();
      this.sparse.set(id, (this.sparse.get(id) ?? 0) + value);
    }
  }

  get(id: unknown): number {
    if (isDenseId(id)) return id < this.dense.length ? this.dense[id] : 0;
    return this.sparse?.get(id) ?? 0;
  }

  /** The array behind dense ids, for loops that add in place; reread it after `add`. */
  get array(): Float64Array<ArrayBuffer> {
    return this.dense;
  }
}

/** Adds value(record) under id(record) for every record, in place where the id allows. */
function sumEach<R>(sum: SumById, records: readonly R[], id: (record: R) => unknown, value: (record: R) => number): void {
  let dense = sum.array;
  for (const record of records) {
    const at = id(record) as number;
    if ((at | 0) === at && at >= 0 && at < dense.length) {
      dense[at] += value(record);
    } else {
      sum.add(at, value(record));
      dense = sum.array;
    }
  }
}

/**
 * Item of each purchase line by line id. Sized once from the number of lines (ids rarely run far
 * past it) and zero-filled by allocation, 0 meaning no line; ids that do not fit go to a Map.
 */
class ItemByLine {
  private dense: Int32Array<ArrayBuffer>;
  private sparse: Map<unknown, number> | null = null;

  constructor(lineCount: number) {
    this.dense = new Int32Array(Math.max(256, Math.ceil(lineCount * 1.25)));
  }

  set(lineId: unknown, itemId: number): void {
    if (isDenseId(lineId) && itemId > 0 && (itemId | 0) === itemId) {
      if (lineId >= this.dense.length) {
        let size = this.dense.length;
        while (size <= lineId) size *= 2;
        const next = new Int32Array(size);
        next.set(this.dense);
        this.dense = next;
      }
      this.dense[lineId] = itemId;
    } else {
      this.sparse ??= new Map();
      this.sparse.set(lineId, itemId);
    }
  }

  get(lineId: unknown): number | undefined {
    if (isDenseId(lineId) && lineId < this.dense.length && this.dense[lineId] !== 0) return this.dense[lineId];
    return this.sparse?.get(lineId);
  }
}

export interface ItemFigures {
  /** PurchaseTotals by item id, for every item id named by a purchase line. */
  totals: Map<number, PurchaseTotals>;
  /** ItemStock by item id, for every given item. */
  stocks: Map<number, ItemStock>;
}

interface LineSums {
  totalQty: number;
  totalCost: number;
  totalWeight: number;
  latestAt: number;
  currency: string;
}

/**
 * Purchase sums per item. Dense ids live in parallel typed arrays, so a line costs a few array
 * writes and no allocation; other ids fall back to a Map of objects.
 */
class PurchaseSums {
  private size = 256;
  private qty: Float64Array<ArrayBuffer> = new Float64Array(this.size);
  private cost: Float64Array<ArrayBuffer> = new Float64Array(this.size);
  private weight: Float64Array<ArrayBuffer> = new Float64Array(this.size);
  private at: Float64Array<ArrayBuffer> = new Float64Array(this.size);
  private currency: string[] = [];
  private seen: Uint8Array<ArrayBuffer> = new Uint8Array(this.size);
  /** Item ids in order of their first line. */
  readonly order: number[] = [];
  private sparse: Map<unknown, LineSums> | null = null;

  /** Adds every line; `lineItem`, when given, learns the item of each line on the way. */
  addLines(purchases: readonly PurchaseLine[], lineItem: ItemByLine | null): void {
    // The arrays are held in locals for the loop and reloaded only after growing.
    let { qty, cost, weight, at, seen, size } = this;
    const currencies = this.currency;
    for (const line of purchases) {
      const itemId = line.itemId;
      if (itemId === undefined || itemId === null) continue;
      if (lineItem) lineItem.set(line.id, itemId);
      const when = typeof line.createdAt === 'number' ? line.createdAt : -Infinity;
      const currency = line.currency;
      if ((itemId | 0) !== itemId || itemId < 0 || itemId >= size) {
        if (!isDenseId(itemId)) {
          this.addSparse(itemId, num(line.quantity), num(line.sumCost), num(line.sumWeight), when, currency);
          continue;
        }
        this.grow(itemId);
        ({ qty, cost, weight, at, seen, size } = this);
      }
      if (seen[itemId] === 0) {
        seen[itemId] = 1;
        this.order.push(itemId);
        at[itemId] = when;
        currencies[itemId] = currency ?? '';
      } else if (when >= at[itemId]) {
        at[itemId] = when;
        if (currency !== undefined) currencies[itemId] = currency;
      }
      qty[itemId] += num(line.quantity);
      cost[itemId] += num(line.sumCost);
      weight[itemId] += num(line.sumWeight);
    }
  }

  private addSparse(itemId: unknown, quantity: number, sumCost: number, sumWeight: number, at: number, currency: string | undefined) {
    this.sparse ??= new Map();
    let sums = this.sparse.get(itemId);
    if (!sums) {
      sums = { totalQty: 0, totalCost: 0, totalWeight: 0, latestAt: at, currency: currency ?? '' };
      this.sparse.set(itemId, sums);
      this.order.push(itemId as number);
    } else if (at >= sums.latestAt) {
      sums.latestAt = at;
      if (currency !== undefined) sums.currency = currency;
    }
    sums.totalQty += quantity;
    sums.totalCost += sumCost;
    sums.totalWeight += sumWeight;
  }

  private grow(itemId: number): void {
    let size = this.size;
    while (size <= itemId) size *= 2;
    const widen = (array: Float64Array<ArrayBuffer>) => {
      const next = new Float64Array(size);
      next.set(array);
      return next;
    };
    this.qty = widen(this.qty);
    this.cost = widen(this.cost);
    this.weight = widen(this.weight);
    this.at = widen(this.at);
    const seen = new Uint8Array(size);
    seen.set(this.seen);
    this.seen = seen;
    this.size = size;
  }

  sums(itemId: unknown): LineSums | undefined {
    if (!isDenseId(itemId)) return this.sparse?.get(itemId);
    if (itemId >= this.size || this.seen[itemId] === 0) return undefined;
    return {
      totalQty: this.qty[itemId],
      totalCost: this.cost[itemId],
      totalWeight: this.weight[itemId],
      latestAt: this.at[itemId],
      currency: this.currency[itemId],
    };
  }

  boughtWeight(itemId: unknown): number {
    if (isDenseId(itemId)) return itemId < this.size ? this.weight[itemId] : 0;
    return this.sparse?.get(itemId)?.totalWeight ?? 0;
  }
}

/**
 * PurchaseTotals and ItemStock together, from one pass over the purchase lines and one over the
 * allocations. The entry currency is that of the item's latest line by `createdAt` (the
 * later-stored one on equal times), found while summing, so the lines need no sorting.
 */
export function itemFigures(
  items: readonly Pick<Item, 'id' | 'weight'>[],
  purchases: readonly PurchaseLine[],
  allocations: readonly Pick<FeedAllocation, 'itemId' | 'purchaseId' | 'quantityUsed'>[],
): ItemFigures {
  const allocated = new SumById();
  let byLine: Pick<FeedAllocation, 'purchaseId' | 'quantityUsed'>[] | null = null;
  let dense = allocated.array;
  for (const allocation of allocations) {
    const itemId = allocation.itemId;
    if (itemId === undefined || itemId === null) {
      if (allocation.purchaseId !== undefined && allocation.purchaseId !== null) (byLine ??= []).push(allocation);
    } else if ((itemId | 0) === itemId && itemId >= 0 && itemId < dense.length) {
      dense[itemId] += num(allocation.quantityUsed);
    } else {
      allocated.add(itemId, num(allocation.quantityUsed));
      dense = allocated.array;
    }
  }
  const lineItem = byLine ? new ItemByLine(purchases.length) : null;

  const sums = new PurchaseSums();
  sums.addLines(purchases, lineItem);

  const totals = new Map<number, PurchaseTotals>();
  for (const itemId of sums.order) {
    const { totalQty, totalCost, currency } = sums.sums(itemId)!;
    totals.set(itemId, { itemId, totalQty, totalCost, avgCost: totalQty > 0 ? totalCost / totalQty : 0, currency });
  }

  if (byLine && lineItem) {
    for (const allocation of byLine) {
      const itemId = lineItem.get(allocation.purchaseId);
      if (itemId !== undefined) allocated.add(itemId, num(allocation.quantityUsed));
    }
  }
  const stocks = new Map<number, ItemStock>();
  for (const item of items) stocks.set(item.id, stockOf(item, sums.boughtWeight(item.id), allocated.get(item.id)));
  return { totals, stocks };
}

/** Totals per item over all purchase lines, including items that no longer exist. */
export function purchaseTotals(purchases: readonly PurchaseLine[]): Map<number, PurchaseTotals> {
  return itemFigures([], purchases, []).totals;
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

/** ItemStock of every item, keyed by item id; one pass over purchases and allocations. */
export function itemStocks(
  items: readonly Pick<Item, 'id' | 'weight'>[],
  purchases: readonly PurchaseLine[],
  allocations: readonly Pick<FeedAllocation, 'itemId' | 'purchaseId' | 'quantityUsed'>[],
): Map<number, ItemStock> {
  return itemFigures(items, purchases, allocations).stocks;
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
  const sold = new SumById();
  sumEach(sold, sales, (line) => line.productId, (line) => num(line.quantitySold));
  const dead = new SumById();
  sumEach(dead, deaths, (death) => death.productId, (death) => num(death.quantity));
  const stocks = new Map<number, ProductStock>();
  for (const product of products) {
    stocks.set(product.id, productStockOf(product, sold.get(product.id), dead.get(product.id)));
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
