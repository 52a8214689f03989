// Everything the dashboard shows, computed from the rows of the stores it reads. Every step is
// remembered with the identity of its inputs, so a compute after a write to one store redoes the
// summary of that store and the few small steps built on it; a compute with unchanged rows
// returns the previous parts as they were, which lets the charts skip redrawing.

import { startOfDay } from 'date-fns';
import type { Customer, FeedAllocation, Item, Pond, Product, Purchase, Sale, Death, Setting, WaterReading } from '@/data/records';
import { productStocks } from '@/data/stock';
import {
  currencyFigures,
  daySlots,
  feedUseSeries,
  fishStockSeries,
  fourteenDayResult,
  itemStockSeries,
  keyFigures,
  purchaseCostSeries,
  resultSeries,
  resultVerdict,
  salesSeries,
  summariseFeed,
  summarisePurchases,
  summariseSales,
  type CostPoint,
  type CurrencyFigures,
  type DaySlots,
  type FeedUsePoint,
  type FishStockPoint,
  type ItemStockPoint,
  type KeyFigures,
  type PurchaseSummary,
  type ResultPoint,
  type ResultVerdict,
  type SalesPoint,
  type SalesSummary,
} from './dashboard-figures';
import { waterAlerts, type WaterAlerts } from './water-alerts';
import { customersInsight, displayCurrencySign, foodInsight, moneyInsight, pondInsight, type InsightSet } from './insights';

export interface DashboardRecords {
  items: readonly Item[];
  ponds: readonly Pond[];
  purchases: readonly Purchase[];
  feed: readonly FeedAllocation[];
  customers: readonly Customer[];
  products: readonly Product[];
  sales: readonly Sale[];
  deaths: readonly Death[];
  waterReadings: readonly WaterReading[];
  settings: readonly Setting[];
}

export interface DashboardView {
  slots: DaySlots;
  figures: KeyFigures;
  itemStock: readonly ItemStockPoint[];
  purchaseCost: readonly CostPoint[];
  feedUse: readonly FeedUsePoint[];
  salesByDay: readonly SalesPoint[];
  fishStock: readonly FishStockPoint[];
  resultByDay: readonly ResultPoint[];
  result: ResultVerdict & { loss: boolean };
  /**
   * The purchase cost, sales and result charts and the result per currency once the records use
   * more than one; empty while they use one, when the fields above are shown.
   */
  inCurrencies: readonly CurrencyFigures[];
  insights: InsightSet;
  water: WaterAlerts;
}

/** A function that recomputes only when one of its arguments is no longer the same value. */
function remembered<A extends unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let last: { args: A; result: R } | undefined;
  return (...args: A): R => {
    if (last && last.args.length === args.length && last.args.every((arg, i) => Object.is(arg, args[i]))) return last.result;
    const result = fn(...args);
    last = { args, result };
    return result;
  };
}

export interface DashboardModel {
  compute: (records: DashboardRecords) => DashboardView;
}

/**
 * A dashboard computation with its own memory. `clock` gives the present moment: it decides the
 * fourteen day slots and the seven days of the feed burn rate, each read when those are redone.
 */
export function createDashboardModel(options: { clock?: () => number; locale?: string } = {}): DashboardModel {
  const clock = options.clock ?? Date.now;
  const locale = options.locale;

  const slotsOf = remembered(daySlots);
  const purchasesOf = remembered(summarisePurchases);
  const feedOf = remembered((feed: readonly FeedAllocation[], slots: DaySlots) => summariseFeed(feed, slots, clock()));
  const salesOf = remembered(summariseSales);
  const stocksOf = remembered(productStocks);
  const figuresOf = remembered(keyFigures);
  const itemStockOf = remembered(itemStockSeries);
  const purchaseCostOf = remembered(purchaseCostSeries);
  const feedUseOf = remembered(feedUseSeries);
  const salesByDayOf = remembered(salesSeries);
  const fishStockOf = remembered(fishStockSeries);
  const resultByDayOf = remembered(resultSeries);
  const verdictOf = remembered((series: readonly ResultPoint[]) => {
    const result = fourteenDayResult(series);
    return { ...resultVerdict(result, locale), loss: result < 0 };
  });
  const inCurrenciesOf = remembered((purchases: PurchaseSummary, sales: SalesSummary, slots: DaySlots) => currencyFigures(purchases, sales, slots, locale));
  const signOf = remembered(displayCurrencySign);
  const moneyOf = remembered(moneyInsight);
  const pondOf = remembered(pondInsight);
  const customersOf = remembered(customersInsight);
  const foodOf = remembered(foodInsight);
  // Redone when the ponds, readings or settings change, and once a day for the silent ponds.
  const waterOf = remembered((ponds: readonly Pond[], readings: readonly WaterReading[], settings: readonly Setting[], _day: DaySlots) => waterAlerts(ponds, readings, settings, clock()));
  const insightsOf = remembered((money: string, pond: { text: string; alertHigh: boolean }, customers: string, food: string) => ({
    money,
    pond: pond.text,
    customers,
    food,
    alertHigh: pond.alertHigh,
  }));

  return {
    compute(records) {
      // Slots are remembered by the start of today, so they change once a day.
      const slots = slotsOf(startOfDay(clock()).getTime());
      const purchases = purchasesOf(records.purchases, slots);
      const feed = feedOf(records.feed, slots);
      const sales = salesOf(records.sales, slots);
      const stocks = stocksOf(records.products, records.sales, records.deaths);
      const resultByDay = resultByDayOf(sales, purchases, slots);
      const sign = signOf(sales.latestCurrency, purchases.latestCurrency);
      return {
        slots,
        figures: figuresOf(records.items.length, purchases, feed, records.ponds.length),
        itemStock: itemStockOf(purchases, feed, records.purchases),
        purchaseCost: purchaseCostOf(purchases),
        feedUse: feedUseOf(feed, slots),
        salesByDay: salesByDayOf(sales, slots),
        fishStock: fishStockOf(records.products, stocks),
        resultByDay,
        result: verdictOf(resultByDay),
        inCurrencies: inCurrenciesOf(purchases, sales, slots),
        insights: insightsOf(
          moneyOf(purchases, sales, sign, locale),
          pondOf(records.products, stocks, records.deaths),
          customersOf(sales, records.customers, sign, locale),
          foodOf(purchases, feed, locale),
        ),
        water: waterOf(records.ponds, records.waterReadings, records.settings, slots),
      };
    },
  };
}
