// The whole cost and the profit and loss at the large scale plus 20,000 expenses (a fifth of them
// the farm's, the rest for ponds and stocks, a tenth in a second currency). Whole-cost rows of the
// All-time table over the period and over each stock's cycle, from scratch (a new model, as the
// tab opens) and after one new sale line, one pond expense and one farm expense (each alternating
// with its undoing, the model kept as the screen keeps it), against the compute floor (a
// plain loop summing one numeric field over the same records); then the profit and loss of the
// latest year and its PDF, written by the export's writer in Node. Prints one line per benchmark.

import { generateBranch, seededRandom, type Scale } from './generator';
import { EXPENSE_CATEGORIES } from '../ui/data/expense-categories';
import type { Expense, Sale } from '../ui/data/records';
import type { CostRecords } from '../ui/reporting/economics-cost';
import { profitLossDocument, profitLossFigures } from '../ui/reporting/profit-loss';
import { writeReportPdf } from '../ui/reporting/report-pdf-writer';
import { createWholeCostModel } from '../ui/reporting/whole-cost-report';

const RUNS = 21;
const YEAR = 365 * 86_400_000;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let sink = 0;
function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

function expensesOf(records: Omit<CostRecords, 'expenses'>, count: number, end: number): Expense[] {
  const random = seededRandom(29);
  const start = Math.min(...records.products.map((p) => p.createdAt));
  return Array.from({ length: count }, (_, i) => {
    const kind = random();
    const product = records.products[Math.floor(random() * records.products.length)];
    const pond = records.ponds[Math.floor(random() * records.ponds.length)];
    const fingerlings = kind < 0.1;
    return {
      id: i + 1,
      category: fingerlings ? 'Fingerlings' : EXPENSE_CATEGORIES[1 + Math.floor(random() * (EXPENSE_CATEGORIES.length - 1))],
      amount: Math.round(1000 + random() * 200_000),
      currency: random() < 0.1 ? 'USD' : 'NGN',
      ...(fingerlings || kind < 0.4 ? { productId: product.id, productName: product.name } : kind < 0.8 ? { pondId: pond.id, pondName: pond.name } : {}),
      reference: `EXP-${i + 1}`,
      note: '',
      createdAt: fingerlings ? product.createdAt : start + random() * (end - start),
    };
  });
}

// One function per loop, so V8 compiles each long loop on its own.
function sumOf<T>(list: readonly T[], field: (row: T) => number | undefined): number {
  let sum = 0;
  for (let i = 0; i < list.length; i++) sum += field(list[i]) ?? 0;
  return sum;
}
const floor = (r: CostRecords) =>
  sumOf(r.feed, (f) => f.quantityUsed) +
  sumOf(r.purchases, (p) => p.sumCost) +
  sumOf(r.sales, (s) => s.quantitySold) +
  sumOf(r.deaths, (d) => d.quantity) +
  sumOf(r.samplings, (s) => s.totalWeight) +
  sumOf(r.expenses, (e) => e.amount) +
  sumOf(r.products, (p) => p.createdAt) +
  sumOf(r.items, (i) => i.createdAt) +
  sumOf(r.ponds, (p) => p.length);

async function bench(scale: Scale) {
  const branch = generateBranch(scale, 1);
  const now = Math.max(...branch.feed.map((f) => f.createdAt)) + 1;
  const base = { products: branch.products, ponds: branch.ponds, items: branch.items, purchases: branch.purchases, feed: branch.feed, sales: branch.sales, deaths: branch.deaths, samplings: branch.samplings };
  const records: CostRecords = { ...base, expenses: expensesOf(base, 20_000, now) };
  const period = { start: 0, end: now };

  const fromScratch = (span: 'period' | 'cycle') => () => createWholeCostModel().rows(records, period, span, now).length;
  const model = createWholeCostModel();
  model.rows(records, period, 'period', now);
  const productIds = new Set(records.products.map((p) => p.id));
  const extraSale: Sale = { ...records.sales.find((s) => productIds.has(s.productId))!, id: 10_000_000, createdAt: now - 1 };
  const plain: Expense = { ...records.expenses[0], productId: undefined, productName: undefined };
  const extraExpense: Expense = { ...plain, id: 10_000_000, pondId: records.ponds[0].id, pondName: records.ponds[0].name, createdAt: now - 1 };
  const extraFarmExpense: Expense = { ...plain, id: 10_000_001, createdAt: now - 1 };
  // Each write is followed by its undoing, both timed, as the live query hands over a new array each time.
  let current = records;
  const writeAndUndo = (store: 'sales' | 'expenses', written: readonly unknown[]) => {
    const write = (rows: readonly unknown[]) => () => {
      current = { ...current, [store]: rows };
      return model.rows(current, period, 'period', now).length;
    };
    return [write(written), write(records[store])];
  };
  const afterSale = writeAndUndo('sales', [...records.sales, extraSale]);
  const afterExpense = writeAndUndo('expenses', [...records.expenses, extraExpense]);
  const afterFarmExpense = writeAndUndo('expenses', [...records.expenses, extraFarmExpense]);

  const work = { period: fromScratch('period'), cycle: fromScratch('cycle') };
  const writes = [afterSale, afterExpense, afterFarmExpense];
  for (let i = 0; i < 5; i++) sink += work.period() + work.cycle() + floor(records) + writes.flat().reduce((n, write) => n + write(), 0);
  const times: Record<string, number[]> = { floor: [], period: [], cycle: [], sale: [], expense: [], farm: [] };
  for (let i = 0; i < RUNS; i++) {
    times.floor.push(time(() => floor(records)));
    times.period.push(time(work.period));
    times.cycle.push(time(work.cycle));
    for (const write of afterSale) times.sale.push(time(write));
    for (const write of afterExpense) times.expense.push(time(write));
    for (const write of afterFarmExpense) times.farm.push(time(write));
  }
  const f = median(times.floor);
  const count = Object.values(records).reduce((n, list) => n + list.length, 0);
  const load = (await import('node:os')).loadavg()[0].toFixed(2);
  const line = (name: string, list: number[]) => {
    const m = median(list);
    console.log(
      `${name}  ${scale} (${count} records)  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(m / f).toFixed(2)}  ` +
        `goal (<30 ms, ≤3×) ${m < 30 && m / f <= 3 ? 'held' : 'NOT held'}  load ${load}`,
    );
  };
  line('whole-cost-figures (period)', times.period);
  line('whole-cost-figures (cycle)', times.cycle);
  line('whole-cost-after-sale', times.sale);
  line('whole-cost-after-expense (a pond\'s)', times.expense);
  line('whole-cost-after-expense (the farm\'s)', times.farm);

  // The profit and loss of the latest year, and its PDF.
  const year = { start: now - YEAR, end: now };
  const result = profitLossFigures()(records, {}, year);
  const pdfTimes: number[] = [];
  for (let i = 0; i < 3; i++) {
    const started = performance.now();
    const bytes = await writeReportPdf(profitLossDocument(result.rows, 'Bench Farms', year), now);
    sink += bytes.byteLength;
    pdfTimes.push(performance.now() - started);
  }
  const pdf = median(pdfTimes);
  console.log(`profit-loss-pdf (a year, ${result.rows.length} rows, Node)  ${scale}  median ${pdf.toFixed(0)} ms  goal (≤8 s) ${pdf <= 8000 ? 'held' : 'NOT held'}  load ${(await import('node:os')).loadavg()[0].toFixed(2)}`);
}

const scales = (process.argv[2] ? [process.argv[2]] : ['large']) as Scale[];
for (const scale of scales) await bench(scale);
if (sink === -1) console.log('');
