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

// One function per loop: with the four loops in one function V8 compiled each loop on the spot
// before the next had run, and in some runs that code fell back to the interpreter on every call
// (hundreds of deoptimisations), which made the floor up to four times slower at random.
function sumPurchases(): number {
  let sum = 0;
  for (let i = 0; i < purchases.length; i++) sum += purchases[i].quantity;
  return sum;
}

function sumFeed(): number {
  let sum = 0;
  for (let i = 0; i < feed.length; i++) sum += feed[i].quantityUsed;
  return sum;
}

function sumSales(): number {
  let sum = 0;
  for (let i = 0; i < sales.length; i++) sum += sales[i].quantitySold ?? 0;
  return sum;
}

function sumDeaths(): number {
  let sum = 0;
  for (let i = 0; i < deaths.length; i++) sum += deaths[i].quantity ?? 0;
  return sum;
}

function floor(): number {
  return sumPurchases() + sumFeed() + sumSales() + sumDeaths();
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
