// Feed: every allocation read once into kilograms and a cost (by its purchase line's price, else
// its item's average price), and the feed of a period summed by pond. An allocation whose weight or
// price is unknown carries the reason instead. Feed is allocated to ponds, not to products.

import type { FeedAllocation, Item, Purchase } from '@/data/records';
import { kgPerUnit } from '@/data/units';
import { CurrencySums, IdSlots, Interned, num } from './economics-kit';
import type { ReportPeriod } from './report-period';
import { REASONS, says } from './economics-words';

/** Every allocation read once: its moment, pond, kilograms and cost, or why either is unknown. */
export interface FeedIndex {
  count: number;
  at: Float64Array;
  /** Index into `ponds`, -1 without a pond. */
  pondSlot: Int32Array;
  /** Pond ids in order of first appearance. */
  ponds: readonly number[];
  kg: Float64Array;
  /** Index into `currencies`, -1 without a price. */
  currency: Int32Array;
  cost: Float64Array;
  /** Index into `reasons`, -1 when known. */
  kgReason: Int32Array;
  costReason: Int32Array;
  currencies: readonly string[];
  reasons: readonly string[];
}

interface Facts {
  /** The allocation's own item, unit and name the facts were worked out for. */
  itemId: number | undefined;
  unit: string | undefined;
  name: string | undefined;
  factor: number;
  kgReason: number;
  currency: number;
  perWeight: number;
  costReason: number;
}

interface ItemPrice {
  currency: string;
  /** Cost of one unit of weight (in the item's unit). */
  perWeight: number;
}

/**
 * An item's average cost per unit of weight: its lines in the currency of its latest line, total
 * cost over total weight. Lines in other currencies are left out, never added in.
 */
function itemPrices(purchases: readonly Purchase[]): (itemId: number) => ItemPrice | undefined {
  const slots = new IdSlots();
  const latestAt: number[] = [];
  const latestCurrency: string[] = [];
  // Each line's item slot, so the second pass reads no id again.
  const lineSlot = new Int32Array(purchases.length);
  for (let i = 0; i < purchases.length; i++) {
    const line = purchases[i];
    const at = num(line.createdAt);
    let k = slots.get(line.itemId);
    if (k < 0) {
      k = latestAt.length;
      slots.setFirst(line.itemId, k);
      latestAt.push(at);
      latestCurrency.push(line.currency);
    } else if (at >= latestAt[k]) {
      latestAt[k] = at;
      latestCurrency[k] = line.currency;
    }
    lineSlot[i] = k;
  }
  const cost = new Float64Array(latestAt.length);
  const weight = new Float64Array(latestAt.length);
  for (let i = 0; i < purchases.length; i++) {
    const line = purchases[i];
    const k = lineSlot[i];
    if (latestCurrency[k] !== line.currency) continue;
    cost[k] += num(line.sumCost);
    weight[k] += num(line.sumWeight);
  }
  return (itemId) => {
    const k = slots.get(itemId);
    return k >= 0 && weight[k] > 0 ? { currency: latestCurrency[k], perWeight: cost[k] / weight[k] } : undefined;
  };
}

/** What the allocations of any pond look up: items by id, purchase lines by id, items' average prices. */
export interface FeedCatalog {
  items: readonly Item[];
  itemSlots: IdSlots;
  lineOf: (id: number) => Purchase | undefined;
  prices: (itemId: number) => ItemPrice | undefined;
  /** Currencies and reasons of every pond's index, and the facts worked out for items and lines. */
  currencies: Interned;
  reasons: Interned;
  known: Facts[];
  byItem: IdSlots;
  byLine: IdSlots;
}

export function feedCatalog(items: readonly Item[], purchases: readonly Purchase[]): FeedCatalog {
  const itemSlots = new IdSlots();
  for (let i = 0; i < items.length; i++) itemSlots.set(items[i].id, i);
  // Purchase lines are looked up only for the allocations that name one, and made an index of then.
  let lineSlots: IdSlots | null = null;
  const lineOf = (id: number): Purchase | undefined => {
    if (lineSlots === null) {
      lineSlots = new IdSlots();
      for (let i = 0; i < purchases.length; i++) lineSlots.set(purchases[i].id, i);
    }
    const k = lineSlots.get(id);
    return k < 0 ? undefined : purchases[k];
  };
  return {
    items,
    itemSlots,
    lineOf,
    prices: itemPrices(purchases),
    currencies: new Interned(),
    reasons: new Interned(),
    known: [],
    byItem: new IdSlots(),
    byLine: new IdSlots(),
  };
}

export function indexFeed(
  items: readonly Item[],
  purchases: readonly Purchase[],
  feed: readonly FeedAllocation[],
  catalog: FeedCatalog = feedCatalog(items, purchases),
): FeedIndex {
  // The facts of items and lines are kept in the catalog, shared by the indexes of every pond.
  const { itemSlots, lineOf, prices, currencies, reasons, known, byItem, byLine } = catalog;
  const n = feed.length;
  const index: FeedIndex = {
    count: n,
    at: new Float64Array(n),
    pondSlot: new Int32Array(n),
    ponds: [],
    kg: new Float64Array(n),
    currency: new Int32Array(n),
    cost: new Float64Array(n),
    kgReason: new Int32Array(n),
    costReason: new Int32Array(n),
    currencies: currencies.list,
    reasons: reasons.list,
  };
  // What an allocation's item and line say about its kilograms and price, worked out once per
  // item (allocations naming only their item and its own unit) rather than once per allocation.
  const factsOf = (allocation: FeedAllocation, line: Purchase | undefined): Facts => {
    const itemId = allocation.itemId ?? line?.itemId;
    const slot = itemId === undefined ? -1 : itemSlots.get(itemId);
    const item = slot < 0 ? undefined : items[slot];
    const name = allocation.itemName || item?.name || line?.itemName || says(REASONS.anAllocatedItem);
    const unit = allocation.unit ?? item?.unit ?? line?.unit;
    const factor = kgPerUnit(unit);
    const kgReason = Number.isNaN(factor) ? reasons.of(unit ? says(REASONS.notByWeight, { name, unit }) : says(REASONS.noUnit, { name })) : -1;
    // The cost of a weight unit: that of the allocation's own purchase line, else the item's average.
    let price: ItemPrice | undefined;
    if (line !== undefined && num(line.weight) > 0) price = { currency: line.currency, perWeight: num(line.cost) / line.weight };
    else if (itemId !== undefined) price = prices(itemId);
    return price === undefined
      ? { itemId: allocation.itemId, unit: allocation.unit, name: allocation.itemName, factor, kgReason, currency: -1, perWeight: 0, costReason: reasons.of(says(REASONS.noPurchasePrice, { name })) }
      : { itemId: allocation.itemId, unit: allocation.unit, name: allocation.itemName, factor, kgReason, currency: currencies.of(price.currency), perWeight: price.perWeight, costReason: -1 };
  };
  // The first facts worked out for an item (or a line), by its slot in `known`.
  const remembered = (slots: IdSlots, id: number, facts: Facts) => {
    if (slots.get(id) < 0) {
      slots.setFirst(id, known.length);
      known.push(facts);
    }
  };
  const { at, pondSlot, kg, currency, cost, kgReason, costReason } = index;
  const ponds: number[] = [];
  index.ponds = ponds;
  const pondSlots = new IdSlots();
  for (let i = 0; i < n; i++) {
    const allocation = feed[i];
    at[i] = typeof allocation.createdAt === 'number' ? allocation.createdAt : NaN;
    const pondId = typeof allocation.pondId === 'number' ? allocation.pondId : NaN;
    if (Number.isNaN(pondId)) pondSlot[i] = -1;
    else {
      let slot = pondSlots.get(pondId);
      if (slot < 0) {
        slot = ponds.length;
        pondSlots.setFirst(pondId, slot);
        ponds.push(pondId);
      }
      pondSlot[i] = slot;
    }
    let facts: Facts | undefined;
    const itemId = allocation.itemId;
    if (allocation.purchaseId === undefined || allocation.purchaseId === null) {
      if (itemId !== undefined && itemId !== null) {
        const k = byItem.get(itemId);
        facts = k < 0 ? undefined : known[k];
        if (facts === undefined || facts.unit !== allocation.unit || facts.name !== allocation.itemName) {
          facts = factsOf(allocation, undefined);
          remembered(byItem, itemId, facts);
        }
      } else {
        facts = factsOf(allocation, undefined);
      }
    } else {
      // Allocations of one purchase line mostly name the same item, unit and name, so its facts
      // are worked out once per line as well.
      const k = byLine.get(allocation.purchaseId);
      facts = k < 0 ? undefined : known[k];
      if (facts === undefined || facts.itemId !== itemId || facts.unit !== allocation.unit || facts.name !== allocation.itemName) {
        facts = factsOf(allocation, lineOf(allocation.purchaseId));
        remembered(byLine, allocation.purchaseId, facts);
      }
    }
    const used = num(allocation.quantityUsed);
    kg[i] = used * facts.factor;
    kgReason[i] = facts.kgReason;
    currency[i] = facts.currency;
    cost[i] = used * facts.perWeight;
    costReason[i] = facts.costReason;
  }
  return index;
}

export interface PondFeed {
  kg: number;
  kgReason: string | null;
  cost: CurrencySums;
  costReason: string | null;
}

/** The feed of the period by pond id: kilograms and cost per currency, or the first reason either is unknown. */
export function pondFeeds(feed: FeedIndex, period: ReportPeriod): Map<number, PondFeed> {
  const { start, end } = period;
  // Sums in flat typed arrays by the index's pond slot (and currency), made into PondFeeds after.
  const pondCount = feed.ponds.length;
  const currencyCount = feed.currencies.length;
  const pondKg = new Float64Array(pondCount);
  const pondCost = new Float64Array(pondCount * currencyCount);
  const costSeen = new Uint8Array(pondCount * currencyCount);
  const pondKgWhy = new Int32Array(pondCount).fill(-1);
  const pondCostWhy = new Int32Array(pondCount).fill(-1);
  const pondSeen = new Uint8Array(pondCount);
  const costOrder: number[][] = Array.from({ length: pondCount }, () => []);
  const { at: feedAt, pondSlot, kg: feedKg, kgReason: feedKgWhy, cost: feedCost, costReason: feedCostWhy, currency: feedCurrency } = feed;
  for (let i = 0; i < feed.count; i++) {
    const at = feedAt[i];
    if (!(at >= start && at <= end)) continue;
    const p = pondSlot[i];
    if (p < 0) continue;
    pondSeen[p] = 1;
    if (feedKgWhy[i] >= 0) {
      if (pondKgWhy[p] < 0) pondKgWhy[p] = feedKgWhy[i];
    } else pondKg[p] += feedKg[i];
    if (feedCostWhy[i] >= 0) {
      if (pondCostWhy[p] < 0) pondCostWhy[p] = feedCostWhy[i];
    } else {
      const c = p * currencyCount + feedCurrency[i];
      if (costSeen[c] === 0) {
        costSeen[c] = 1;
        costOrder[p].push(feedCurrency[i]);
      }
      pondCost[c] += feedCost[i];
    }
  }
  const pondFeed = new Map<number, PondFeed>();
  for (let p = 0; p < pondCount; p++) {
    if (pondSeen[p] === 0) continue;
    const cost = new CurrencySums();
    for (const c of costOrder[p]) cost.add(c, pondCost[p * currencyCount + c]);
    pondFeed.set(feed.ponds[p], {
      kg: pondKg[p],
      kgReason: pondKgWhy[p] >= 0 ? feed.reasons[pondKgWhy[p]] : null,
      cost,
      costReason: pondCostWhy[p] >= 0 ? feed.reasons[pondCostWhy[p]] : null,
    });
  }
  return pondFeed;
}
