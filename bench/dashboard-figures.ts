// The dashboard's pure part at both scales: every figure, series and insight text computed from
// scratch, against the compute floor (a plain loop summing one numeric field over the same records),
// and the recompute after one new sale line, as a screen does it after a write. Prints one line
// per benchmark and scale; the fastest runs, printed beside the medians, show the cost without
// the shared machine's preemption and are never used for the verdict.

import { generateBranch, type Scale } from './generator';
import { createDashboardModel, type DashboardRecords } from '../ui/reporting/dashboard-model';
import type { Sale } from '../ui/data/records';

const RUNS = 31;
const DAY = 86_400_000;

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

// One function per loop (see data-figures.ts: V8 compiles each long loop on its own).
function sumPurchases(records: DashboardRecords): number {
  let sum = 0;
  for (let i = 0; i < records.purchases.length; i++) sum += records.purchases[i].sumCost;
  return sum;
}
function sumFeed(records: DashboardRecords): number {
  let sum = 0;
  for (let i = 0; i < records.feed.length; i++) sum += records.feed[i].quantityUsed;
  return sum;
}
function sumSales(records: DashboardRecords): number {
  let sum = 0;
  for (let i = 0; i < records.sales.length; i++) sum += records.sales[i].quantitySold ?? 0;
  return sum;
}
function sumDeaths(records: DashboardRecords): number {
  let sum = 0;
  for (let i = 0; i < records.deaths.length; i++) sum += records.deaths[i].quantity ?? 0;
  return sum;
}
function sumRegisters(records: DashboardRecords): number {
  let sum = 0;
  for (const list of [records.items, records.ponds, records.customers, records.products]) {
    for (let i = 0; i < list.length; i++) sum += list[i].createdAt;
  }
  return sum;
}
const floor = (records: DashboardRecords) => sumPurchases(records) + sumFeed(records) + sumSales(records) + sumDeaths(records) + sumRegisters(records);

/** Generated records ending today, so the fourteen days and the feed burn rate have data. */
export function recentBranch(scale: Scale): DashboardRecords {
  const years = scale === 'typical' ? 1 : 5;
  const start = new Date().setHours(0, 0, 0, 0) - years * 365 * DAY;
  const { items, ponds, purchases, feed, customers, products, sales, deaths } = generateBranch(scale, 1, start);
  return { items, ponds, purchases, feed, customers, products, sales, deaths, waterReadings: [], settings: [] };
}

function bench(scale: Scale) {
  const records = recentBranch(scale);
  const full = () => {
    const view = createDashboardModel().compute(records);
    return view.itemStock.length + view.fishStock.length + view.insights.money.length;
  };
  // A write adds one sale line: the sales array is replaced, every other store keeps its rows.
  const model = createDashboardModel();
  model.compute(records);
  let next = records;
  const extra: Sale = { ...records.sales[records.sales.length - 1], id: 10_000_000, createdAt: Date.now() };
  const afterWrite = () => {
    next = { ...next, sales: next.sales.length > records.sales.length ? records.sales : [...records.sales, extra] };
    const view = model.compute(next);
    return view.salesByDay.length + view.insights.customers.length;
  };

  for (let i = 0; i < 5; i++) sink += full() + afterWrite() + floor(records);
  const warm = Array.from({ length: 5 }, () => [time(full), time(() => floor(records))]);
  const repeats = Math.max(1, Math.round(median(warm.map(([a]) => a)) / median(warm.map(([, b]) => b))));
  const floorTimes: number[] = [];
  const fullTimes: number[] = [];
  const writeTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    floorTimes.push(
      time(() => {
        let total = 0;
        for (let r = 0; r < repeats; r++) total += floor(records);
        return total;
      }) / repeats,
    );
    fullTimes.push(time(full));
    writeTimes.push(time(afterWrite));
  }
  const m = median(fullTimes);
  const f = median(floorTimes);
  const w = median(writeTimes);
  const count = Object.values(records).reduce((n, list) => n + list.length, 0);
  console.log(
    `dashboard-figures  ${scale} (${count} records)  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(m / f).toFixed(2)}  ` +
      `goal (<30 ms, ≤3×) ${m < 30 && m / f <= 3 ? 'held' : 'NOT held'}  (best-run ratio ${(Math.min(...fullTimes) / Math.min(...floorTimes)).toFixed(2)})`,
  );
  console.log(
    `dashboard-recompute-after-sale  ${scale}  median ${w.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(w / f).toFixed(2)}  ` +
      `goal (<150 ms) ${w < 150 ? 'held' : 'NOT held'}  (best run ${Math.min(...writeTimes).toFixed(2)} ms)`,
  );
}

const scales = (process.argv[2] ? [process.argv[2]] : ['typical', 'large']) as Scale[];
for (const scale of scales) bench(scale);
if (sink === -1) console.log('');
