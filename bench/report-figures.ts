// Rows and totals of the six reports at the large scale after a filter change, each against the
// compute floor: a plain loop summing one numeric field over the records of the stores the report
// reads. The records stay the same between runs, as they do while the user changes filters; what
// depends on the records alone is then already known. A second figure per report ("records
// changed") passes fresh arrays each run, as after a write. Prints one line per report.

import { generateBranch } from './generator';
import { reportPeriod, type PeriodFields } from '../ui/reporting/report-period';
import { fishInventoryReport, inventoryReport, pondReport } from '../ui/reporting/stock-reports';
import { feedAllocationReport, invoiceOptions, purchaseReport, salesReport } from '../ui/reporting/transaction-reports';

const RUNS = 41;
const data = generateBranch('large', 1);
const now = Date.now();
const allTime: PeriodFields = { choice: 'all', from: '', to: '' };
const yearly: PeriodFields = { choice: 'custom', from: '2023-01-01', to: '2023-12-31' };
// Two filter states the runs alternate between, the larger one (All time: every record) first.
const periods = [reportPeriod(allTime, now), reportPeriod(yearly, now)];
const someInvoices = invoiceOptions(data.purchases).filter((_, i) => i % 50 === 0);

type Records = typeof data;
interface Case {
  name: string;
  /** Field summed by the floor, per store read. */
  floor: [keyof Records, string][];
  run(records: Records, state: number): number;
}

const cases: Case[] = [
  {
    name: 'inventory',
    floor: [['items', 'weight'], ['purchases', 'quantity'], ['feed', 'quantityUsed']],
    run: (r, s) => inventoryReport({ items: r.items, purchases: r.purchases, feed: r.feed }, periods[s]).rows.length,
  },
  { name: 'ponds', floor: [['ponds', 'length']], run: (r, s) => pondReport(r.ponds, periods[s]).rows.length },
  {
    name: 'fish-inventory',
    floor: [['products', 'quantity'], ['sales', 'quantitySold'], ['deaths', 'quantity']],
    run: (r, s) => fishInventoryReport({ products: r.products, sales: r.sales, deaths: r.deaths }, periods[s]).rows.length,
  },
  {
    name: 'purchase',
    floor: [['purchases', 'quantity']],
    run: (r, s) => purchaseReport(r.purchases, { invoices: s === 0 ? [] : someInvoices }, periods[s]).rows.length,
  },
  {
    name: 'feed-allocation',
    floor: [['feed', 'quantityUsed'], ['purchases', 'quantity'], ['ponds', 'length']],
    run: (r, s) =>
      feedAllocationReport({ feed: r.feed, purchases: r.purchases, ponds: r.ponds }, { invoices: [], pond: s === 0 ? 'all' : '3' }, periods[s]).rows
        .length,
  },
  {
    name: 'sales',
    floor: [['sales', 'quantitySold'], ['customers', 'id']],
    run: (r, s) => salesReport(r.sales, { customer: s === 0 ? 'all' : '17' }, periods[s]).rows.length,
  },
];

/** A plain loop summing one field: kept in a function of its own per store so V8 compiles each alone. */
function summer(records: readonly Record<string, unknown>[], field: string): () => number {
  return new Function('records', `return () => { let sum = 0; for (let i = 0; i < records.length; i++) sum += records[i].${field} ?? 0; return sum; }`)(
    records,
  ) as () => number;
}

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

/** Fresh arrays with the same records, as a write leaves them. */
const copied = (): Records => Object.fromEntries(Object.entries(data).map(([store, records]) => [store, [...records]])) as unknown as Records;

const lines: string[] = [];
for (const c of cases) {
  const sums = c.floor.map(([store, field]) => summer(data[store] as unknown as Record<string, unknown>[], field));
  const floor = () => sums.reduce((total, sum) => total + sum(), 0);
  let state = 0;
  // Each run follows a filter change: the state alternates, the All time state measured.
  const yearTimes: number[] = [];
  const figures = () => {
    yearTimes.push(time(() => c.run(data, 1)));
    return time(() => c.run(data, 0));
  };
  for (let i = 0; i < 10; i++) {
    figures();
    floor();
  }
  const warm = Array.from({ length: 5 }, () => [figures(), time(floor)]);
  // A floor sample repeats the loop until it lasts about as long as one report run (see data-figures.ts).
  const repeats = Math.max(1, Math.round(median(warm.map(([a]) => a)) / Math.max(1e-3, median(warm.map(([, b]) => b)))));
  const floorTimes: number[] = [];
  const reportTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    floorTimes.push(
      time(() => {
        let total = 0;
        for (let r = 0; r < repeats; r++) total += floor();
        return total;
      }) / repeats,
    );
    reportTimes.push(figures());
    state ^= 1;
  }
  const changed: number[] = [];
  for (let i = 0; i < 7; i++) {
    const fresh = copied();
    changed.push(time(() => c.run(fresh, 0)));
  }
  const m = median(reportTimes);
  const f = median(floorTimes);
  const ratio = m / f;
  const held = m < 30 && ratio <= 3;
  const best = Math.min(...reportTimes) / Math.min(...floorTimes);
  lines.push(
    `report-${c.name}  large  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${ratio.toFixed(2)}  ` +
      `goal (<30 ms, ≤3×) ${held ? 'held' : 'NOT held'}  (best-run ratio ${best.toFixed(2)}; ` +
      `2023 with a narrower filter: median ${median(yearTimes).toFixed(2)} ms; records changed: median ${median(changed).toFixed(1)} ms)`,
  );
}
console.log(lines.join('\n'));
if (sink === -1) console.log('');
