// The feeding guide: how much feed each pond should get today. A stock's biomass is its live fish
// times its average weight now, as the pond economics weigh it (the samplings, between them a
// straight line from the stocking weight, the last weight held after the last one); its daily
// ration is that biomass times the rate of the table for its weight class and the pond's water
// temperature. A pond's suggestion adds its stocks' rations. When a pond's biomass or its
// temperature is not known, there is no suggestion, only the reason.
//
// Cost: one pass over the samplings, the sales and deaths (stock figures) and the readings.

import type { Death, FeedingRateTable, Pond, Product, Sale, Sampling, Setting, WaterReading } from '@/data/records';
import { productStocks } from '@/data/stock';
import { SILENT_DAYS } from '@/data/water';
import { DAY_MS, num } from './economics-kit';
import { indexSamplings, weightAt } from './economics-growth';

/**
 * Daily feeding rates of warm-water fish (tilapia and catfish) in % of body weight, by average
 * weight class (rows) and water temperature band (columns).
 */
export const DEFAULT_FEEDING_RATES: FeedingRateTable = {
  weightFrom: [0, 5, 20, 100, 250],
  temperatureFrom: [0, 20, 25, 32],
  rates: [
    [3, 6, 10, 6],
    [2, 4, 6, 4],
    [1, 2.5, 4, 2.5],
    [0.5, 2, 3, 2],
    [0.5, 1, 2, 1],
  ],
};

/** Where the default rates come from, as Settings shows it beside them. */
export const FEEDING_RATES_SOURCE =
  'Defaults for tilapia and catfish. The 25 to 32 °C column follows the feeding guide by fish size in J. Riche and D. Garling, ' +
  'Feeding Tilapia in Intensive Recirculating Systems (North Central Regional Aquaculture Center, Fact Sheet 114, 2003): ' +
  'about 10 % of body weight a day below 5 g, 6 % to 20 g, 4 % to 100 g, 3 % to 250 g and 2 % above. Cooler and hotter water get ' +
  'less, as warm-water fish eat less outside 25 to 32 °C, and below 20 °C only a small upkeep ration.';

/** The farm's table when it set a whole one, the defaults otherwise. */
export function feedingRatesOf(setting: Pick<Setting, 'feedingRates'> | null | undefined): FeedingRateTable {
  const own = setting?.feedingRates;
  const whole =
    own !== undefined &&
    own.rates.length === own.weightFrom.length &&
    own.rates.every((row) => row.length === own.temperatureFrom.length && row.every((rate) => Number.isFinite(rate) && rate >= 0));
  return whole ? own : DEFAULT_FEEDING_RATES;
}

/** The position of the class or band `value` falls in: the last lower bound at or below it, the first for anything lower. */
function bandOf(lowerBounds: readonly number[], value: number): number {
  let band = 0;
  for (let i = 1; i < lowerBounds.length; i++) if (value >= lowerBounds[i]!) band = i;
  return band;
}

/** The daily rate, in % of body weight, for fish of `grams` average weight in water at `celsius`. */
export function feedingRate(table: FeedingRateTable, grams: number, celsius: number): number {
  return table.rates[bandOf(table.weightFrom, grams)]![bandOf(table.temperatureFrom, celsius)]!;
}

/** "20–25 °C", "below 20 °C", "32 °C and above". */
export function bandText(lowerBounds: readonly number[], i: number, unit: string): string {
  const from = lowerBounds[i]!;
  const to = lowerBounds[i + 1];
  if (i === 0 && to !== undefined && from <= 0) return `below ${to} ${unit}`;
  return to === undefined ? `${from} ${unit} and above` : `${from}–${to} ${unit}`;
}

export interface StockRation {
  productId: number;
  productName: string;
  alive: number;
  grams: number;
  rate: number;
  kg: number;
}

export type PondSuggestion =
  | { kg: number; celsius: number; stocks: StockRation[] }
  /** No suggestion, and why. */
  | { missing: string };

export interface FeedingRecords {
  ponds: readonly Pond[];
  products: readonly Product[];
  sales: readonly Sale[];
  deaths: readonly Death[];
  samplings: readonly Sampling[];
  waterReadings: readonly WaterReading[];
}

export const NO_FISH = 'no live fish in the pond';
export const NO_WEIGHT = 'no average weight: record a sampling or the stocking weight';
export const NO_TEMPERATURE = `no water temperature in the last ${SILENT_DAYS} days`;

/** Today's suggested ration of every pond, by pond id. */
export function suggestedRations(records: FeedingRecords, table: FeedingRateTable, now: number): Map<number, PondSuggestion> {
  const stocks = productStocks(records.products, records.sales, records.deaths);
  const growth = indexSamplings(records.samplings);
  const temperature = new Map<number, { at: number; celsius: number }>();
  for (const reading of records.waterReadings) {
    const celsius = reading.temperature;
    if (typeof celsius !== 'number' || !Number.isFinite(celsius) || reading.createdAt > now || now - reading.createdAt > SILENT_DAYS * DAY_MS) continue;
    const kept = temperature.get(reading.pondId);
    if (!kept || reading.createdAt >= kept.at) temperature.set(reading.pondId, { at: reading.createdAt, celsius });
  }
  const byPond = new Map<number, Product[]>();
  for (const product of records.products) {
    // A harvested stock is fed no more.
    if (product.pondId === undefined || (typeof product.closedAt === 'number' && product.closedAt <= now)) continue;
    const list = byPond.get(product.pondId) ?? [];
    list.push(product);
    byPond.set(product.pondId, list);
  }

  const suggestions = new Map<number, PondSuggestion>();
  for (const pond of records.ponds) {
    const live = (byPond.get(pond.id) ?? []).filter((p) => (stocks.get(p.id)?.remaining ?? 0) > 0);
    if (!live.length) {
      suggestions.set(pond.id, { missing: NO_FISH });
      continue;
    }
    const weighed = live.map((product) => {
      const stocking = num(product.stockingWeight) > 0 ? { at: num(product.createdAt), kg: product.stockingWeight! / 1000 } : null;
      return { product, kg: weightAt(growth.get(product.id), stocking, now) };
    });
    if (weighed.some((w) => !(w.kg > 0))) {
      suggestions.set(pond.id, { missing: NO_WEIGHT });
      continue;
    }
    const water = temperature.get(pond.id);
    if (!water) {
      suggestions.set(pond.id, { missing: NO_TEMPERATURE });
      continue;
    }
    const rations = weighed.map(({ product, kg }) => {
      const alive = stocks.get(product.id)!.remaining;
      const grams = kg * 1000;
      const rate = feedingRate(table, grams, water.celsius);
      return { productId: product.id, productName: product.name, alive, grams, rate, kg: (alive * kg * rate) / 100 };
    });
    suggestions.set(pond.id, { kg: rations.reduce((sum, r) => sum + r.kg, 0), celsius: water.celsius, stocks: rations });
  }
  return suggestions;
}

/** "12.4 Kg" for a suggestion; "—" for none (its reason goes beside it or in its title). */
export function suggestionText(suggestion: PondSuggestion | undefined): string {
  if (suggestion === undefined || 'missing' in suggestion) return '—';
  return `${suggestion.kg >= 100 ? Math.round(suggestion.kg) : Math.round(suggestion.kg * 10) / 10} Kg`;
}

/** How a suggestion was reached, or why there is none. */
export function suggestionWhy(suggestion: PondSuggestion | undefined): string {
  if (suggestion === undefined) return NO_FISH;
  if ('missing' in suggestion) return suggestion.missing;
  return (
    suggestion.stocks.map((s) => `${s.productName}: ${s.alive} fish of ${Math.round(s.grams)} g at ${s.rate} %`).join('; ') + ` (water ${suggestion.celsius} °C)`
  );
}
