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

type AllocationLine = Pick<FeedAllocation, 'itemId' | 'purchaseId' | 'quantityUsed'>;

type PurchaseLine = Pick<Purchase, 'id' | 'itemId' | 'createdAt'> & Partial<Pick<Purchase, 'quantity' | 'sumCost' | 'sumWeight' | 'currency'>>;

const num = (value: number | undefined): number => (typeof value === 'number' ? value : 0);

const DENSE_LIMIT = 1 << 24;

/** Ids are small whole numbers in practice; those index typed arrays, anything else a Map. */
const isDenseId = (id: unknown): id is number => ((id as number) | 0) === id && (id as number) >= 0 && (id as number) < DENSE_LIMIT;

type Typed = Float64Array<ArrayBuffer> | Int32Array<ArrayBuffer> | Uint8Array<ArrayBuffer>;

/** Arrays longer than this are made afresh for each computation rather than kept. */
const KEEP_LIMIT = 1 << 18;
const kept: (Typed | undefined)[] = [];

/**
 * A zeroed typed array of at least `length` entries, kept between computations in `slot`. A new
 * typed array of a few thousand entries costs tens of microseconds (its memory lives outside the
 * JS heap and the collector accounts for it), more than adding thousands of lines, while zeroing
 * a kept one costs next to nothing. Each slot has one user at a time: the functions here run to
 * the end without calling out, and copy every figure into new objects before they return.
 */
function lend<T extends Typed>(slot: number, make: new (length: number) => T, length: number, zeroed = true): T {
  const array = kept[slot] as T | undefined;
  if (array !== undefined && array.length >= length) {
    if (zeroed) array.fill(0);
    return array;
  }
  const fresh = new make(Math.max(length, 256));
  kept[slot] = fresh.length <= KEEP_LIMIT ? fresh : undefined;
  return fresh;
}

const enum Slot {
  Allocated,
  Sold,
  Dead,
  Qty,
  Cost,
  Weight,
  At,
  Seen,
  LineItem,
  PendingLine,
  PendingQty,
}

/**
 * Sums for a known set of ids, those of the given items or products: a typed array up to the
 * largest whole-number id and a Map for any other id. Lines naming an id outside the set count
 * for nothing, so the loops add in place after a bounds check and never grow the array.
 */
class SumsFor {
  readonly dense: Float64Array<ArrayBuffer>;
  private readonly sparse: Map<unknown, number> | null = null;

  constructor(slot: Slot, records: readonly { id: unknown }[]) {
    let largest = -1;
    for (let i = 0; i < records.length; i++) {
      const id = records[i].id;
      if (isDenseId(id)) {
        if (id > largest) largest = id;
      } else {
        this.sparse ??= new Map();
        this.sparse.set(id, 0);
      }
    }
    // Kept arrays may run past the largest id; lines there add into entries nobody reads.
    this.dense = lend(slot, Float64Array, largest + 1);
  }

  /** For the ids the in-place test passed over: adds under ids of the set that live in the Map. */
  addOther(id: unknown, value: number): void {
    const sparse = this.sparse;
    if (sparse !== null && !isDenseId(id) && sparse.has(id)) sparse.set(id, sparse.get(id)! + value);
  }

  get(id: unknown): number {
    if (isDenseId(id)) return id < this.dense.length ? this.dense[id] : 0;
    return this.sparse?.get(id) ?? 0;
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
    this.dense = lend(Slot.LineItem, Int32Array, Math.ceil(lineCount * 1.25));
  }

  set(lineId: unknown, itemId: number): void {
    if (isDenseId(lineId) && itemId > 0 && (itemId | 0) === itemId) {
      if (lineId >= this.dense.length) {
        let size = this.dense.length;
        while (size <= lineId) size *= 2;
        const next = lend(Slot.LineItem, Int32Array, size);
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
  private qty = lend(Slot.Qty, Float64Array, 256);
  private cost = lend(Slot.Cost, Float64Array, 256);
  private weight = lend(Slot.Weight, Float64Array, 256);
  private at = lend(Slot.At, Float64Array, 256);
  private seen = lend(Slot.Seen, Uint8Array, 256);
  private size = Math.min(this.qty.length, this.cost.length, this.weight.length, this.at.length, this.seen.length);
  private currency: string[] = [];
  /** Item ids in order of their first line. */
  readonly order: number[] = [];
  private sparse: Map<unknown, LineSums> | null = null;

  /** Adds every line; `lineItem`, when given, learns the item of each line on the way. */
  addLines(purchases: readonly PurchaseLine[], lineItem: ItemByLine | null): void {
    // The arrays are held in locals for the loop and reloaded only after growing.
    let { qty, cost, weight, at, seen, size } = this;
    const currencies = this.currency;
    for (let i = 0; i < purchases.length; i++) {
      const line = purchases[i];
      const itemId = line.itemId;
      if (itemId === undefined || itemId === null) continue;
      if (lineItem !== null) lineItem.set(line.id, itemId);
      const when = typeof line.createdAt === 'number' ? line.createdAt : -Infinity;
      if ((itemId | 0) !== itemId || itemId < 0 || itemId >= size) {
        if (!isDenseId(itemId)) {
          this.addSparse(itemId, num(line.quantity), num(line.sumCost), num(line.sumWeight), when, line.currency);
          continue;
        }
        this.grow(itemId);
        ({ qty, cost, weight, at, seen, size } = this);
      }
      if (seen[itemId] === 0) {
        seen[itemId] = 1;
        this.order.push(itemId);
        at[itemId] = when;
        currencies[itemId] = line.currency ?? '';
      } else if (when >= at[itemId]) {
        // Rare once an item has a few lines, so the currency is read only here.
        at[itemId] = when;
        const currency = line.currency;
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
    const widen = <T extends Typed>(slot: Slot, make: new (length: number) => T, array: T): T => {
      const next = lend(slot, make, size);
      next.set(array as never);
      return next;
    };
    this.qty = widen(Slot.Qty, Float64Array, this.qty);
    this.cost = widen(Slot.Cost, Float64Array, this.cost);
    this.weight = widen(Slot.Weight, Float64Array, this.weight);
    this.at = widen(Slot.At, Float64Array, this.at);
    this.seen = widen(Slot.Seen, Uint8Array, this.seen);
    this.size = Math.min(this.qty.length, this.cost.length, this.weight.length, this.at.length, this.seen.length);
  }


  /** PurchaseTotals of every item with a line, in order of its first line. */
  totals(): Map<number, PurchaseTotals> {
    const totals = new Map<number, PurchaseTotals>();
    const { qty, cost, currency, sparse } = this;
    for (let i = 0; i < this.order.length; i++) {
      const itemId = this.order[i];
      let totalQty: number;
      let totalCost: number;
      let entryCurrency: string;
      if (isDenseId(itemId)) {
        totalQty = qty[itemId];
        totalCost = cost[itemId];
        entryCurrency = currency[itemId];
      } else {
        const sums = sparse!.get(itemId)!;
        totalQty = sums.totalQty;
        totalCost = sums.totalCost;
        entryCurrency = sums.currency;
      }
      totals.set(itemId, { itemId, totalQty, totalCost, avgCost: totalQty > 0 ? totalCost / totalQty : 0, currency: entryCurrency });
    }
    return totals;
  }


  boughtWeight(itemId: unknown): number {
    if (isDenseId(itemId)) return itemId < this.size ? this.weight[itemId] : 0;
    return this.sparse?.get(itemId)?.totalWeight ?? 0;
  }
}

/** Allocations that name only a purchase line, in store order: the line id and the quantity. */
interface Pending {
  count: number;
  lineIds: Float64Array<ArrayBuffer>;
  quantities: Float64Array<ArrayBuffer>;
  /** Line ids that are not numbers, by position. */
  odd: Map<number, unknown> | null;
}

/**
 * Adds, in store order, the allocations that name their item; returns those that name only a
 * purchase line, to be added once the lines are read. Each hot loop of this file has a function
 * of its own: V8 compiles a long loop on the spot (on-stack replacement) before the code after it
 * has run, and in a function with several such loops that code can fall back to the interpreter
 * again and again.
 */
function addAllocations(allocated: SumsFor, allocations: readonly AllocationLine[]): Pending | null {
  const byId = allocated.dense;
  let pending: Pending | null = null;
  for (let i = 0; i < allocations.length; i++) {
    const allocation = allocations[i];
    const itemId = allocation.itemId;
    if (itemId === undefined || itemId === null) {
      const lineId = allocation.purchaseId;
      if (lineId === undefined || lineId === null) continue;
      // Copied out now, while the record is at hand, rather than read again later.
      pending ??= {
        count: 0,
        lineIds: lend(Slot.PendingLine, Float64Array, allocations.length - i, false),
        quantities: lend(Slot.PendingQty, Float64Array, allocations.length - i, false),
        odd: null,
      };
      if (typeof lineId === 'number') pending.lineIds[pending.count] = lineId;
      else (pending.odd ??= new Map()).set(pending.count, lineId);
      pending.quantities[pending.count] = num(allocation.quantityUsed);
      pending.count++;
    } else if ((itemId | 0) === itemId && itemId >= 0 && itemId < byId.length) {
      byId[itemId] += num(allocation.quantityUsed);
    } else {
      allocated.addOther(itemId, num(allocation.quantityUsed));
    }
  }
  return pending;
}

/**
 * PurchaseTotals and ItemStock together, from one pass over the purchase lines and one over the
 * allocations. The entry currency is that of the item's latest line by `createdAt` (the
 * later-stored one on equal times), found while summing, so the lines need no sorting.
 */
export function itemFigures(
  items: readonly Pick<Item, 'id' | 'weight'>[],
  purchases: readonly PurchaseLine[],
  allocations: readonly AllocationLine[],
): ItemFigures {
  const allocated = new SumsFor(Slot.Allocated, items);
  const byLine = addAllocations(allocated, allocations);
  const lineItem = byLine ? new ItemByLine(purchases.length) : null;

  const sums = new PurchaseSums();
  sums.addLines(purchases, lineItem);

  const totals = sums.totals();

  if (byLine && lineItem) {
    const allocatedById = allocated.dense;
    const { count, lineIds, quantities, odd } = byLine;
    for (let k = 0; k < count; k++) {
      const itemId = lineItem.get(odd !== null && odd.has(k) ? odd.get(k) : lineIds[k]);
      if ((itemId! | 0) === itemId && itemId >= 0 && itemId < allocatedById.length) allocatedById[itemId] += quantities[k];
      else allocated.addOther(itemId, quantities[k]);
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

// Two loops rather than one shared one, so each reads its own field from one kind of record.

function addSold(sold: SumsFor, sales: readonly Pick<Sale, 'productId' | 'quantitySold'>[]): void {
  const byId = sold.dense;
  for (let i = 0; i < sales.length; i++) {
    const line = sales[i];
    const productId = line.productId;
    if ((productId | 0) === productId && productId >= 0 && productId < byId.length) byId[productId] += num(line.quantitySold);
    else sold.addOther(productId, num(line.quantitySold));
  }
}

function addDead(dead: SumsFor, deaths: readonly Pick<Death, 'productId' | 'quantity'>[]): void {
  const byId = dead.dense;
  for (let i = 0; i < deaths.length; i++) {
    const death = deaths[i];
    const productId = death.productId;
    if ((productId | 0) === productId && productId >= 0 && productId < byId.length) byId[productId] += num(death.quantity);
    else dead.addOther(productId, num(death.quantity));
  }
}

/** ProductStock of every product, keyed by product id, from one pass over sales and deaths. */
export function productStocks(
  products: readonly Product[],
  sales: readonly Pick<Sale, 'productId' | 'quantitySold'>[],
  deaths: readonly Pick<Death, 'productId' | 'quantity'>[],
): Map<number, ProductStock> {
  const sold = new SumsFor(Slot.Sold, products);
  addSold(sold, sales);
  const dead = new SumsFor(Slot.Dead, products);
  addDead(dead, deaths);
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
