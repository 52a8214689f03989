// Stock figures for all items and all products at the large scale, against the compute floor:
// a plain loop summing one numeric field over the same records. Prints one line.

import { generateBranch } from './generator';
import { itemFigures, productStocks } from '../ui/data/stock';

const RUNS = 41;
const data = generateBranch('large', 1);
const { items, purchases, feed, products, sales, deaths } = data;

function figures(): number {
  // The items register shows PurchaseTotals and ItemStock together; both come from one call.
  const { totals, stocks } = itemFigures(items, purchases, feed);
  const fish = productStocks(products, sales, deaths);
  return totals.size + stocks.size + fish.size;
}

function floor(): number {
  let sum = 0;
  for (const line of purchases) sum += line.quantity;
  for (const allocation of feed) sum += allocation.quantityUsed;
  for (const line of sales) sum += line.quantitySold ?? 0;
  for (const death of deaths) sum += death.quantity ?? 0;
  return sum;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

let sink = 0;
for (let i = 0; i < 5; i++) sink += figures() + floor();
// On a shared machine a longer timed section is preempted more often than a short one, which
// would inflate the ratio; so each floor sample repeats the loop until it lasts about as long as
// one figures run, and counts the time per loop.
const warm = Array.from({ length: 5 }, () => [time(figures), time(floor)]);
const repeats = Math.max(1, Math.round(median(warm.map(([a]) => a)) / median(warm.map(([, b]) => b))));
const floorTimes: number[] = [];
const figureTimes: number[] = [];
for (let i = 0; i < RUNS; i++) {
  // Interleaved, so noise from the shared machine lands on both.
  floorTimes.push(time(() => {
    let total = 0;
    for (let r = 0; r < repeats; r++) total += floor();
    return total;
  }) / repeats);
  figureTimes.push(time(figures));
}
const m = median(figureTimes);
const f = median(floorTimes);
const ratio = m / f;
const held = m < 30 && ratio <= 3;
// The fastest runs show the cost without the shared machine's preemption, which hits the longer
// of the two loops harder; printed beside the medians, never used for the verdict.
const best = Math.min(...figureTimes) / Math.min(...floorTimes);
console.log(
  `stock-figures-all  large  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${ratio.toFixed(2)}  ` +
    `goal (<30 ms, ≤3×) ${held ? 'held' : 'NOT held'}  (best-run ratio ${best.toFixed(2)})`,
);
if (sink === -1) console.log('');
