// What a kilogram of fish costs, per product and per pond, for a period: stock and survival, the
// weight the samplings give, biomass now, sold and gained, the feed used and its cost, the feed
// conversion ratio (FCR), revenue and the margin after feed, and when each product reaches a target
// weight. Pure: records, period and target in, rows out.
//
// Each store is indexed by a function of its own rows (typed arrays for the long ones), so a
// caller that remembers the indexes on the rows (see createEconomicsModel) redoes, after a write,
// only the index of the store written and the walk over the period, not the record reading.
//
// Figures are never made up. A figure whose input is missing is `{ missing: reason }`, the reason
// naming that input. Feed is allocated to ponds, not to products: a product gets the pond's feed
// only when it is the pond's one product; otherwise its feed figures point at the pond's total.
//
// Weights between samplings are interpolated in a straight line; before the first sampling from
// the stocking weight when there is one; after the last sampling the last weight is held, never
// extrapolated. Amounts in different currencies are kept apart.
//
// Ranges: a sampling weighs n fish together, so only their average is known. When n < 30 the
// average of the whole stock lies, with 95 % confidence, within ± t(0.975, n − 1) · CV / √n of
// the sample's (Student's t interval), where CV, the spread of single fish weights relative to
// their average, cannot be measured from a group weighing and is assumed to be 25 % (farmed stocks
// commonly show 15–35 %). Biomass now, biomass gained, FCR, feed cost per kilogram and the feed to
// the target are then shown as ranges; the sold biomass uses the point weights.

import type { Death, FeedAllocation, Item, Product, Purchase, Sale, Sampling } from '@/data/records';
import { mediumDate } from '@/data/date-format';
import { kgPerUnit, samplingKgPerFish } from '@/data/units';
import { keepWhere } from './report-kit';
import type { ReportPeriod } from './report-period';

export const DAY_MS = 86_400_000;

/**
 * Dates in the reasons, remembered by moment: formatting one costs microseconds, and the same
 * moments come back each time the table is made again.
 */
const dateTexts = new Map<number, string>();
function dateText(moment: number): string {
  let text = dateTexts.get(moment);
  if (text === undefined) {
    if (dateTexts.size >= 10_000) dateTexts.clear();
    text = mediumDate(moment);
    dateTexts.set(moment, text);
  }
  return text;
}

/** Names in reading order, "Pond 2" before "Pond 10"; one collator, as making one per comparison is slow. */
const NAME_ORDER = new Intl.Collator(undefined, { numeric: true });

/** Samplings of fewer fish than this give ranges. */
export const RANGE_BELOW = 30;
/** Assumed spread of single fish weights around their average (coefficient of variation). */
export const ASSUMED_CV = 0.25;

/** What the table says under ranges. */
export const RANGE_NOTE =
  'Ranges: the latest sampling weighed fewer than 30 fish, so biomass and FCR show a 95 % interval ' +
  "(Student's t, assuming single fish weights vary by 25 % around their average).";

/** t(0.975, df) for df = 1 … 29. */
const T_975 = [
  12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.16, 2.145, 2.131, 2.12, 2.11, 2.101, 2.093, 2.086, 2.08,
  2.074, 2.069, 2.064, 2.06, 2.056, 2.052, 2.048, 2.045,
];

/** Relative half-width of the 95 % interval of a sampling's average, 0 from RANGE_BELOW fish up. */
export function samplingSpread(fishCount: number): number {
  if (!(fishCount < RANGE_BELOW)) return 0;
  const df = Math.max(1, Math.floor(fishCount) - 1);
  return (T_975[df - 1] * ASSUMED_CV) / Math.sqrt(Math.max(1, fishCount));
}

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

export interface EconomicsRow {
  kind: 'product' | 'pond';
  /** Product id for product rows; the pond id (or null without a pond) for both. */
  productId: number | null;
  pondId: number | null;
  name: string;
  pondName: string;
  stocked: number;
  alive: number;
  /** Per cent of the stocked fish that did not die (sold fish count as survived). */
  survival: Figure;
  /** Grams per fish at the latest sampling in the period's reach. */
  weight: Figure;
  weightAt: number | null;
  biomass: Figure;
  sold: Figure;
  gained: Figure;
  feedKg: Figure;
  feedCost: MoneyFigure;
  fcr: Figure;
  costPerKg: MoneyFigure;
  revenue: MoneyFigure;
  margin: MoneyFigure;
  /** Moment the target weight is reached; `reached` when the latest sampling is already at it. */
  harvestAt: Figure & { reached?: boolean };
  feedToTarget: Figure;
}

export interface EconomicsRecords {
  products: readonly Product[];
  items: readonly Item[];
  purchases: readonly Purchase[];
  feed: readonly FeedAllocation[];
  sales: readonly Sale[];
  deaths: readonly Death[];
  samplings: readonly Sampling[];
}

const num = (value: number | undefined | null): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);


// ----- feed -----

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

class Interned {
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
class IdSlots {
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
    const name = allocation.itemName || item?.name || line?.itemName || 'An allocated item';
    const unit = allocation.unit ?? item?.unit ?? line?.unit;
    const factor = kgPerUnit(unit);
    const kgReason = Number.isNaN(factor) ? reasons.of(unit ? `${name} is counted in ${unit}, not by weight` : `${name} has no unit`) : -1;
    // The cost of a weight unit: that of the allocation's own purchase line, else the item's average.
    let price: ItemPrice | undefined;
    if (line !== undefined && num(line.weight) > 0) price = { currency: line.currency, perWeight: num(line.cost) / line.weight };
    else if (itemId !== undefined) price = prices(itemId);
    return price === undefined
      ? { itemId: allocation.itemId, unit: allocation.unit, name: allocation.itemName, factor, kgReason, currency: -1, perWeight: 0, costReason: reasons.of(`No purchase price for ${name}`) }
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

// ----- sales -----

export interface SalesIndex {
  count: number;
  at: Float64Array;
  product: Float64Array;
  fish: Float64Array;
  revenue: Float64Array;
  /** Fish sold as the stock figures count them (any number, unlike `fish`). */
  sold: Float64Array;
  currency: Int32Array;
  currencies: readonly string[];
}

/** Every death read once: its moment, product and fish, as the stock figures count them. */
export interface DeathsIndex {
  count: number;
  at: Float64Array;
  product: Float64Array;
  quantity: Float64Array;
}

/** A number as the stock figures read it: any number, 0 for anything else. */
const stockNum = (value: unknown): number => (typeof value === 'number' ? value : 0);

export function indexDeaths(deaths: readonly Death[]): DeathsIndex {
  const n = deaths.length;
  const index: DeathsIndex = { count: n, at: new Float64Array(n), product: new Float64Array(n), quantity: new Float64Array(n) };
  for (let i = 0; i < n; i++) {
    const death = deaths[i];
    index.at[i] = typeof death.createdAt === 'number' ? death.createdAt : NaN;
    index.product[i] = typeof death.productId === 'number' ? death.productId : NaN;
    index.quantity[i] = stockNum(death.quantity);
  }
  return index;
}

export function indexSales(sales: readonly Sale[]): SalesIndex {
  const n = sales.length;
  const currencies = new Interned();
  const index: SalesIndex = {
    count: n,
    at: new Float64Array(n),
    product: new Float64Array(n),
    fish: new Float64Array(n),
    revenue: new Float64Array(n),
    sold: new Float64Array(n),
    currency: new Int32Array(n),
    currencies: currencies.list,
  };
  let lastCurrency: string | undefined;
  let lastIndex = -1;
  for (let i = 0; i < n; i++) {
    const line = sales[i];
    index.at[i] = typeof line.createdAt === 'number' ? line.createdAt : NaN;
    index.product[i] = typeof line.productId === 'number' ? line.productId : NaN;
    const fish = num(line.quantitySold);
    index.fish[i] = fish;
    index.revenue[i] = fish * num(line.salesPrice);
    index.sold[i] = stockNum(line.quantitySold);
    // Lines of one sale share a currency, so the lookup is mostly skipped.
    if (line.currency !== lastCurrency) {
      lastCurrency = line.currency;
      lastIndex = currencies.of(line.currency ?? '');
    }
    index.currency[i] = lastIndex;
  }
  return index;
}

// ----- samplings -----

/** One product's samplings, oldest first: moment, kilograms per fish, fish weighed. */
export interface GrowthSeries {
  at: number[];
  kg: number[];
  fish: number[];
}

export function indexSamplings(samplings: readonly Sampling[]): Map<number, GrowthSeries> {
  const byProduct = new Map<number, GrowthSeries>();
  const slots = new IdSlots();
  const list: GrowthSeries[] = [];
  for (let i = 0; i < samplings.length; i++) {
    const sampling = samplings[i];
    const kg = samplingKgPerFish(sampling);
    if (Number.isNaN(kg) || typeof sampling.createdAt !== 'number') continue;
    const slot = slots.get(sampling.productId);
    let series = slot < 0 ? byProduct.get(sampling.productId) : list[slot];
    if (series === undefined) {
      byProduct.set(sampling.productId, (series = { at: [], kg: [], fish: [] }));
      slots.setFirst(sampling.productId, list.length);
      list.push(series);
    }
    // Insertion from the end: samplings are mostly stored in date order, so this rarely moves far.
    let k = series.at.length;
    series.at.push(0);
    series.kg.push(0);
    series.fish.push(0);
    while (k > 0 && series.at[k - 1] > sampling.createdAt) {
      series.at[k] = series.at[k - 1];
      series.kg[k] = series.kg[k - 1];
      series.fish[k] = series.fish[k - 1];
      k--;
    }
    series.at[k] = sampling.createdAt;
    series.kg[k] = kg;
    series.fish[k] = num(sampling.fishCount);
  }
  return byProduct;
}

/** Position of the latest sampling at or before `moment`, -1 when there is none. */
function latestAtOrBefore(series: GrowthSeries | undefined, moment: number): number {
  if (series === undefined) return -1;
  let low = 0;
  let high = series.at.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (series.at[middle] <= moment) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

/**
 * Kilograms per fish at a moment: interpolated between the samplings (the stocking weight at the
 * product's date counting as the first point when known), the last weight held after the last
 * sampling; NaN before the first point.
 */
export function weightAt(series: GrowthSeries | undefined, stocking: { at: number; kg: number } | null, moment: number): number {
  const k = latestAtOrBefore(series, moment);
  if (series !== undefined && k === series.at.length - 1 && k >= 0) return series.kg[k];
  let fromAt: number;
  let fromKg: number;
  if (k >= 0) {
    fromAt = series!.at[k];
    fromKg = series!.kg[k];
  } else if (stocking !== null && moment >= stocking.at) {
    fromAt = stocking.at;
    fromKg = stocking.kg;
  } else {
    return NaN;
  }
  if (series === undefined || series.at.length === 0) return fromKg;
  const toAt = series.at[k + 1];
  const toKg = series.kg[k + 1];
  return toAt === fromAt ? toKg : fromKg + ((toKg - fromKg) * (moment - fromAt)) / (toAt - fromAt);
}

// ----- the table -----

export interface EconomicsIndexes {
  feed: FeedIndex;
  sales: SalesIndex;
  deaths: DeathsIndex;
  growth: ReadonlyMap<number, GrowthSeries>;
}

export function economicsIndexes(records: EconomicsRecords): EconomicsIndexes {
  return {
    feed: indexFeed(records.items, records.purchases, records.feed),
    sales: indexSales(records.sales),
    deaths: indexDeaths(records.deaths),
    growth: indexSamplings(records.samplings),
  };
}

interface Range {
  value: number;
  low: number;
  high: number;
}

const figure = (range: Range): Figure =>
  range.low === range.value && range.high === range.value ? { value: range.value } : { value: range.value, low: range.low, high: range.high };

const point = (value: number): Range => ({ value, low: value, high: value });

/** Per-currency sums in order of first appearance. */
class CurrencySums {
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

/** What a product or a pond adds up, before it is turned into figures. */
interface Tally {
  stocked: number;
  alive: number;
  dead: number;
  weight: Range | string;
  weightAt: number | null;
  biomass: Range | string;
  sold: number | string;
  /** Biomass at the period's start (or at stocking). */
  start: number | string;
  revenue: CurrencySums;
  harvest: { at: number; reached: boolean; gainKg: Range } | string;
}

const plus = (a: number | string, b: number | string): number | string => (typeof a === 'string' ? a : typeof b === 'string' ? b : a + b);
const plusRange = (a: Range | string, b: Range | string): Range | string =>
  typeof a === 'string' ? a : typeof b === 'string' ? b : { value: a.value + b.value, low: a.low + b.low, high: a.high + b.high };

interface PondFeed {
  kg: number;
  kgReason: string | null;
  cost: CurrencySums;
  costReason: string | null;
}

/**
 * The table for a period: the products that exist by its end, grouped by pond (ponds by name,
 * products by name within), each pond followed by its total row. `targetGrams` is the harvest
 * target, null when none is typed; `now` dates the harvest when a product's weight is held.
 */
export function economicsRows(
  records: Pick<EconomicsRecords, 'products' | 'sales' | 'deaths'>,
  indexes: EconomicsIndexes,
  period: ReportPeriod,
  targetGrams: number | null,
  /** Whether any product of the whole table (not only of `records`) existed before the period. */
  startsBefore = records.products.some((p) => num(p.createdAt) <= period.end && num(p.createdAt) < period.start),
): EconomicsRow[] {
  const { start, end } = period;
  const products = keepWhere(records.products, (p) => num(p.createdAt) <= end);
  // Sales of the period, by product: fish × weight at the sale, and revenue per currency.
  const productIndex = new IdSlots();
  products.forEach((p, i) => productIndex.set(p.id, i));
  const seriesOf = products.map((p) => indexes.growth.get(p.id));
  const soldKg: (number | string)[] = products.map(() => 0);
  // Fish sold and dead by the period's end and before its start, as the stock figures count them.
  const productCount = products.length;
  const soldToEnd = new Float64Array(productCount);
  const soldBefore = new Float64Array(productCount);
  const deadToEnd = new Float64Array(productCount);
  const deadBefore = new Float64Array(productCount);
  // Revenue by product slot and currency, in order of first appearance.
  const salesCurrencies = indexes.sales.currencies.length;
  const revenueSums = new Float64Array(productCount * salesCurrencies);
  const revenueSeen = new Uint8Array(productCount * salesCurrencies);
  const revenueOrder: number[][] = Array.from({ length: productCount }, () => []);
  const stockingOf = (p: Product) => (num(p.stockingWeight) > 0 ? { at: num(p.createdAt), kg: p.stockingWeight! / 1000 } : null);
  const stockings = products.map(stockingOf);
  const sales = indexes.sales;
  for (let i = 0; i < sales.count; i++) {
    const k = productIndex.get(sales.product[i]);
    if (k < 0) continue;
    const at = sales.at[i];
    if (at <= end) soldToEnd[k] += sales.sold[i];
    if (at < start) soldBefore[k] += sales.sold[i];
    if (!(at >= start && at <= end)) continue;
    const c = k * salesCurrencies + sales.currency[i];
    if (revenueSeen[c] === 0) {
      revenueSeen[c] = 1;
      revenueOrder[k].push(sales.currency[i]);
    }
    revenueSums[c] += sales.revenue[i];
    if (typeof soldKg[k] === 'string') continue;
    const product = products[k];
    const kg = weightAt(seriesOf[k], stockings[k], at);
    soldKg[k] = Number.isNaN(kg)
      ? seriesOf[k] !== undefined
        ? `A sale of ${product.name} on ${dateText(at)} comes before its first sampling, and it has no stocking weight`
        : `No sampling of ${product.name} yet`
      : (soldKg[k] as number) + sales.fish[i] * kg;
  }

  const revenue = products.map((_, k) => {
    const sums = new CurrencySums();
    for (const c of revenueOrder[k]) sums.add(c, revenueSums[k * salesCurrencies + c]);
    return sums;
  });
  const deaths = indexes.deaths;
  for (let i = 0; i < deaths.count; i++) {
    const k = productIndex.get(deaths.product[i]);
    if (k < 0) continue;
    const at = deaths.at[i];
    if (at <= end) deadToEnd[k] += deaths.quantity[i];
    if (at < start) deadBefore[k] += deaths.quantity[i];
  }

  // Feed of the period, by pond.
  // Sums in flat typed arrays by the index's pond slot (and currency), made into PondFeeds after.
  const feed = indexes.feed;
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

  const tallies: Tally[] = products.map((product, k) => {
    const series = seriesOf[k];
    const stocked = num(product.quantity);
    const stock = { dead: deadToEnd[k], remaining: stockNum(product.quantity) - soldToEnd[k] - deadToEnd[k] };
    const latest = latestAtOrBefore(series, end);
    let weight: Range | string = `No sampling of ${product.name} yet`;
    let weightAt_: number | null = null;
    if (latest >= 0) {
      const kg = series!.kg[latest];
      const spread = samplingSpread(series!.fish[latest]);
      weight = { value: kg, low: kg * (1 - spread), high: kg * (1 + spread) };
      weightAt_ = series!.at[latest];
    }
    const alive = stock.remaining;
    const biomass: Range | string =
      typeof weight === 'string' ? weight : { value: alive * weight.value, low: alive * weight.low, high: alive * weight.high };

    let startKg: number | string;
    const created = num(product.createdAt);
    if (created >= start || !startsBefore) {
      startKg = stockings[k] === null ? `No stocking weight for ${product.name}` : stocked * stockings[k]!.kg;
    } else {
      const kg = weightAt(series, stockings[k], start);
      startKg = Number.isNaN(kg)
        ? `No weight of ${product.name} at ${dateText(start)}: no sampling before it and no stocking weight`
        : (stockNum(product.quantity) - soldBefore[k] - deadBefore[k]) * kg;
    }

    return {
      stocked,
      alive,
      dead: stock.dead,
      weight,
      weightAt: weightAt_,
      biomass,
      sold: soldKg[k],
      start: startKg,
      revenue: revenue[k],
      harvest: harvestOf(product.name, series, latest, weight, alive, targetGrams),
    };
  });

  // Ponds by name, products by name within; products without a pond last.
  const groups = new Map<number | null, number[]>();
  products.forEach((p, k) => {
    const key = typeof p.pondId === 'number' ? p.pondId : null;
    const list = groups.get(key);
    if (list) list.push(k);
    else groups.set(key, [k]);
  });
  const pondName = (members: number[]) => products[members[0]].pondName || '—';
  const order = [...groups.entries()].sort(([a, am], [b, bm]) => pondOrder(a, pondName(am), b, pondName(bm)));

  const rows: EconomicsRow[] = [];
  for (const [pondId, members] of order) {
    members.sort((a, b) => NAME_ORDER.compare(products[a].name, products[b].name) || products[a].id - products[b].id);
    const name = pondId === null ? '—' : pondName(members);
    const pondFeedOf = pondId === null ? null : (pondFeed.get(pondId) ?? { kg: 0, kgReason: null, cost: new CurrencySums(), costReason: null });
    const shared = members.length > 1 ? `Feed goes to the pond, which holds ${members.length} products: see the pond's total` : null;
    const noPond = 'No pond: feed is allocated to ponds';
    const pondTally: Tally = {
      stocked: 0,
      alive: 0,
      dead: 0,
      weight: point(0),
      weightAt: null,
      biomass: point(0),
      sold: 0,
      start: 0,
      revenue: new CurrencySums(),
      harvest: { at: -Infinity, reached: true, gainKg: point(0) },
    };
    for (const k of members) {
      const t = tallies[k];
      const p = products[k];
      rows.push(rowOf('product', p.id, pondId, p.name, name, t, pondFeedOf, shared ?? (pondFeedOf === null ? noPond : null), indexes));
      pondTally.stocked += t.stocked;
      pondTally.alive += t.alive;
      pondTally.dead += t.dead;
      pondTally.biomass = plusRange(pondTally.biomass, t.biomass);
      if (t.weightAt !== null) pondTally.weightAt = Math.max(pondTally.weightAt ?? -Infinity, t.weightAt);
      pondTally.sold = plus(pondTally.sold, t.sold);
      pondTally.start = plus(pondTally.start, t.start);
      pondTally.revenue.addAll(t.revenue);
      pondTally.harvest = harvestSum(pondTally.harvest, t.harvest);
    }
    // The pond's average weight is its biomass over its fish alive.
    const b = pondTally.biomass;
    pondTally.weight =
      typeof b === 'string'
        ? b
        : pondTally.alive > 0
          ? { value: b.value / pondTally.alive, low: b.low / pondTally.alive, high: b.high / pondTally.alive }
          : 'No fish alive';
    rows.push(rowOf('pond', null, pondId, `${pondId === null ? 'No pond' : name} total`, name, pondTally, pondFeedOf, pondFeedOf === null ? noPond : null, indexes));
  }
  return rows;
}

/** Ponds by name ("Pond 2" before "Pond 10"), then by id; products without a pond last. */
function pondOrder(a: number | null, aName: string, b: number | null, bName: string): number {
  return a === null ? 1 : b === null ? -1 : NAME_ORDER.compare(aName, bName) || a - b;
}

function harvestOf(
  name: string,
  series: GrowthSeries | undefined,
  latest: number,
  weight: Range | string,
  alive: number,
  targetGrams: number | null,
): Tally['harvest'] {
  if (targetGrams === null || !(targetGrams > 0)) return 'Type a target weight';
  if (typeof weight === 'string') return weight;
  const target = targetGrams / 1000;
  const last = series!.kg[latest];
  if (last >= target) return { at: series!.at[latest], reached: true, gainKg: point(0) };
  if (latest < 1) return `Needs two samplings of ${name} to see its growth`;
  const days = (series!.at[latest] - series!.at[latest - 1]) / DAY_MS;
  const rate = (last - series!.kg[latest - 1]) / days;
  if (!(days > 0) || !(rate > 0)) return `${name} did not grow between its last two samplings`;
  return {
    at: series!.at[latest] + ((target - last) / rate) * DAY_MS,
    reached: false,
    // The target is a weight per fish; how far the stock is from it carries the sample's spread.
    gainKg: { value: alive * (target - last), low: Math.max(0, alive * (target - weight.high)), high: alive * (target - weight.low) },
  };
}

function harvestSum(a: Tally['harvest'], b: Tally['harvest']): Tally['harvest'] {
  if (typeof a === 'string') return a;
  if (typeof b === 'string') return b;
  return { at: Math.max(a.at, b.at), reached: a.reached && b.reached, gainKg: plusRange(a.gainKg, b.gainKg) as Range };
}

function rowOf(
  kind: EconomicsRow['kind'],
  productId: number | null,
  pondId: number | null,
  name: string,
  pondName: string,
  t: Tally,
  pondFeed: PondFeed | null,
  feedWithheld: string | null,
  indexes: EconomicsIndexes,
): EconomicsRow {
  const missing = (reason: string) => ({ missing: reason });
  const survival: Figure = t.stocked > 0 ? { value: ((t.stocked - t.dead) / t.stocked) * 100 } : missing('No fish stocked');
  const gained: Range | string =
    typeof t.biomass === 'string'
      ? t.biomass
      : typeof t.sold === 'string'
        ? t.sold
        : typeof t.start === 'string'
          ? t.start
          : { value: t.biomass.value + t.sold - t.start, low: t.biomass.low + t.sold - t.start, high: t.biomass.high + t.sold - t.start };

  let feedKg: Figure;
  let feedCost: MoneyFigure;
  if (feedWithheld !== null || pondFeed === null) {
    feedKg = missing(feedWithheld ?? 'No pond');
    feedCost = missing(feedWithheld ?? 'No pond');
  } else {
    feedKg = pondFeed.kgReason !== null ? missing(pondFeed.kgReason) : { value: pondFeed.kg };
    feedCost = pondFeed.costReason !== null ? missing(pondFeed.costReason) : { amounts: pondFeed.cost.amounts(indexes.feed.currencies) };
  }

  let fcr: Figure;
  let fcrRange: Range | null = null;
  if (isMissing(feedKg)) fcr = feedKg;
  else if (typeof gained === 'string') fcr = missing(gained);
  else if (!(feedKg.value > 0)) fcr = missing('No feed allocated to the pond in the period');
  else if (!(gained.value > 0)) fcr = missing('No weight gained in the period');
  else if (!(gained.low > 0)) fcr = missing('The latest sampling weighed too few fish to tell whether the fish gained weight');
  else {
    fcrRange = { value: feedKg.value / gained.value, low: feedKg.value / gained.high, high: feedKg.value / gained.low };
    fcr = figure(fcrRange);
  }

  let costPerKg: MoneyFigure;
  if (isMissing(feedCost)) costPerKg = feedCost;
  else if (typeof gained === 'string') costPerKg = missing(gained);
  else if (isMissing(fcr)) costPerKg = fcr;
  else {
    costPerKg = {
      amounts: feedCost.amounts.map((a) => ({
        currency: a.currency,
        value: a.value / gained.value,
        ...(gained.low === gained.value ? {} : { low: a.value / gained.high, high: a.value / gained.low }),
      })),
    };
  }

  const revenueAmounts = t.revenue.amounts(indexes.sales.currencies);
  let margin: MoneyFigure;
  if (isMissing(feedCost)) margin = feedWithheld !== null ? feedCost : missing(`Feed cost unknown: ${feedCost.missing}`);
  else {
    const byCurrency = new Map<string, number>();
    for (const a of revenueAmounts) byCurrency.set(a.currency, (byCurrency.get(a.currency) ?? 0) + a.value);
    for (const a of feedCost.amounts) byCurrency.set(a.currency, (byCurrency.get(a.currency) ?? 0) - a.value);
    margin = { amounts: [...byCurrency].map(([currency, value]) => ({ currency, value })) };
  }

  let harvestAt: EconomicsRow['harvestAt'];
  let feedToTarget: Figure;
  if (typeof t.harvest === 'string') {
    harvestAt = missing(t.harvest);
    feedToTarget = missing(t.harvest);
  } else {
    harvestAt = t.harvest.reached ? { value: t.harvest.at, reached: true } : { value: t.harvest.at };
    const gain = t.harvest.gainKg;
    if (gain.value === 0 && gain.high === 0) feedToTarget = { value: 0 };
    else if (fcrRange === null) feedToTarget = missing(`Needs the FCR: ${(fcr as { missing: string }).missing}`);
    else feedToTarget = figure({ value: gain.value * fcrRange.value, low: gain.low * fcrRange.low, high: gain.high * fcrRange.high });
  }

  const rangeOrMissing = (r: Range | string | number): Figure => (typeof r === 'string' ? missing(r) : typeof r === 'number' ? { value: r } : figure(r));
  return {
    kind,
    productId,
    pondId,
    name,
    pondName,
    stocked: t.stocked,
    alive: t.alive,
    survival,
    weight: typeof t.weight === 'string' ? missing(t.weight) : { value: t.weight.value * 1000 },
    weightAt: t.weightAt,
    biomass: rangeOrMissing(t.biomass),
    sold: rangeOrMissing(t.sold),
    gained: rangeOrMissing(gained),
    feedKg,
    feedCost,
    fcr,
    costPerKg,
    revenue: { amounts: revenueAmounts },
    margin,
    harvestAt,
    feedToTarget,
  };
}

// ----- remembered between writes -----

type PondKey = number | null;
const pondKey = (pondId: unknown): PondKey => (typeof pondId === 'number' ? pondId : null);

/** Most records a write may change for the model to follow it pond by pond. */
const FOLLOWED_CHANGES = 64;

/**
 * One store's rows split by pond, kept in the rows' own order. The split is made on the first write
 * after the rows were taken whole (a walk in storage order is what reading every record costs; a
 * walk pond by pond is not). A new array of the store that adds, replaces in place (within a pond)
 * or deletes a few rows, the others kept in order, is taken in by touching the groups of those rows
 * alone; rows are compared by identity, as the row cache hands back the same objects for rows that
 * did not change.
 */
class PondGroups<T> {
  private rows: readonly T[] = [];
  private split = false;
  private readonly groups = new Map<PondKey, T[]>();

  constructor(private readonly keyOf: (row: T) => PondKey | undefined) {}

  /** Takes `rows` as they are, to be split when first needed. */
  reset(rows: readonly T[]): void {
    this.rows = rows;
    this.split = false;
    this.groups.clear();
  }

  group(pond: PondKey): readonly T[] {
    this.splitNow();
    return this.groups.get(pond) ?? [];
  }

  /** Follows the store to `rows`, adding the ponds it touched to `touched`; false when it cannot. */
  follow(rows: readonly T[], touched: Set<PondKey>): boolean {
    if (rows === this.rows) return true;
    this.splitNow();
    const old = this.rows;
    this.rows = rows;
    if (this.followChanges(old, rows, touched)) return true;
    this.split = false;
    return false;
  }

  private splitNow(): void {
    if (this.split) return;
    this.groups.clear();
    for (let i = 0; i < this.rows.length; i++) this.add(this.rows[i]);
    this.split = true;
  }

  private add(row: T): PondKey | undefined {
    const key = this.keyOf(row);
    if (key === undefined) return undefined;
    const group = this.groups.get(key);
    if (group) group.push(row);
    else this.groups.set(key, [row]);
    return key;
  }

  private remove(row: T, touched: Set<PondKey>): void {
    const key = this.keyOf(row);
    if (key === undefined) return;
    const group = this.groups.get(key)!;
    group.splice(group.indexOf(row), 1);
    touched.add(key);
  }

  private followChanges(old: readonly T[], rows: readonly T[], touched: Set<PondKey>): boolean {
    let changes = 0;
    let i = 0;
    let j = 0;
    while (i < old.length && j < rows.length) {
      if (old[i] === rows[j]) {
        i++;
        j++;
        continue;
      }
      if (++changes > FOLLOWED_CHANGES) return false;
      if (i + 1 < old.length && old[i + 1] === rows[j]) {
        this.remove(old[i++], touched);
        continue;
      }
      const key = this.keyOf(old[i]);
      if (key !== this.keyOf(rows[j])) return false;
      if (key !== undefined) {
        const group = this.groups.get(key)!;
        group[group.indexOf(old[i])] = rows[j];
        touched.add(key);
      }
      i++;
      j++;
    }
    if (old.length - i + rows.length - j + changes > FOLLOWED_CHANGES) return false;
    while (i < old.length) this.remove(old[i++], touched);
    while (j < rows.length) {
      const key = this.add(rows[j++]);
      if (key !== undefined) touched.add(key);
    }
    return true;
  }
}

interface PondBlock {
  pond: PondKey;
  rows: EconomicsRow[];
}

/**
 * The table for the given records, period and target, remembered pond by pond. The first table,
 * and any table for another period or target, is made whole from the stores' indexes, each
 * remembered on its store's rows. After a write that adds, changes or deletes a few sales, deaths,
 * samplings or feed allocations, only the ponds of those records are indexed and walked again
 * (from their own records) and the other ponds' rows are handed back as they were. A change of the
 * products, items or purchase lines, which reach across ponds, makes the table whole again. The
 * rows are always those `economicsRows` gives for the whole records.
 */
export function createEconomicsModel() {
  let feedKey: readonly unknown[] = [];
  let feedIndex: FeedIndex | null = null;
  let salesKey: readonly Sale[] | null = null;
  let salesIndex: SalesIndex | null = null;
  let deathsKey: readonly Death[] | null = null;
  let deathsIndex: DeathsIndex | null = null;
  let growthKey: readonly Sampling[] | null = null;
  let growth: Map<number, GrowthSeries> | null = null;
  const wholeIndexes = (records: EconomicsRecords): EconomicsIndexes => {
    if (feedIndex === null || feedKey[0] !== records.items || feedKey[1] !== records.purchases || feedKey[2] !== records.feed) {
      feedIndex = indexFeed(records.items, records.purchases, records.feed);
      feedKey = [records.items, records.purchases, records.feed];
    }
    if (salesIndex === null || salesKey !== records.sales) {
      salesIndex = indexSales(records.sales);
      salesKey = records.sales;
    }
    if (deathsIndex === null || deathsKey !== records.deaths) {
      deathsIndex = indexDeaths(records.deaths);
      deathsKey = records.deaths;
    }
    if (growth === null || growthKey !== records.samplings) {
      growth = indexSamplings(records.samplings);
      growthKey = records.samplings;
    }
    return { feed: feedIndex, sales: salesIndex, deaths: deathsIndex, growth };
  };

  // The table last made, by pond, and what it was made of.
  let made: { records: EconomicsRecords; rowsKey: string; blocks: PondBlock[] } | null = null;
  let catalog: FeedCatalog | null = null;
  let pondOfProduct = new Map<number, PondKey>();
  let pondProducts = new Map<PondKey, Product[]>();
  const ofProduct = (row: { productId?: number | null }) => (typeof row.productId === 'number' ? pondOfProduct.get(row.productId) : undefined);
  const sales = new PondGroups<Sale>(ofProduct);
  const deaths = new PondGroups<Death>(ofProduct);
  const samplings = new PondGroups<Sampling>(ofProduct);
  const feed = new PondGroups<FeedAllocation>((row) => (typeof row.pondId === 'number' ? row.pondId : undefined));

  const makeWhole = (records: EconomicsRecords, period: ReportPeriod, targetGrams: number | null, rowsKey: string): EconomicsRow[] => {
    const rows = economicsRows(records, wholeIndexes(records), period, targetGrams);
    if (made === null || made.records.products !== records.products) {
      pondOfProduct = new Map();
      pondProducts = new Map();
      for (const product of records.products) {
        const key = pondKey(product.pondId);
        pondOfProduct.set(product.id, key);
        const list = pondProducts.get(key);
        if (list) list.push(product);
        else pondProducts.set(key, [product]);
      }
    }
    if (made === null || made.records.items !== records.items || made.records.purchases !== records.purchases) catalog = null;
    sales.reset(records.sales);
    deaths.reset(records.deaths);
    samplings.reset(records.samplings);
    feed.reset(records.feed);
    // The rows come pond by pond, each pond's products then its total.
    const blocks: PondBlock[] = [];
    let from = 0;
    rows.forEach((row, i) => {
      if (row.kind !== 'pond') return;
      blocks.push({ pond: row.pondId, rows: rows.slice(from, i + 1) });
      from = i + 1;
    });
    made = { records, rowsKey, blocks };
    return rows;
  };

  return {
    rows(records: EconomicsRecords, period: ReportPeriod, targetGrams: number | null): EconomicsRow[] {
      const rowsKey = `${period.start}/${period.end}/${targetGrams}`;
      if (
        made === null ||
        made.rowsKey !== rowsKey ||
        made.records.products !== records.products ||
        made.records.items !== records.items ||
        made.records.purchases !== records.purchases
      ) {
        return makeWhole(records, period, targetGrams, rowsKey);
      }
      const touched = new Set<PondKey>();
      const followed =
        sales.follow(records.sales, touched) &&
        deaths.follow(records.deaths, touched) &&
        samplings.follow(records.samplings, touched) &&
        feed.follow(records.feed, touched);
      if (!followed) return makeWhole(records, period, targetGrams, rowsKey);
      const previous = made.blocks;
      made = { records, rowsKey, blocks: previous };
      if (touched.size === 0) return previous.flatMap((block) => block.rows);

      catalog ??= feedCatalog(records.items, records.purchases);
      const startsBefore = records.products.some((p) => num(p.createdAt) <= period.end && num(p.createdAt) < period.start);
      const blocks = previous.filter((block) => !touched.has(block.pond));
      for (const pond of touched) {
        const own = pondProducts.get(pond);
        if (own === undefined) continue;
        const indexes: EconomicsIndexes = {
          feed: indexFeed(records.items, records.purchases, pond === null ? [] : feed.group(pond), catalog),
          sales: indexSales(sales.group(pond)),
          deaths: indexDeaths(deaths.group(pond)),
          growth: indexSamplings(samplings.group(pond)),
        };
        const rows = economicsRows({ products: own, sales: sales.group(pond), deaths: deaths.group(pond) }, indexes, period, targetGrams, startsBefore);
        if (rows.length > 0) blocks.push({ pond, rows });
      }
      const nameOf = (block: PondBlock) => block.rows[block.rows.length - 1].pondName;
      blocks.sort((a, b) => pondOrder(a.pond, nameOf(a), b.pond, nameOf(b)));
      made.blocks = blocks;
      return blocks.flatMap((block) => block.rows);
    },
  };
}
