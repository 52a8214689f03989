// The economics table for a period: stock and survival, the weight the samplings give, biomass
// now, sold and gained, the feed used and its cost, the FCR, revenue and the margin after feed, per
// product and per pond, each pond's products followed by its total. Pure: records, indexes, period
// and target in, rows out.
//
// Each store is indexed by a function of its own rows (typed arrays for the long ones), so a
// caller that remembers the indexes on the rows (see createEconomicsModel) redoes, after a write,
// only the index of the store written and the walk over the period, not the record reading.
//
// Figures are never made up. A figure whose input is missing is `{ missing: reason }`, the reason
// naming that input. Feed is allocated to ponds, not to products: a product gets the pond's feed
// only when it is the pond's one product; otherwise its feed figures point at the pond's total.

import type { Death, Product, Sale } from '@/data/records';
import { saleRevenue, saleWeightKg } from '@/data/sale-amounts';
import {
  CurrencySums,
  dateText,
  figure,
  IdSlots,
  Interned,
  isMissing,
  NAME_ORDER,
  num,
  plus,
  plusRange,
  point,
  stockNum,
  type EconomicsRecords,
  type Figure,
  type MoneyFigure,
  type Range,
} from './economics-kit';
import { indexFeed, pondFeeds, type FeedIndex, type PondFeed } from './economics-feed';
import { indexSamplings, latestAtOrBefore, samplingSpread, weightAt, type GrowthSeries } from './economics-growth';
import { harvestFigures, harvestOf, harvestSum, type Harvest } from './economics-planner';
import { keepWhere } from './report-kit';
import type { ReportPeriod } from './report-period';
import { LINES, REASONS, says } from './economics-words';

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

export interface SalesIndex {
  count: number;
  at: Float64Array;
  product: Float64Array;
  fish: Float64Array;
  revenue: Float64Array;
  /** The weighed kilograms of a line sold by weight; NaN on a line sold by count. */
  kg: Float64Array;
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
    kg: new Float64Array(n),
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
    index.revenue[i] = saleRevenue(line);
    index.kg[i] = saleWeightKg(line) ?? NaN;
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
  harvest: Harvest;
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
    // A weighed line says its kilograms; only a line sold by count needs the weight of a fish.
    const weighed = sales.kg[i];
    if (!Number.isNaN(weighed)) {
      soldKg[k] = (soldKg[k] as number) + weighed;
      continue;
    }
    const product = products[k];
    const kg = weightAt(seriesOf[k], stockings[k], at);
    soldKg[k] = Number.isNaN(kg)
      ? seriesOf[k] !== undefined
        ? says(REASONS.saleBeforeSampling, { name: product.name, date: dateText(at) })
        : says(REASONS.noSampling, { name: product.name })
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
  const pondFeed = pondFeeds(indexes.feed, period);

  const tallies: Tally[] = products.map((product, k) => {
    const series = seriesOf[k];
    const stocked = num(product.quantity);
    const stock = { dead: deadToEnd[k], remaining: stockNum(product.quantity) - soldToEnd[k] - deadToEnd[k] };
    const latest = latestAtOrBefore(series, end);
    let weight: Range | string = says(REASONS.noSampling, { name: product.name });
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
      startKg = stockings[k] === null ? says(REASONS.noStockingWeight, { name: product.name }) : stocked * stockings[k]!.kg;
    } else {
      const kg = weightAt(series, stockings[k], start);
      startKg = Number.isNaN(kg)
        ? says(REASONS.noWeightAtStart, { name: product.name, date: dateText(start) })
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
  const groups = productsByPond(products);
  const pondName = (members: number[]) => products[members[0]].pondName || '—';
  const order = [...groups.entries()].sort(([a, am], [b, bm]) => pondOrder(a, pondName(am), b, pondName(bm)));

  const rows: EconomicsRow[] = [];
  for (const [pondId, members] of order) {
    members.sort((a, b) => NAME_ORDER.compare(products[a].name, products[b].name) || products[a].id - products[b].id);
    const name = pondId === null ? '—' : pondName(members);
    const pondFeedOf = pondId === null ? null : (pondFeed.get(pondId) ?? { kg: 0, kgReason: null, cost: new CurrencySums(), costReason: null });
    const shared = members.length > 1 ? says(REASONS.pondShared, { count: members.length }) : null;
    const noPond = says(REASONS.noPondFeed);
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
          : says(REASONS.noFishAlive);
    rows.push(rowOf('pond', null, pondId, pondId === null ? says(LINES.noPondTotal) : says(LINES.pondTotal, { pond: name }), name, pondTally, pondFeedOf, pondFeedOf === null ? noPond : null, indexes));
  }
  return rows;
}

/** Positions of the products by pond id (null for those without a pond), in the products' order. */
export function productsByPond(products: readonly Product[]): Map<number | null, number[]> {
  const groups = new Map<number | null, number[]>();
  products.forEach((p, k) => {
    const key = typeof p.pondId === 'number' ? p.pondId : null;
    const list = groups.get(key);
    if (list) list.push(k);
    else groups.set(key, [k]);
  });
  return groups;
}

/** Ponds by name ("Pond 2" before "Pond 10"), then by id; products without a pond last. */
export function pondOrder(a: number | null, aName: string, b: number | null, bName: string): number {
  return a === null ? 1 : b === null ? -1 : NAME_ORDER.compare(aName, bName) || a - b;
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
  const survival: Figure = t.stocked > 0 ? { value: ((t.stocked - t.dead) / t.stocked) * 100 } : missing(says(REASONS.noFishStocked));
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
    feedKg = missing(feedWithheld ?? says(REASONS.noPond));
    feedCost = missing(feedWithheld ?? says(REASONS.noPond));
  } else {
    feedKg = pondFeed.kgReason !== null ? missing(pondFeed.kgReason) : { value: pondFeed.kg };
    feedCost = pondFeed.costReason !== null ? missing(pondFeed.costReason) : { amounts: pondFeed.cost.amounts(indexes.feed.currencies) };
  }

  let fcr: Figure;
  let fcrRange: Range | null = null;
  if (isMissing(feedKg)) fcr = feedKg;
  else if (typeof gained === 'string') fcr = missing(gained);
  else if (!(feedKg.value > 0)) fcr = missing(says(REASONS.noFeedAllocated));
  else if (!(gained.value > 0)) fcr = missing(says(REASONS.noWeightGained));
  else if (!(gained.low > 0)) fcr = missing(says(REASONS.tooFewWeighed));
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
  if (isMissing(feedCost)) margin = feedWithheld !== null ? feedCost : missing(says(REASONS.feedCostUnknown, { reason: feedCost.missing }));
  else {
    const byCurrency = new Map<string, number>();
    for (const a of revenueAmounts) byCurrency.set(a.currency, (byCurrency.get(a.currency) ?? 0) + a.value);
    for (const a of feedCost.amounts) byCurrency.set(a.currency, (byCurrency.get(a.currency) ?? 0) - a.value);
    margin = { amounts: [...byCurrency].map(([currency, value]) => ({ currency, value })) };
  }

  const { harvestAt, feedToTarget } = harvestFigures(t.harvest, fcr, fcrRange);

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
