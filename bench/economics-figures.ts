// The pond economics' pure part at the large scale (plus 20,000 samplings): every row of the
// All-time table computed from scratch (a new model, as the screen opens) against the compute floor
// (a plain loop summing one numeric field over the same records), and the recompute after one new
// sampling and after one new sale line (each alternating with its undoing), with the model
// remembering the other ponds as the screen does. Prints one line per benchmark; the best-run
// ratios beside the medians are never used for the verdict.

import { generateBranch, type Scale } from './generator';
import type { EconomicsRecords } from '../ui/reporting/economics-kit';
import { createEconomicsModel } from '../ui/reporting/pond-economics';
import type { Sale, Sampling } from '../ui/data/records';

const RUNS = 31;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let sink = 0;
function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

// One function per loop, so V8 compiles each long loop on its own.
function sumFeed(r: EconomicsRecords): number {
  let sum = 0;
  for (let i = 0; i < r.feed.length; i++) sum += r.feed[i].quantityUsed;
  return sum;
}
function sumPurchases(r: EconomicsRecords): number {
  let sum = 0;
  for (let i = 0; i < r.purchases.length; i++) sum += r.purchases[i].sumCost;
  return sum;
}
function sumSales(r: EconomicsRecords): number {
  let sum = 0;
  for (let i = 0; i < r.sales.length; i++) sum += r.sales[i].quantitySold ?? 0;
  return sum;
}
function sumDeaths(r: EconomicsRecords): number {
  let sum = 0;
  for (let i = 0; i < r.deaths.length; i++) sum += r.deaths[i].quantity ?? 0;
  return sum;
}
function sumSamplings(r: EconomicsRecords): number {
  let sum = 0;
  for (let i = 0; i < r.samplings.length; i++) sum += r.samplings[i].totalWeight;
  return sum;
}
function sumRegisters(r: EconomicsRecords): number {
  let sum = 0;
  for (const list of [r.items, r.products]) for (let i = 0; i < list.length; i++) sum += list[i].createdAt;
  return sum;
}
const floor = (r: EconomicsRecords) => sumFeed(r) + sumPurchases(r) + sumSales(r) + sumDeaths(r) + sumSamplings(r) + sumRegisters(r);

function bench(scale: Scale) {
  const { items, purchases, feed, products, sales, deaths, samplings } = generateBranch(scale, 1);
  const records: EconomicsRecords = { items, purchases, feed, products, sales, deaths, samplings };
  const now = Math.max(...feed.map((f) => f.createdAt)) + 1;
  const period = { start: 0, end: now };
  const full = () => createEconomicsModel().rows(records, period, 500).length;

  const model = createEconomicsModel();
  model.rows(records, period, 500);
  // A sampling and a sale line of a product that exists (some records name deleted products).
  const productIds = new Set(products.map((p) => p.id));
  const extraSampling: Sampling = { ...samplings.find((s) => productIds.has(s.productId))!, id: 10_000_000, createdAt: now - 1 };
  const extraSale: Sale = { ...sales.find((s) => productIds.has(s.productId))!, id: 10_000_000, createdAt: now - 1 };
  // The stores as a write leaves them, made before the clock starts: the live query hands them over.
  const withSampling = [...samplings, extraSampling];
  const withSale = [...sales, extraSale];
  let current = records;
  // Alternates between the written and the first rows (a write, then its undoing), so each run
  // follows a new array of one store.
  const afterSampling = () => {
    current = { ...current, samplings: current.samplings === records.samplings ? withSampling : records.samplings };
    return model.rows(current, period, 500).length;
  };
  const afterSale = () => {
    current = { ...current, sales: current.sales === records.sales ? withSale : records.sales };
    return model.rows(current, period, 500).length;
  };

  for (let i = 0; i < 5; i++) sink += full() + afterSampling() + afterSale() + floor(records);
  const warm = Array.from({ length: 5 }, () => [time(full), time(() => floor(records))]);
  const repeats = Math.max(1, Math.round(median(warm.map(([a]) => a)) / median(warm.map(([, b]) => b))));
  const floorTimes: number[] = [];
  const fullTimes: number[] = [];
  const samplingTimes: number[] = [];
  const saleTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    floorTimes.push(
      time(() => {
        let total = 0;
        for (let r = 0; r < repeats; r++) total += floor(records);
        return total;
      }) / repeats,
    );
    fullTimes.push(time(full));
    samplingTimes.push(time(afterSampling));
    saleTimes.push(time(afterSale));
  }
  const f = median(floorTimes);
  const count = Object.values(records).reduce((n, list) => n + list.length, 0);
  const line = (name: string, times: number[]) => {
    const m = median(times);
    console.log(
      `${name}  ${scale} (${count} records)  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(m / f).toFixed(2)}  ` +
        `goal (<30 ms, ≤3×) ${m < 30 && m / f <= 3 ? 'held' : 'NOT held'}  (best-run ratio ${(Math.min(...times) / Math.min(...floorTimes)).toFixed(2)})`,
    );
  };
  line('economics-figures', fullTimes);
  line('economics-after-sampling', samplingTimes);
  line('economics-after-sale', saleTimes);
}

const scales = (process.argv[2] ? [process.argv[2]] : ['typical', 'large']) as Scale[];
for (const scale of scales) bench(scale);
if (sink === -1) console.log('');
