// Figures and chart series of the dashboard. Each store is summarised by a function of its own
// rows, in one pass over them, so a screen that memoises every summary on its store's rows redoes
// only the summary a write touched. The key figures, the series and the insight texts are then put
// together from the summaries in time proportional to the items, products and days they show,
// not to the number of records.
//
// Items and their costs are keyed by the item name copied into each record, so records of two
// items of the same name fall together, and a renamed item keeps its old records apart.

import { startOfDay, subDays } from 'date-fns';
import { shortDay } from '@/data/date-format';
import { moneyText, type CurrencyTotal } from '@/data/money';
import { groupedAmount } from '@/data/number-format';
import type { Customer, FeedAllocation, Product, Purchase, Sale } from '@/data/records';
import { saleRevenue } from '@/data/sale-amounts';
import type { ProductStock } from '@/data/stock';

export const DAY_MS = 86_400_000;
export const WEEK_MS = 7 * DAY_MS;
export const SLOT_COUNT = 14;
/** Shown where a record carries no name. */
export const NO_NAME = '—';

const num = (value: number | undefined): number => (typeof value === 'number' ? value : 0);

/** The fourteen local days up to today, oldest first; each slot covers 24 hours from its start. */
export interface DaySlots {
  starts: readonly number[];
  /** "Jan 5" */
  labels: readonly string[];
}

export function daySlots(now: number): DaySlots {
  const today = startOfDay(now);
  const starts: number[] = [];
  for (let k = 0; k < SLOT_COUNT; k++) starts.push(subDays(today, SLOT_COUNT - 1 - k).getTime());
  return { starts, labels: starts.map((start) => shortDay(start)) };
}

/** The moment the given slots stop being the current ones: the next local midnight. */
export function nextDayStart(slots: DaySlots): number {
  return startOfDay(slots.starts[SLOT_COUNT - 1] + DAY_MS + DAY_MS / 2).getTime();
}

/**
 * Adds `value` to every slot whose 24 hours hold `at`. Around a daylight-saving change a local day
 * is 23 or 25 hours long, so two slots can overlap by an hour or leave one out; a moment in the
 * overlap counts in both, as each slot's own rule says.
 */
function addToSlots(sums: number[], starts: readonly number[], at: number, value: number): void {
  for (let k = SLOT_COUNT - 1; k >= 0; k--) if (starts[k] <= at && at < starts[k] + DAY_MS) sums[k] += value;
}

const slotRange = (starts: readonly number[]) => [starts[0], starts[SLOT_COUNT - 1] + DAY_MS] as const;

/**
 * Group numbers by a whole-number id (an item or customer id), for the loops below: most records
 * reach their group through their id with an array read, instead of hashing a name for every
 * record. Ids that are not small whole numbers go through a Map.
 */
class GroupById {
  private dense = new Int32Array(64);
  private sparse: Map<unknown, number> | null = null;

  /** The group number last set for the id, or -1. */
  get(id: unknown): number {
    if ((id as number) >>> 0 === id && (id as number) < this.dense.length) return this.dense[id as number] - 1;
    return this.sparse?.get(id) ?? -1;
  }

  set(id: unknown, group: number): void {
    if ((id as number) >>> 0 === id && (id as number) < DENSE_IDS) {
      let dense = this.dense;
      if ((id as number) >= dense.length) {
        let size = dense.length;
        while (size <= (id as number)) size *= 2;
        dense = new Int32Array(size);
        dense.set(this.dense);
        this.dense = dense;
      }
      dense[id as number] = group + 1;
    } else {
      (this.sparse ??= new Map()).set(id, group);
    }
  }
}

/** Ids above this go to a Map rather than stretch an array. */
const DENSE_IDS = 1 << 22;

const isDenseId = (id: unknown): id is number => (id as number) >>> 0 === id && (id as number) < DENSE_IDS;

/**
 * Groups keyed by a copied item name, numbered in order of first appearance and reached through
 * the item id: a record whose name is the one last seen under its id joins that group directly;
 * any other record (a renamed item, two items of one name, a missing id) is placed by its name and
 * teaches the id its new group. A new group's number is the count of groups before it, so the
 * callers keep their sums in a list they extend when they meet a number one past its end.
 */
export class NameGroups {
  readonly names: (string | undefined)[] = [];
  private readonly byId = new GroupById();
  private readonly byName = new Map<string | undefined, number>();

  of(id: unknown, name: string | undefined): number {
    const hinted = this.byId.get(id);
    if (hinted >= 0 && this.names[hinted] === name) return hinted;
    let index = this.byName.get(name);
    if (index === undefined) {
      index = this.names.length;
      this.names.push(name);
      this.byName.set(name, index);
    }
    if (id !== undefined && id !== null) this.byId.set(id, index);
    return index;
  }

  /** The group `of` would give, without making one or teaching the id; -1 for a new name. */
  find(id: unknown, name: string | undefined): number {
    const hinted = this.byId.get(id);
    if (hinted >= 0 && this.names[hinted] === name) return hinted;
    return this.byName.get(name) ?? -1;
  }
}

// ----- purchases -----

export interface ItemCost {
  /** The copied item name; undefined for lines without one. */
  name: string | undefined;
  /** Added over the lines whatever their currencies; see `currency`. */
  cost: number;
  weight: number;
  /** The currency of every line of the item; null when its lines use more than one. */
  currency: string | null;
}

/**
 * Adds amounts per currency, in the order each currency first appears. Records mostly come in
 * runs of one currency, so the last currency's entry is tried before the list is searched.
 */
class CurrencySums {
  readonly totals: CurrencyTotal[] = [];
  private last: CurrencyTotal | undefined;

  add(currency: string, amount: number): void {
    let entry = this.last;
    if (entry === undefined || entry.currency !== currency) {
      entry = this.totals.find((total) => total.currency === currency);
      if (entry === undefined) {
        entry = { currency, sum: 0 };
        this.totals.push(entry);
      }
      this.last = entry;
    }
    entry.sum += amount;
  }
}

/** The summary of the records of one currency. */
export interface CurrencyPart<S> {
  currency: string;
  summary: S;
}

export interface PurchaseSummary {
  count: number;
  /** Added as bare numbers whatever the currencies: only meaningful with one currency. */
  totalCost: number;
  /** `sumCost` per currency, in order of first appearance. */
  costByCurrency: readonly CurrencyTotal[];
  totalWeight: number;
  /** Cost and weight per item name, in order of first appearance. */
  byName: readonly ItemCost[];
  /** Weight bought under names that say feed, food or pellet. */
  feedBought: number;
  /** `sumCost` per day slot. */
  expense: readonly number[];
  /** Currency of the latest line by date, the first stored among equal dates. */
  latestCurrency: string | undefined;
  /** The groups of `byName` by item id and name, to find a line's group again. */
  groups: Pick<NameGroups, 'find'>;
  /** Once the lines use more than one currency, the summary of each currency's lines; else empty. */
  inCurrency: readonly CurrencyPart<PurchaseSummary>[];
}

const FEED_NAME = /feed|food|pellet/i;

export function summarisePurchases(purchases: readonly Purchase[], slots: DaySlots): PurchaseSummary {
  const groups = new NameGroups();
  const byName: ItemCost[] = [];
  const expense = new Array<number>(SLOT_COUNT).fill(0);
  const costs = new CurrencySums();
  const { totalCost, totalWeight, latest } = addPurchaseLines(purchases, groups, byName, expense, slots.starts, costs);
  let feedBought = 0;
  for (const group of byName) if (group.name !== undefined && FEED_NAME.test(group.name)) feedBought += group.weight;
  return {
    count: purchases.length,
    totalCost,
    costByCurrency: costs.totals,
    totalWeight,
    byName,
    feedBought,
    expense,
    latestCurrency: latest < 0 ? undefined : purchases[latest].currency || undefined,
    groups,
    inCurrency: partsByCurrency(purchases, costs.totals, summarisePurchases, slots),
  };
}

/**
 * The summaries of each currency's records, made only when there is more than one currency: a
 * second pass over the records of a branch that mixes currencies, none over one that does not.
 */
function partsByCurrency<R extends { currency: string }, S>(
  records: readonly R[],
  totals: readonly CurrencyTotal[],
  summarise: (records: readonly R[], slots: DaySlots) => S,
  slots: DaySlots,
): CurrencyPart<S>[] {
  if (totals.length <= 1) return [];
  return totals.map(({ currency }) => ({ currency, summary: summarise(records.filter((record) => record.currency === currency), slots) }));
}

/** The summary of the records in `currency`: the whole summary while it holds that currency only. */
function summaryIn<S extends { inCurrency: readonly CurrencyPart<S>[] }>(summary: S, totals: readonly CurrencyTotal[], currency: string): S | undefined {
  if (summary.inCurrency.length > 0) return summary.inCurrency.find((part) => part.currency === currency)?.summary;
  return totals.length === 1 && totals[0].currency === currency ? summary : undefined;
}

/** The loop of summarisePurchases; `latest` is the position of the latest line, -1 for none. */
function addPurchaseLines(
  purchases: readonly Purchase[],
  groups: NameGroups,
  byName: ItemCost[],
  expense: number[],
  starts: readonly number[],
  costs: CurrencySums,
) {
  const [from, to] = slotRange(starts);
  let totalCost = 0;
  let totalWeight = 0;
  let latest = -1;
  let latestAt: number | undefined;
  for (let i = 0; i < purchases.length; i++) {
    const line = purchases[i];
    const lineCost = num(line.sumCost);
    const lineWeight = num(line.sumWeight);
    totalCost += lineCost;
    totalWeight += lineWeight;
    const currency = line.currency;
    costs.add(currency, lineCost);
    const g = groups.of(line.itemId, line.itemName);
    if (g === byName.length) byName.push({ name: groups.names[g], cost: 0, weight: 0, currency });
    const group = byName[g];
    group.cost += lineCost;
    group.weight += lineWeight;
    if (group.currency !== currency && group.currency !== null) group.currency = null;
    const at = line.createdAt;
    if (latest < 0 || at > latestAt!) {
      latest = i;
      latestAt = at;
    }
    if (at >= from && at < to) addToSlots(expense, starts, at, lineCost);
  }
  return { totalCost, totalWeight, latest };
}

// ----- feed allocations -----

export interface ItemUse {
  name: string | undefined;
  used: number;
}

export interface FeedSummary {
  count: number;
  totalUsed: number;
  /** Quantity used per copied item name, in order of first appearance. */
  byName: readonly ItemUse[];
  /** The allocations without a name, in store order: the purchase line each was taken from and its quantity. */
  takenFromLines: { lineIds: readonly unknown[]; quantities: readonly number[] };
  /** `quantityUsed` per day slot. */
  used: readonly number[];
  /** `quantityUsed` of the allocations dated at or after `now` minus seven days. */
  lastWeekUsed: number;
  /** The moment the seven days were counted back from. */
  now: number;
}

export function summariseFeed(allocations: readonly FeedAllocation[], slots: DaySlots, now: number): FeedSummary {
  const groups = new NameGroups();
  const byName: ItemUse[] = [];
  // Summed by line only where they are put under their lines' items: a Map lookup per allocation
  // here would cost more than all the rest of its adding.
  const takenFromLines = { lineIds: [] as unknown[], quantities: [] as number[] };
  const used = new Array<number>(SLOT_COUNT).fill(0);
  const { totalUsed, lastWeekUsed } = addAllocations(allocations, groups, byName, takenFromLines, used, slots.starts, now - WEEK_MS);
  return { count: allocations.length, totalUsed, byName, takenFromLines, used, lastWeekUsed, now };
}

/**
 * The loop of summariseFeed. Each long loop of this file has a function of its own that returns
 * its sums at once: V8 compiles a long loop on the spot (on-stack replacement) before the code
 * after it has run, and code after the loop that reads or writes properties then throws the
 * compiled loop away again, call after call.
 */
function addAllocations(
  allocations: readonly FeedAllocation[],
  groups: NameGroups,
  byName: ItemUse[],
  { lineIds, quantities }: { lineIds: unknown[]; quantities: number[] },
  usedBySlot: number[],
  starts: readonly number[],
  weekStart: number,
) {
  const [from, to] = slotRange(starts);
  // Most allocations are older than both the week and the slots: one comparison passes them over.
  let recent = Math.min(from, weekStart);
  if (Number.isNaN(recent)) recent = -Infinity;
  let totalUsed = 0;
  let lastWeekUsed = 0;
  for (let i = 0; i < allocations.length; i++) {
    const allocation = allocations[i];
    const quantity = num(allocation.quantityUsed);
    totalUsed += quantity;
    const at = allocation.createdAt;
    if (at >= recent) {
      if (at >= weekStart) lastWeekUsed += quantity;
      if (at >= from && at < to) addToSlots(usedBySlot, starts, at, quantity);
    }
    const name = allocation.itemName;
    if (name === undefined || name === null) {
      const lineId = allocation.purchaseId;
      if (lineId !== undefined && lineId !== null) {
        lineIds.push(lineId);
        quantities.push(quantity);
      }
    } else {
      const g = groups.of(allocation.itemId, name);
      if (g === byName.length) byName.push({ name, used: 0 });
      byName[g].used += quantity;
    }
  }
  return { totalUsed, lastWeekUsed };
}

// ----- sales -----

export interface Buyer {
  /** The customer of the lines, when they name one. */
  customerId: number | undefined;
  /** The first line's customer name, or "Walk-in". */
  firstName: string;
  total: number;
  /** Sale lines, each counted as one order. */
  count: number;
}

export interface SalesSummary {
  count: number;
  /** Added as bare numbers whatever the currencies: only meaningful with one currency. */
  revenue: number;
  /** Each line's money (see saleRevenue) per currency, in order of first appearance. */
  revenueByCurrency: readonly CurrencyTotal[];
  /** The buyer with the greatest total, the first of equal ones; none without sales. */
  topBuyer: Buyer | undefined;
  /** Each line's money per day slot. */
  revenueBySlot: readonly number[];
  /** `quantitySold` per day slot. */
  qtyBySlot: readonly number[];
  /** Currency of the latest line by date, the first stored among equal dates. */
  latestCurrency: string | undefined;
  /** Once the lines use more than one currency, the summary of each currency's lines; else empty. */
  inCurrency: readonly CurrencyPart<SalesSummary>[];
}

export const WALK_IN = 'Walk-in';

/** The buyer of a line without a whole-number customer id: one per name, or per id text. */
function otherBuyerKey(line: Sale): string {
  const id = line.customerId as unknown;
  if (id === undefined || id === null) return `name:${line.customerName || WALK_IN}`;
  return `id:${String(id)}`;
}

/** Buyers by buyer number, in order of their first line. */
interface Buyers {
  customerIds: (number | undefined)[];
  firstNames: string[];
  totals: number[];
  counts: number[];
}

export function summariseSales(sales: readonly Sale[], slots: DaySlots): SalesSummary {
  const buyers: Buyers = { customerIds: [], firstNames: [], totals: [], counts: [] };
  const revenueBySlot = new Array<number>(SLOT_COUNT).fill(0);
  const qtyBySlot = new Array<number>(SLOT_COUNT).fill(0);
  const revenues = new CurrencySums();
  const { revenue, latest } = addSaleLines(sales, buyers, revenueBySlot, qtyBySlot, slots.starts, revenues);
  const { customerIds, firstNames, totals, counts } = buyers;
  let top = -1;
  for (let b = 0; b < totals.length; b++) if (top < 0 || totals[b] > totals[top]) top = b;
  return {
    count: sales.length,
    revenue,
    revenueByCurrency: revenues.totals,
    topBuyer: top < 0 ? undefined : { customerId: customerIds[top], firstName: firstNames[top], total: totals[top], count: counts[top] },
    revenueBySlot,
    qtyBySlot,
    latestCurrency: latest < 0 ? undefined : sales[latest].currency || undefined,
    inCurrency: partsByCurrency(sales, revenues.totals, summariseSales, slots),
  };
}

/** The loop of summariseSales; `latest` is the position of the latest line, -1 for none. */
function addSaleLines(
  sales: readonly Sale[],
  buyers: Buyers,
  revenueBySlot: number[],
  qtyBySlot: number[],
  starts: readonly number[],
  revenues: CurrencySums,
) {
  const { customerIds, firstNames, totals, counts } = buyers;
  const byId = new GroupById();
  const byOtherKey = new Map<string, number>();
  const [from, to] = slotRange(starts);
  let revenue = 0;
  let latest = -1;
  let latestAt: number | undefined;
  for (let i = 0; i < sales.length; i++) {
    const line = sales[i];
    const quantity = num(line.quantitySold);
    const amount = saleRevenue(line);
    revenue += amount;
    revenues.add(line.currency, amount);
    const at = line.createdAt;
    if (latest < 0 || at > latestAt!) {
      latest = i;
      latestAt = at;
    }
    if (at >= from && at < to) {
      addToSlots(revenueBySlot, starts, at, amount);
      addToSlots(qtyBySlot, starts, at, quantity);
    }
    // An id stored as text ("7") names the same customer as the number.
    let id: unknown = line.customerId;
    if (typeof id === 'string' && String(Number(id)) === id) id = Number(id);
    const numeric = typeof id === 'number' && id >>> 0 === id;
    let b = numeric ? byId.get(id) : (byOtherKey.get(otherBuyerKey(line)) ?? -1);
    if (b < 0) {
      b = totals.length;
      customerIds.push(numeric ? (id as number) : undefined);
      firstNames.push(line.customerName || WALK_IN);
      totals.push(0);
      counts.push(0);
      if (numeric) byId.set(id, b);
      else byOtherKey.set(otherBuyerKey(line), b);
    }
    totals[b] += amount;
    counts[b]++;
  }
  return { revenue, latest };
}

/** A buyer's name: the current name of its customer record when that has one, else the first line's. */
export function buyerName(buyer: Buyer, customers: readonly Customer[]): string {
  if (buyer.customerId !== undefined) {
    for (let i = 0; i < customers.length; i++) {
      const customer = customers[i];
      if (customer.id === buyer.customerId) {
        if (customer.name) return customer.name;
        break;
      }
    }
  }
  return buyer.firstName;
}

// ----- key figures and chart series -----

export interface KeyFigures {
  items: number;
  /** Added as bare numbers whatever the currencies; shown only while they are one. */
  totalPurchaseCost: number;
  /** One sum per currency, in order of first appearance; shown once there is more than one. */
  purchaseCostByCurrency: readonly CurrencyTotal[];
  feedRecords: number;
  ponds: number;
  /** Weight bought less weight allocated, never below 0; units are not looked at. */
  remainingWeight: number;
}

export function keyFigures(itemCount: number, purchases: PurchaseSummary, feed: FeedSummary, pondCount: number): KeyFigures {
  return {
    items: itemCount,
    totalPurchaseCost: purchases.totalCost,
    purchaseCostByCurrency: purchases.costByCurrency,
    feedRecords: feed.count,
    ponds: pondCount,
    remainingWeight: Math.max(0, purchases.totalWeight - feed.totalUsed),
  };
}

/**
 * The Total Purchase Cost card's lines: the bare sum while the purchases use one currency (as it
 * always read), else one amount with its sign per currency, never added into one figure.
 */
export function purchaseCostTexts(figures: Pick<KeyFigures, 'totalPurchaseCost' | 'purchaseCostByCurrency'>, locale?: string): string[] {
  const totals = figures.purchaseCostByCurrency;
  if (totals.length <= 1) return [groupedAmount(figures.totalPurchaseCost, locale)];
  return totals.map((total) => moneyText(total.currency, total.sum, locale));
}

export interface ItemStockPoint {
  name: string;
  purchased: number;
  used: number;
  remaining: number;
}

/** Entry + 1 by purchase line id for addByLine, kept between calls and left all 0. */
let entryScratch = new Int32Array(0);
/** Line ids beyond this get an array of their own that is not kept. */
const KEEP_IDS = 1 << 20;

/**
 * Adds the quantity of the allocations that name only their purchase line to the point of that
 * line's item name, in the lines' store order, each line's allocations first summed in their own
 * store order. The sums are laid out by line id in an array kept between calls (making a typed
 * array of this size costs more than the whole loop, a plain one would hold holes), so each of
 * the many purchase lines costs an array read, not a Map lookup.
 */
function addByLine(
  point: (name: string) => ItemStockPoint,
  pointOf: readonly ItemStockPoint[],
  groups: Pick<NameGroups, 'find'>,
  { lineIds, quantities }: FeedSummary['takenFromLines'],
  purchaseLines: readonly Purchase[],
): void {
  let largest = -1;
  for (let k = 0; k < lineIds.length; k++) {
    const lineId = lineIds[k];
    if (isDenseId(lineId) && lineId > largest) largest = lineId;
  }
  let entryOf = entryScratch;
  if (entryOf.length <= largest) {
    entryOf = new Int32Array(Math.max(largest + 1, entryOf.length * 2));
    if (entryOf.length <= KEEP_IDS) entryScratch = entryOf;
  }
  const sums: number[] = [];
  let others: Map<unknown, number> | null = null;
  for (let k = 0; k < lineIds.length; k++) {
    const lineId = lineIds[k];
    if (isDenseId(lineId)) {
      const entry = entryOf[lineId];
      if (entry === 0) entryOf[lineId] = sums.push(0 + quantities[k]);
      else sums[entry - 1] += quantities[k];
    } else {
      others ??= new Map();
      others.set(lineId, (others.get(lineId) ?? 0) + quantities[k]);
    }
  }
  try {
    for (let i = 0; i < purchaseLines.length; i++) {
      const line = purchaseLines[i];
      const lineId = line.id;
      let used: number | undefined;
      if (isDenseId(lineId)) {
        const entry = lineId < entryOf.length ? entryOf[lineId] : 0;
        if (entry === 0) continue;
        used = sums[entry - 1];
      } else {
        if (others === null) continue;
        used = others.get(lineId);
        if (used === undefined) continue;
      }
      const g = groups.find(line.itemId, line.itemName);
      (g >= 0 ? pointOf[g] : point(line.itemName || NO_NAME)).used += used;
    }
  } finally {
    if (entryOf === entryScratch) for (let k = 0; k < lineIds.length; k++) if (isDenseId(lineIds[k])) entryOf[lineIds[k] as number] = 0;
  }
}

/**
 * Stock per item name: the purchase lines' names first, then names only allocations carry. An
 * allocation without a name belongs to the item of the purchase line it was taken from; when
 * that line is gone it belongs to no item and is left out here (it still counts as feed used).
 */
export function itemStockSeries(purchases: PurchaseSummary, feed: FeedSummary, purchaseLines: readonly Purchase[]): ItemStockPoint[] {
  const points = new Map<string, ItemStockPoint>();
  const point = (name: string) => {
    let entry = points.get(name);
    if (entry === undefined) {
      entry = { name, purchased: 0, used: 0, remaining: 0 };
      points.set(name, entry);
    }
    return entry;
  };
  const pointOf = purchases.byName.map((group) => point(group.name || NO_NAME));
  for (let g = 0; g < pointOf.length; g++) pointOf[g].purchased += purchases.byName[g].weight;
  for (const group of feed.byName) point(group.name || NO_NAME).used += group.used;
  if (feed.takenFromLines.lineIds.length > 0) addByLine(point, pointOf, purchases.groups, feed.takenFromLines, purchaseLines);
  const series = [...points.values()];
  for (const entry of series) entry.remaining = Math.max(0, entry.purchased - entry.used);
  return series;
}

export interface CostPoint {
  name: string;
  value: number;
}

export function purchaseCostSeries(purchases: PurchaseSummary): CostPoint[] {
  return purchases.byName.map((group) => ({ name: group.name || NO_NAME, value: group.cost }));
}

export interface FeedUsePoint {
  day: string;
  used: number;
}

export function feedUseSeries(feed: FeedSummary, slots: DaySlots): FeedUsePoint[] {
  return slots.labels.map((day, k) => ({ day, used: feed.used[k] }));
}

export interface SalesPoint {
  day: string;
  revenue: number;
  qty: number;
}

export function salesSeries(sales: Pick<SalesSummary, 'revenueBySlot' | 'qtyBySlot'>, slots: DaySlots): SalesPoint[] {
  return slots.labels.map((day, k) => ({ day, revenue: sales.revenueBySlot[k], qty: sales.qtyBySlot[k] }));
}

export interface ResultPoint {
  day: string;
  revenue: number;
  expense: number;
  profit: number;
}

export function resultSeries(sales: Pick<SalesSummary, 'revenueBySlot'>, purchases: Pick<PurchaseSummary, 'expense'>, slots: DaySlots): ResultPoint[] {
  return slots.labels.map((day, k) => {
    const revenue = sales.revenueBySlot[k];
    const expense = purchases.expense[k];
    return { day, revenue, expense, profit: revenue - expense };
  });
}

/** Revenue less expense over the fourteen slots. */
export function fourteenDayResult(series: readonly ResultPoint[]): number {
  let revenue = 0;
  let expense = 0;
  for (const point of series) {
    revenue += point.revenue;
    expense += point.expense;
  }
  return revenue - expense;
}

export interface ResultVerdict {
  /** "Profit" for a result of 0 or more, else "Loss"; shown through the translation function. */
  word: 'Profit' | 'Loss';
  /** The grouped amount, a loss keeping its minus sign. */
  amount: string;
}

export function resultVerdict(result: number, locale?: string): ResultVerdict {
  // 0 - 0 is +0, but a sum of signed zeros can be -0, which Intl would write as "-0".
  return { word: result >= 0 ? 'Profit' : 'Loss', amount: groupedAmount(result === 0 ? 0 : result, locale) };
}

/** The currencies of the sales, then those only purchases use, each once. */
export function currenciesOf(sales: Pick<SalesSummary, 'revenueByCurrency'>, purchases: Pick<PurchaseSummary, 'costByCurrency'>): string[] {
  const codes = sales.revenueByCurrency.map((total) => total.currency);
  for (const total of purchases.costByCurrency) if (!codes.includes(total.currency)) codes.push(total.currency);
  return codes;
}

/** The money charts and the fourteen days' result of the records in one currency. */
export interface CurrencyFigures {
  currency: string;
  purchaseCost: readonly CostPoint[];
  salesByDay: readonly SalesPoint[];
  resultByDay: readonly ResultPoint[];
  /** The amount with the currency's sign: "-$20". */
  result: ResultVerdict & { loss: boolean };
}

const NO_SLOTS: readonly number[] = new Array<number>(SLOT_COUNT).fill(0);

/**
 * The money charts per currency, in the order of `currenciesOf`, once the sales and purchases
 * together use more than one currency; else empty, and the charts over all records stand as they are.
 */
export function currencyFigures(purchases: PurchaseSummary, sales: SalesSummary, slots: DaySlots, locale?: string): CurrencyFigures[] {
  const currencies = currenciesOf(sales, purchases);
  if (currencies.length <= 1) return [];
  return currencies.map((currency) => {
    const bought = summaryIn(purchases, purchases.costByCurrency, currency);
    const sold = summaryIn(sales, sales.revenueByCurrency, currency);
    const resultByDay = resultSeries(sold ?? { revenueBySlot: NO_SLOTS }, bought ?? { expense: NO_SLOTS }, slots);
    const result = fourteenDayResult(resultByDay);
    return {
      currency,
      purchaseCost: bought ? purchaseCostSeries(bought) : [],
      salesByDay: salesSeries(sold ?? { revenueBySlot: NO_SLOTS, qtyBySlot: NO_SLOTS }, slots),
      resultByDay,
      result: { ...resultVerdict(result, locale), amount: moneyText(currency, result === 0 ? 0 : result, locale), loss: result < 0 },
    };
  });
}

const compactFormats = new Map<string, Intl.NumberFormat>();

/**
 * A chart axis label: grouped digits below ten thousand, above that the compact form ("12.3K",
 * "1.2B") so the label fits beside the chart whole; the tooltip shows the full grouped amount.
 */
export function axisFigure(value: number, locale?: string): string {
  if (Math.abs(value) < 10_000) return groupedAmount(value, locale);
  const key = locale ?? '';
  let format = compactFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, { notation: 'compact', maximumFractionDigits: 1 });
    compactFormats.set(key, format);
  }
  return format.format(value);
}

export interface FishStockPoint {
  name: string;
  sold: number;
  dead: number;
  remaining: number;
}

/** One entry per product in store order; `remaining` is not clamped. */
export function fishStockSeries(products: readonly Product[], stocks: ReadonlyMap<number, ProductStock>): FishStockPoint[] {
  return products.map((product) => {
    const stock = stocks.get(product.id);
    return { name: product.name || NO_NAME, sold: stock?.sold ?? 0, dead: stock?.dead ?? 0, remaining: stock?.remaining ?? 0 };
  });
}
