import { describe, expect, it } from 'vitest';
import type { Death, Pond, Product, Sampling, WaterReading } from '@/data/records';
import { DEFAULT_FEEDING_RATES, feedingRate, feedingRatesOf, NO_FISH, NO_TEMPERATURE, NO_WEIGHT, suggestedRations, suggestionText, type FeedingRecords } from './feeding-guide';

const DAY = 86_400_000;
const NOW = new Date(2026, 5, 20, 9).getTime();

describe('the feeding rate for a weight and a temperature', () => {
  it.each<[number, number, number]>([
    // grams, °C, % of body weight a day
    [0.5, 28, 10],
    [4.99, 28, 10],
    [5, 28, 6],
    [19.9, 28, 6],
    [20, 28, 4],
    [99.9, 28, 4],
    [100, 28, 3],
    [250, 28, 2],
    [2000, 28, 2],
    [50, 19.9, 1],
    [50, 20, 2.5],
    [50, 24.9, 2.5],
    [50, 25, 4],
    [50, 31.9, 4],
    [50, 32, 2.5],
    [50, -3, 1],
  ])('%d g at %d °C feeds %d %%', (grams, celsius, rate) => {
    expect(feedingRate(DEFAULT_FEEDING_RATES, grams, celsius)).toBe(rate);
  });

  it("takes the farm's table only when it is whole", () => {
    const own = { weightFrom: [0, 50], temperatureFrom: [0, 22], rates: [[1, 7], [1, 3]] };
    expect(feedingRate(feedingRatesOf({ feedingRates: own }), 60, 23)).toBe(3);
    expect(feedingRatesOf({ feedingRates: { ...own, rates: [[1, 7]] } })).toBe(DEFAULT_FEEDING_RATES);
    expect(feedingRatesOf({ feedingRates: { ...own, rates: [[1, -7], [1, 3]] } })).toBe(DEFAULT_FEEDING_RATES);
  });
});

describe("a pond's suggested ration today", () => {
  const pond = (id: number): Pond => ({ id, name: `Pond ${id}`, length: 10, width: 10, unit: 'm', createdAt: NOW - 200 * DAY });
  const product = (id: number, pondId: number, quantity: number, stockingWeight?: number): Product => ({ id, name: `Stock ${id}`, quantity, pondId, stockingWeight, createdAt: NOW - 100 * DAY });
  const sampling = (productId: number, fishCount: number, kg: number, daysAgo: number): Sampling => ({ id: productId * 10 + daysAgo, productId, productName: '', fishCount, totalWeight: kg, unit: 'Kg', note: '', createdAt: NOW - daysAgo * DAY });
  const death = (productId: number, quantity: number): Death => ({ id: productId, productId, productName: '', quantity, createdAt: NOW - 5 * DAY });
  const water = (pondId: number, temperature: number, daysAgo: number): WaterReading => ({ id: pondId * 100 + daysAgo, pondId, pondName: '', temperature, note: '', createdAt: NOW - daysAgo * DAY });
  const records = (fields: Partial<FeedingRecords>): FeedingRecords => ({ ponds: [], products: [], sales: [], deaths: [], samplings: [], waterReadings: [], ...fields });

  it('adds the rations of two stocks, each at the rate of its own weight class', () => {
    const suggestions = suggestedRations(
      records({
        ponds: [pond(1)],
        // 1,000 tilapia sampled at 150 g, 100 of them dead: 900 × 0.15 kg × 3 % = 4.05 kg.
        // 2,000 catfish fingerlings stocked at 10 g, never sampled: 2,000 × 0.01 kg × 6 % = 1.2 kg.
        products: [product(1, 1, 1000), product(2, 1, 2000, 10)],
        samplings: [sampling(1, 20, 3, 4)],
        deaths: [death(1, 100)],
        waterReadings: [water(1, 22, 3), water(1, 28, 1)],
      }),
      DEFAULT_FEEDING_RATES,
      NOW,
    );
    const pond1 = suggestions.get(1)!;
    if ('missing' in pond1) throw new Error(pond1.missing);
    expect(pond1.stocks.map((s) => [s.alive, s.grams, s.rate])).toEqual([
      [900, 150, 3],
      [2000, 10, 6],
    ]);
    expect(pond1.kg).toBeCloseTo(5.25, 10);
    expect(suggestionText(pond1)).toBe('5.3 Kg');
  });

  it.each<[string, Partial<FeedingRecords>, string]>([
    ['an empty pond', { products: [] }, NO_FISH],
    ['a pond whose one stock was harvested', { products: [{ ...product(1, 1, 500, 10), closedAt: NOW - DAY }], waterReadings: [water(1, 28, 1)] }, NO_FISH],
    ['a pond whose fish all died', { products: [product(1, 1, 50, 10)], deaths: [death(1, 50)], waterReadings: [water(1, 28, 1)] }, NO_FISH],
    ['a stock never weighed', { products: [product(1, 1, 500, 10), product(2, 1, 500)], waterReadings: [water(1, 28, 1)] }, NO_WEIGHT],
    ['no temperature', { products: [product(1, 1, 500, 10)], waterReadings: [{ ...water(1, 28, 1), temperature: undefined }] }, NO_TEMPERATURE],
    ['a temperature 8 days old', { products: [product(1, 1, 500, 10)], waterReadings: [water(1, 28, 8)] }, NO_TEMPERATURE],
  ])('gives none for %s, with the reason', (_, fields, reason) => {
    const suggestion = suggestedRations(records({ ponds: [pond(1)], ...fields }), DEFAULT_FEEDING_RATES, NOW).get(1);
    expect(suggestion).toEqual({ missing: reason });
    expect(suggestionText(suggestion)).toBe('—');
  });
});
