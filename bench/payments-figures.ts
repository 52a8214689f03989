// Money owed's pure part at the large scale plus 25,000 payments: every customer's balance and
// ageing computed from scratch (as the customers register and the dashboard do on opening), and
// again after one more payment (the book of money owed follows the new payments array as the
// screens' does, building again only what the payment touched), against the compute
// floor (a plain loop summing one numeric field over the same sale lines and payments). The
// credit terms and payments are drawn here from their own seeded sequence over the generated
// sales, so the generator's records stay as every other benchmark has them. Prints one line per
// benchmark with the 1-minute load average beside it.

import { loadavg } from 'node:os';
import { generateBranch, seededRandom, type Scale } from './generator';
import { SALE_FIELDS } from '../ui/data/money-owed';
import { OwedBook } from '../ui/data/owed-book';
import type { Payment, Sale } from '../ui/data/records';

const RUNS = 31;
const PAYMENTS: Record<Scale, number> = { typical: 2500, large: 25000 };
const DAY = 86_400_000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

let sink = 0;
function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

/** Sales on credit (three in five) and payments against them, none above what is due. */
function withPayments(sales: readonly Sale[], count: number): { sales: Sale[]; payments: Payment[] } {
  const random = seededRandom(30);
  const credit = new Map<string, { total: number; at: number; currency: string }>();
  const termed = sales.map((line) => {
    if (!line.salesId) return line;
    let terms = credit.get(line.salesId);
    if (!terms && random() < 0.6) credit.set(line.salesId, (terms = { total: 0, at: line.createdAt, currency: line.currency }));
    if (!terms || terms.currency !== line.currency) return line;
    terms.total += (line.salesPrice ?? 0) * (line.quantitySold ?? 0);
    return { ...line, dueDate: line.createdAt + 14 * DAY };
  });
  const open = [...credit];
  const payments: Payment[] = [];
  for (let i = 0; payments.length < count && open.length > 0; i++) {
    const at = i % open.length;
    const [salesId, terms] = open[at]!;
    const amount = Math.round(terms.total * (0.1 + random() * 0.3) * 100) / 100;
    if (amount <= 0 || amount > terms.total) {
      open.splice(at, 1);
      continue;
    }
    terms.total -= amount;
    payments.push({ id: payments.length + 1, kind: 'received', salesId, amount, currency: terms.currency, method: 'Cash', reference: '', note: '', createdAt: terms.at + (1 + Math.floor(random() * 60)) * DAY });
  }
  return { sales: termed, payments };
}

function sumSales(sales: readonly Sale[]): number {
  let sum = 0;
  for (let i = 0; i < sales.length; i++) sum += sales[i]!.salesPrice;
  return sum;
}
function sumPayments(payments: readonly Payment[]): number {
  let sum = 0;
  for (let i = 0; i < payments.length; i++) sum += payments[i]!.amount;
  return sum;
}

function bench(scale: Scale) {
  const data = generateBranch(scale, 1);
  const { sales, payments } = withPayments(data.sales, PAYMENTS[scale]);
  const today = Math.max(...sales.map((s) => s.createdAt)) + DAY;
  const floor = (p: readonly Payment[]) => sumSales(sales) + sumPayments(p);
  const read = (book: OwedBook<Sale>) => book.invoices.length + book.balances.size + book.ageing.length;
  const figures = (p: readonly Payment[]) => {
    const book = new OwedBook(SALE_FIELDS);
    book.update(sales, p, today);
    return read(book);
  };
  const extra: Payment = { ...payments[0]!, id: payments.length + 1, amount: 0.01, createdAt: today - 1 };
  const written = [...payments, extra];
  let current: readonly Payment[] = payments;
  const kept = new OwedBook(SALE_FIELDS);
  // Alternates between the written payments and the first ones (a payment, then its undoing).
  const afterPayment = () => {
    kept.update(sales, (current = current === payments ? written : payments), today);
    return read(kept);
  };

  for (let i = 0; i < 5; i++) sink += figures(payments) + afterPayment() + floor(payments);
  const warm = Array.from({ length: 5 }, () => [time(() => figures(payments)), time(() => floor(payments))]);
  const repeats = Math.max(1, Math.round(median(warm.map(([a]) => a!)) / median(warm.map(([, b]) => b!))));
  const floorTimes: number[] = [];
  const fullTimes: number[] = [];
  const paymentTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    floorTimes.push(
      time(() => {
        let total = 0;
        for (let r = 0; r < repeats; r++) total += floor(payments);
        return total;
      }) / repeats,
    );
    fullTimes.push(time(() => figures(payments)));
    paymentTimes.push(time(afterPayment));
  }
  const f = median(floorTimes);
  const line = (name: string, times: number[]) => {
    const m = median(times);
    console.log(
      `${name}  ${scale} (${sales.length} sale lines, ${payments.length} payments)  median ${m.toFixed(2)} ms  floor ${f.toFixed(3)} ms  ratio ${(m / f).toFixed(2)}  ` +
        `goal (<30 ms, ≤3×) ${m < 30 && m / f <= 3 ? 'held' : 'NOT held'}  load ${loadavg()[0]!.toFixed(2)}`,
    );
  };
  line('balances-ageing', fullTimes);
  line('balances-after-payment', paymentTimes);
}

const scales = (process.argv[2] ? [process.argv[2]] : ['typical', 'large']) as Scale[];
for (const scale of scales) bench(scale);
if (sink === -1) console.log('');
