// The "All branches" dashboard's pure part over two large branches: each store's rows of both
// branches tagged and joined (ids moved so none collide), then every figure, series and insight
// text computed from scratch, against the compute floor (a plain loop summing one numeric field of
// each store over the same joined records). Prints the join alone, the figures alone and both.

import { joinRows, tagRows } from '../ui/data/all-branches';
import type { StoreName } from '../ui/data/records';
import { createDashboardModel, type DashboardRecords } from '../ui/reporting/dashboard-model';
import { generateBranch, type Scale } from './generator';

const RUNS = 31;
const DAY = 86_400_000;

/** A generated branch ending today, as the dashboard benchmark makes it; `seed` tells branches apart. */
function recentBranch(scale: Scale, seed: number): DashboardRecords {
  const years = scale === 'typical' ? 1 : 5;
  const { items, ponds, purchases, feed, customers, products, sales, deaths } = generateBranch(scale, seed, new Date().setHours(0, 0, 0, 0) - years * 365 * DAY);
  return { items, ponds, purchases, feed, customers, products, sales, deaths, waterReadings: [], settings: [] };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

let sink = 0;
function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

// One function per loop, as in dashboard-figures.ts.
function sumPurchases(r: DashboardRecords) {
  let sum = 0;
  for (let i = 0; i < r.purchases.length; i++) sum += r.purchases[i]!.sumCost;
  return sum;
}
function sumFeed(r: DashboardRecords) {
  let sum = 0;
  for (let i = 0; i < r.feed.length; i++) sum += r.feed[i]!.quantityUsed;
  return sum;
}
function sumSales(r: DashboardRecords) {
  let sum = 0;
  for (let i = 0; i < r.sales.length; i++) sum += r.sales[i]!.quantitySold ?? 0;
  return sum;
}
function sumDeaths(r: DashboardRecords) {
  let sum = 0;
  for (let i = 0; i < r.deaths.length; i++) sum += r.deaths[i]!.quantity ?? 0;
  return sum;
}
function sumRegisters(r: DashboardRecords) {
  let sum = 0;
  for (const list of [r.items, r.ponds, r.customers, r.products]) for (let i = 0; i < list.length; i++) sum += list[i]!.createdAt;
  return sum;
}
const floor = (r: DashboardRecords) => sumPurchases(r) + sumFeed(r) + sumSales(r) + sumDeaths(r) + sumRegisters(r);

function join(branches: readonly DashboardRecords[]): DashboardRecords {
  const joined = {} as Record<string, unknown>;
  for (const store of Object.keys(branches[0]!) as (keyof DashboardRecords & StoreName)[]) {
    joined[store] = joinRows(branches.map((branch, b) => tagRows(store, branch[store] as readonly { id: number }[], b, branches.length)));
  }
  return joined as unknown as DashboardRecords;
}

const figures = (records: DashboardRecords) => {
  const view = createDashboardModel().compute(records);
  return view.itemStock.length + view.fishStock.length + view.insights.money.length;
};

function bench(scale: Scale) {
  // Both branches number their records from 1, as every branch does: the join keeps them apart.
  const branches = [recentBranch(scale, 1), recentBranch(scale, 2)];
  const joined = join(branches);
  const floorOnce = () => floor(joined);
  for (let i = 0; i < 5; i++) sink += figures(joined) + floorOnce() + join(branches).feed.length;
  const repeats = Math.max(1, Math.round(median([1, 2, 3].map(() => time(() => figures(joined)))) / median([1, 2, 3].map(() => time(floorOnce)))));
  const floors: number[] = [];
  const oneFloors: number[] = [];
  const ones: number[] = [];
  const joins: number[] = [];
  const computes: number[] = [];
  const both: number[] = [];
  // The joins run after the figures: their garbage would otherwise be collected in the figures' time.
  for (let i = 0; i < RUNS; i++) {
    floors.push(time(() => { let t = 0; for (let r = 0; r < repeats; r++) t += floorOnce(); return t; }) / repeats);
    oneFloors.push(time(() => { let t = 0; for (let r = 0; r < repeats; r++) t += floor(branches[0]!); return t; }) / repeats);
    ones.push(time(() => figures(branches[0]!)));
    computes.push(time(() => figures(joined)));
  }
  for (let i = 0; i < RUNS; i++) {
    joins.push(time(() => join(branches).sales.length));
    both.push(time(() => figures(join(branches))));
  }
  const f = median(floors);
  const count = Object.values(joined).reduce((n, list) => n + list.length, 0);
  const line = (name: string, times: number[], goal: string, held: (m: number) => boolean) => {
    const m = median(times);
    console.log(`${name}  ${scale} two branches (${count} records)  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(m / f).toFixed(2)}  goal (${goal}) ${held(m) ? 'held' : 'NOT held'}`);
  };
  line('all-branches-figures', computes, '≤3×', (m) => m / f <= 3);
  const one = median(ones);
  const oneFloor = median(oneFloors);
  console.log(`all-branches-figures  ${scale} one branch, for comparison  median ${one.toFixed(2)} ms  floor ${oneFloor.toFixed(2)} ms  ratio ${(one / oneFloor).toFixed(2)}`);
  line('all-branches-join', joins, 'reported', () => true);
  line('all-branches-join-and-figures', both, 'reported', () => true);
}

for (const scale of (process.argv[2] ? [process.argv[2]] : ['large']) as Scale[]) bench(scale);
if (sink === -1) console.log('');
