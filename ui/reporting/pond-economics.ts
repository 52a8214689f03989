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
import { productStocks } from '@/data/stock';
import { mediumDate } from '@/data/date-format';
import { kgPerUnit, samplingKgPerFish } from '@/data/units';
import { keepWhere } from './report-kit';
import type { ReportPeriod } from './report-period';

export const DAY_MS = 86_400_000;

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
  pond: Float64Array;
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

/**
 * An item's average cost per unit of weight: its lines in the currency of its latest line, total
 * cost over total weight. Lines in other currencies are left out, never added in.
 */
function itemPrices(purchases: readonly Purchase[]): Map<number, ItemPrice> {
  const latest = new Map<number, { at: number; currency: string }>();
  for (let i = 0; i < purchases.length; i++) {
    const line = purchases[i];
    const at = num(line.createdAt);
    const seen = latest.get(line.itemId);
    if (seen === undefined || at >= seen.at) latest.set(line.itemId, { at, currency: line.currency });
  }
  const sums = new Map<number, { cost: number; weight: number }>();
  for (let i = 0; i < purchases.length; i++) {
    const line = purchases[i];
    if (latest.get(line.itemId)!.currency !== line.currency) continue;
    let sum = sums.get(line.itemId);
    if (sum === undefined) sums.set(line.itemId, (sum = { cost: 0, weight: 0 }));
    sum.cost += num(line.sumCost);
    sum.weight += num(line.sumWeight);
  }
  const prices = new Map<number, ItemPrice>();
  for (const [itemId, sum] of sums) {
    if (sum.weight > 0) prices.set(itemId, { currency: latest.get(itemId)!.currency, perWeight: sum.cost / sum.weight });
  }
  return prices;
}

export function indexFeed(items: readonly Item[], purchases: readonly Purchase[], feed: readonly FeedAllocation[]): FeedIndex {
  const itemById = new Map<number, Item>();
  for (const item of items) itemById.set(item.id, item);
  const lineById = new Map<number, Purchase>();
  for (const line of purchases) lineById.set(line.id, line);
  const prices = itemPrices(purchases);
  const currencies = new Interned();
  const reasons = new Interned();
  const n = feed.length;
  const index: FeedIndex = {
    count: n,
    at: new Float64Array(n),
    pond: new Float64Array(n),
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
    const item = itemId === undefined ? undefined : itemById.get(itemId);
    const name = allocation.itemName || item?.name || line?.itemName || 'An allocated item';
    const unit = allocation.unit ?? item?.unit ?? line?.unit;
    const factor = kgPerUnit(unit);
    const kgReason = Number.isNaN(factor) ? reasons.of(unit ? `${name} is counted in ${unit}, not by weight` : `${name} has no unit`) : -1;
    // The cost of a weight unit: that of the allocation's own purchase line, else the item's average.
    let price: ItemPrice | undefined;
    if (line !== undefined && num(line.weight) > 0) price = { currency: line.currency, perWeight: num(line.cost) / line.weight };
    else if (itemId !== undefined) price = prices.get(itemId);
    return price === undefined
      ? { unit: allocation.unit, name: allocation.itemName, factor, kgReason, currency: -1, perWeight: 0, costReason: reasons.of(`No purchase price for ${name}`) }
      : { unit: allocation.unit, name: allocation.itemName, factor, kgReason, currency: currencies.of(price.currency), perWeight: price.perWeight, costReason: -1 };
  };
  const byItem = new Map<number, Facts>();
  const { at, pond, kg, currency, cost, kgReason, costReason } = index;
  for (let i = 0; i < n; i++) {
    const allocation = feed[i];
    at[i] = typeof allocation.createdAt === 'number' ? allocation.createdAt : NaN;
    pond[i] = typeof allocation.pondId === 'number' ? allocation.pondId : NaN;
    let facts: Facts | undefined;
    const itemId = allocation.itemId;
    if (allocation.purchaseId === undefined || allocation.purchaseId === null) {
      if (itemId !== undefined && itemId !== null) {
        facts = byItem.get(itemId);
        if (facts === undefined || facts.unit !== allocation.unit || facts.name !== allocation.itemName) {
          facts = factsOf(allocation, undefined);
          if (!byItem.has(itemId)) byItem.set(itemId, facts);
        }
      } else {
        facts = factsOf(allocation, undefined);
      }
    } else {
      facts = factsOf(allocation, lineById.get(allocation.purchaseId));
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
  currency: Int32Array;
  currencies: readonly string[];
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
  for (let i = 0; i < samplings.length; i++) {
    const sampling = samplings[i];
    const kg = samplingKgPerFish(sampling);
    if (Number.isNaN(kg) || typeof sampling.createdAt !== 'number') continue;
    let series = byProduct.get(sampling.productId);
    if (series === undefined) byProduct.set(sampling.productId, (series = { at: [], kg: [], fish: [] }));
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
  growth: ReadonlyMap<number, GrowthSeries>;
}

export function economicsIndexes(records: EconomicsRecords): EconomicsIndexes {
  return {
    feed: indexFeed(records.items, records.purchases, records.feed),
    sales: indexSales(records.sales),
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
  readonly order: number[] = [];
  readonly sums = new Map<number, number>();
  add(currency: number, value: number): void {
    const sum = this.sums.get(currency);
    if (sum === undefined) {
      this.order.push(currency);
      this.sums.set(currency, value);
    } else {
      this.sums.set(currency, sum + value);
    }
  }
  addAll(other: CurrencySums): void {
    for (const currency of other.order) this.add(currency, other.sums.get(currency)!);
  }
  amounts(names: readonly string[]): Amount[] {
    return this.order.map((currency) => ({ currency: names[currency], value: this.sums.get(currency)! }));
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
): EconomicsRow[] {
  const { start, end } = period;
  const products = keepWhere(records.products, (p) => num(p.createdAt) <= end);
  const aliveAtEnd = productStocks(
    products as Product[],
    keepWhere(records.sales, (s) => s.createdAt <= end),
    keepWhere(records.deaths, (d) => d.createdAt <= end),
  );
  const startsBefore = products.some((p) => num(p.createdAt) < start);
  const aliveAtStart = startsBefore
    ? productStocks(
        products as Product[],
        keepWhere(records.sales, (s) => s.createdAt < start),
        keepWhere(records.deaths, (d) => d.createdAt < start),
      )
    : null;

  // Sales of the period, by product: fish × weight at the sale, and revenue per currency.
  const productIndex = new Map<number, number>();
  products.forEach((p, i) => productIndex.set(p.id, i));
  const soldKg: (number | string)[] = products.map(() => 0);
  const revenue = products.map(() => new CurrencySums());
  const stockingOf = (p: Product) => (num(p.stockingWeight) > 0 ? { at: num(p.createdAt), kg: p.stockingWeight! / 1000 } : null);
  const stockings = products.map(stockingOf);
  const sales = indexes.sales;
  for (let i = 0; i < sales.count; i++) {
    const at = sales.at[i];
    if (!(at >= start && at <= end)) continue;
    const k = productIndex.get(sales.product[i]);
    if (k === undefined) continue;
    revenue[k].add(sales.currency[i], sales.revenue[i]);
    if (typeof soldKg[k] === 'string') continue;
    const product = products[k];
    const kg = weightAt(indexes.growth.get(product.id), stockings[k], at);
    soldKg[k] = Number.isNaN(kg)
      ? indexes.growth.has(product.id)
        ? `A sale of ${product.name} on ${mediumDate(at)} comes before its first sampling, and it has no stocking weight`
        : `No sampling of ${product.name} yet`
      : (soldKg[k] as number) + sales.fish[i] * kg;
  }

  // Feed of the period, by pond.
  const pondFeed = new Map<number, PondFeed>();
  const feed = indexes.feed;
  for (let i = 0; i < feed.count; i++) {
    const at = feed.at[i];
    if (!(at >= start && at <= end)) continue;
    const pondId = feed.pond[i];
    if (Number.isNaN(pondId)) continue;
    let pond = pondFeed.get(pondId);
    if (pond === undefined) pondFeed.set(pondId, (pond = { kg: 0, kgReason: null, cost: new CurrencySums(), costReason: null }));
    if (feed.kgReason[i] >= 0) pond.kgReason ??= feed.reasons[feed.kgReason[i]];
    else pond.kg += feed.kg[i];
    if (feed.costReason[i] >= 0) pond.costReason ??= feed.reasons[feed.costReason[i]];
    else pond.cost.add(feed.currency[i], feed.cost[i]);
  }

  const tallies: Tally[] = products.map((product, k) => {
    const series = indexes.growth.get(product.id);
    const stocked = num(product.quantity);
    const stock = aliveAtEnd.get(product.id)!;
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
    if (created >= start || aliveAtStart === null) {
      startKg = stockings[k] === null ? `No stocking weight for ${product.name}` : stocked * stockings[k]!.kg;
    } else {
      const kg = weightAt(series, stockings[k], start);
      startKg = Number.isNaN(kg)
        ? `No weight of ${product.name} at ${mediumDate(start)}: no sampling before it and no stocking weight`
        : aliveAtStart.get(product.id)!.remaining * kg;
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
  const order = [...groups.entries()].sort(([a, am], [b, bm]) =>
    a === null ? 1 : b === null ? -1 : NAME_ORDER.compare(pondName(am), pondName(bm)) || a - b,
  );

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

/**
 * Rows for the given records and period, with the indexes remembered on the rows of their own
 * stores: after a write only the written store's index is made again.
 */
export function createEconomicsModel() {
  let feedKey: readonly unknown[] = [];
  let feedIndex: FeedIndex | null = null;
  let salesKey: readonly Sale[] | null = null;
  let salesIndex: SalesIndex | null = null;
  let growthKey: readonly Sampling[] | null = null;
  let growth: Map<number, GrowthSeries> | null = null;
  return {
    indexes(records: EconomicsRecords): EconomicsIndexes {
      if (feedIndex === null || feedKey[0] !== records.items || feedKey[1] !== records.purchases || feedKey[2] !== records.feed) {
        feedIndex = indexFeed(records.items, records.purchases, records.feed);
        feedKey = [records.items, records.purchases, records.feed];
      }
      if (salesIndex === null || salesKey !== records.sales) {
        salesIndex = indexSales(records.sales);
        salesKey = records.sales;
      }
      if (growth === null || growthKey !== records.samplings) {
        growth = indexSamplings(records.samplings);
        growthKey = records.samplings;
      }
      return { feed: feedIndex, sales: salesIndex, growth };
    },
    rows(records: EconomicsRecords, period: ReportPeriod, targetGrams: number | null): EconomicsRow[] {
      return economicsRows(records, this.indexes(records), period, targetGrams);
    },
  };
}
