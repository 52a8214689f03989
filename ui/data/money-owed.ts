// Money owed: each invoice's state from its lines and its payments, the balances of customers and
// vendors per currency, the ageing of what is still due, and the rows of a statement. Pure:
// records and a "today" in, figures out. One pass over the lines and one over the payments, so
// every customer's balance and ageing cost a few map look-ups per record.
//
// An invoice is on credit when its lines carry a due date. One without it was paid in full at its
// date, which is how every invoice written before payments existed reads. Amounts are compared in
// thousandths, the places money texts show, so sums of decimals never leave a balance of 1e-13.

import { branchOfId } from './all-branches';
import type { CurrencyTotal } from './money';
import type { Payment, Purchase, Sale, Setting } from './records';
import { saleRevenue } from './sale-amounts';
import { defineMessages, wording, type Message, type Wording } from './wording';

const m = defineMessages({
  paid: { id: 'data.owed.paid', defaultMessage: 'Paid', description: 'An invoice paid in full' },
  partPaid: { id: 'data.owed.partPaid', defaultMessage: 'Part paid' },
  due: { id: 'data.owed.due', defaultMessage: 'Due', description: 'An invoice not yet paid whose due date has not passed' },
  overdue: { id: 'data.owed.overdue', defaultMessage: 'Overdue' },
  current: { id: 'data.owed.current', defaultMessage: 'Current', description: 'Ageing column: not yet due' },
  days1to30: { id: 'data.owed.days1to30', defaultMessage: '1–30 days' },
  days31to60: { id: 'data.owed.days31to60', defaultMessage: '31–60 days' },
  days61to90: { id: 'data.owed.days61to90', defaultMessage: '61–90 days' },
  over90: { id: 'data.owed.over90', defaultMessage: 'Over 90 days' },
  invoiceGone: { id: 'data.owed.invoiceGone', defaultMessage: 'That invoice no longer exists.' },
  amountAboveZero: { id: 'data.owed.amountAboveZero', defaultMessage: 'Enter an amount above 0.' },
  otherCurrency: { id: 'data.owed.otherCurrency', defaultMessage: '{number} is in {currencies}: a payment in {currency} cannot be recorded against it.' },
  paidInFull: { id: 'data.owed.paidInFull', defaultMessage: '{number} is paid in full: nothing is due on it.' },
  keepsDueDate: { id: 'data.owed.keepsDueDate', defaultMessage: 'Payments are recorded against {number}: it keeps a due date until they are deleted.' },
  keepsCurrency: { id: 'data.owed.keepsCurrency', defaultMessage: 'Payments in {currency} are recorded against {number}: its lines must stay in {currency}.' },
  keepsTotal: { id: 'data.owed.keepsTotal', defaultMessage: '{paid} was already paid on {number}: its total cannot fall below that.' },
  deleteWithPayments: {
    id: 'data.owed.deleteWithPayments',
    defaultMessage:
      '{count, plural, one {A payment is} other {# payments are}} recorded against {number}. Delete {count, plural, one {it} other {them}} first; the invoice was kept.',
  },
  tooLarge: { id: 'data.owed.tooLarge', defaultMessage: 'Only {due} is still due on {number}: a payment cannot be larger.' },
});

export const DAY_MS = 86_400_000;
export const DEFAULT_DUE_DAYS = 14;

/** The days to a due date the owner chose in Settings, or the default. */
export function dueDays(setting: Pick<Setting, 'dueDays'> | null | undefined): number {
  const days = setting?.dueDays;
  return typeof days === 'number' && Number.isInteger(days) && days >= 0 ? days : DEFAULT_DUE_DAYS;
}

export type InvoiceState = 'paid' | 'part-paid' | 'due' | 'overdue';

/** Each state's name, a message the screen formats. */
export const INVOICE_STATE_TEXT: Readonly<Record<InvoiceState, Message>> = {
  paid: m.paid,
  'part-paid': m.partPaid,
  due: m.due,
  overdue: m.overdue,
};

/** The ageing columns, by days overdue: not yet due, 1–30, 31–60, 61–90, over 90. */
export const AGEING_BUCKETS: readonly Message[] = [m.current, m.days1to30, m.days31to60, m.days61to90, m.over90];

/** One invoice line as money owed reads it: sale lines and purchase lines both map to this. */
export interface OwedLine {
  id: number;
  /** The Sales ID or invoice number; empty on lines that have none. */
  number: string;
  partyId: number | undefined;
  partyName: string;
  currency: string;
  amount: number;
  createdAt: number;
  dueDate?: number;
}

export interface OwedAmount {
  currency: string;
  total: number;
  paid: number;
  due: number;
}

export interface OwedInvoice {
  /** Unique per branch: the branch position and the number. */
  key: string;
  number: string;
  partyId: number | undefined;
  partyName: string;
  /** The earliest line's date. */
  date: number;
  /** Absent on an invoice paid in full at its date. */
  dueDate: number | undefined;
  /** One entry per currency of its lines, in the order they first appear. */
  amounts: OwedAmount[];
  state: InvoiceState;
  /** Whole days past the due date, 0 when not yet due or paid. */
  daysOverdue: number;
  /** Its recorded payments, oldest first. */
  payments: Payment[];
}

const thousandths = (amount: number) => Math.round(amount * 1000);
const fromThousandths = (units: number) => units / 1000;
const finite = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** A line of either kind as an OwedLine. */
function owedLine<L extends OwedLineBase>(fields: OwedFields<L>, line: L): OwedLine {
  const { id, currency, createdAt, dueDate } = line;
  return { id, number: fields.number(line), partyId: fields.partyId(line), partyName: fields.partyName(line), currency, amount: fields.amount(line), createdAt, dueDate };
}

export const saleOwedLine = (line: Sale): OwedLine => owedLine(SALE_FIELDS, line);
export const purchaseOwedLine = (line: Purchase): OwedLine => owedLine(PURCHASE_FIELDS, line);

/** The number a payment is against, on its side. */
export const paymentNumber = (payment: Pick<Payment, 'kind' | 'salesId' | 'invoiceNumber'>): string =>
  (payment.kind === 'paid' ? payment.invoiceNumber : payment.salesId) ?? '';

/** An invoice's key: branch and number, so two branches' "S-1" stay two sales under "All branches". */
export const owedKey = (id: number, number: string, branchCount: number): string => `${branchOfId(id, branchCount)}\u0000${number}`;

/** The local calendar day of `moment` as a whole number of days, for counting days between two moments. */
export function localDay(moment: number): number {
  const date = new Date(moment);
  return Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / DAY_MS;
}

/** Local calendar days from `from` to `to`; a clock change on the way counts no part day. */
export function daysBetween(from: number, to: number): number {
  return localDay(to) - localDay(from);
}

/** The start of the day `days` after the day of `moment`, in local time. */
export function dayAfter(moment: number, days: number): number {
  const date = new Date(moment);
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days).getTime();
}

/** The fields money owed reads from one kind of invoice line (sale lines, purchase lines, OwedLines). */
export interface OwedFields<L extends OwedLineBase> {
  /** The side whose payments count; null takes every payment given. */
  side: Payment['kind'] | null;
  number(line: L): string;
  partyId(line: L): number | undefined;
  partyName(line: L): string;
  amount(line: L): number;
}

export type OwedLineBase = Pick<OwedLine, 'id' | 'currency' | 'createdAt' | 'dueDate'>;

export const OWED_LINE_FIELDS: OwedFields<OwedLine> = {
  side: null,
  number: (line) => line.number,
  partyId: (line) => line.partyId,
  partyName: (line) => line.partyName,
  amount: (line) => line.amount,
};

export const SALE_FIELDS: OwedFields<Sale> = {
  side: 'received',
  number: (line) => line.salesId ?? '',
  partyId: (line) => line.customerId,
  partyName: (line) => line.customerName ?? '',
  amount: saleRevenue,
};

export const PURCHASE_FIELDS: OwedFields<Purchase> = {
  side: 'paid',
  number: (line) => line.invoiceNumber ?? '',
  partyId: (line) => line.vendorId,
  partyName: (line) => line.vendorName ?? '',
  amount: (line) => finite(line.sumCost),
};

const byPaymentDate = (a: Payment, b: Payment) => a.createdAt - b.createdAt || a.id - b.id;

/**
 * One invoice from its lines (in id order, at least one) and the payments against its number.
 * `today` is the local day of localDay().
 */
export function buildInvoice<L extends OwedLineBase>(fields: OwedFields<L>, key: string, lines: readonly L[], payments: readonly Payment[], today: number): OwedInvoice {
  const first = lines[0]!;
  let date = first.createdAt;
  let dueDate: number | undefined;
  // Amounts in thousandths while they add up; one entry per currency, in the order they appear.
  const amounts: OwedAmount[] = [];
  for (const line of lines) {
    if (line.createdAt < date) date = line.createdAt;
    if (typeof line.dueDate === 'number' && (dueDate === undefined || line.dueDate > dueDate)) dueDate = line.dueDate;
    const units = thousandths(fields.amount(line));
    const entry = amounts.find((a) => a.currency === line.currency);
    if (entry) entry.total += units;
    else amounts.push({ currency: line.currency, total: units, paid: 0, due: 0 });
  }
  const sorted = payments.length > 1 ? [...payments].sort(byPaymentDate) : [...payments];
  for (const payment of sorted) {
    const entry = amounts.find((a) => a.currency === payment.currency);
    if (entry) entry.paid += thousandths(finite(payment.amount));
  }
  const credit = dueDate !== undefined;
  let due = false;
  let paidAny = false;
  for (const entry of amounts) {
    const paidUnits = credit ? Math.min(entry.paid, entry.total) : entry.total;
    const dueUnits = entry.total - paidUnits;
    if (dueUnits > 0) due = true;
    if (credit && entry.paid > 0) paidAny = true;
    entry.total = fromThousandths(entry.total);
    entry.paid = fromThousandths(paidUnits);
    entry.due = fromThousandths(dueUnits);
  }
  const invoice: OwedInvoice = {
    key,
    number: fields.number(first),
    partyId: fields.partyId(first),
    partyName: fields.partyName(first),
    date,
    dueDate,
    amounts,
    state: 'paid',
    daysOverdue: 0,
    payments: sorted,
  };
  if (due) {
    const late = today - localDay(dueDate!);
    invoice.daysOverdue = Math.max(0, late);
    invoice.state = late > 0 ? 'overdue' : paidAny ? 'part-paid' : 'due';
  }
  return invoice;
}

/** The key of a line's invoice; a line without a number is an invoice of its own. */
export const lineInvoiceKey = (id: number, number: string, branchCount: number): string => (number ? owedKey(id, number, branchCount) : `\u0001${id}`);

/**
 * The invoices of some lines with their payments (those of the same side), newest first. Lines
 * without a number each stand alone and, having no number to pay against, read as paid.
 */
export function owedInvoices(lines: readonly OwedLine[], payments: readonly Payment[], today: number, branchCount = 1): OwedInvoice[] {
  const groups = new Map<string, { lines: OwedLine[]; payments: Payment[] }>();
  for (const line of lines) {
    const key = lineInvoiceKey(line.id, line.number, branchCount);
    const group = groups.get(key);
    if (group) group.lines.push(line);
    else groups.set(key, { lines: [line], payments: [] });
  }
  for (const payment of payments) {
    const number = paymentNumber(payment);
    if (number) groups.get(owedKey(payment.id, number, branchCount))?.payments.push(payment);
  }
  const day = localDay(today);
  return [...groups].map(([key, group]) => buildInvoice(OWED_LINE_FIELDS, key, group.lines, group.payments, day)).sort(newestFirst);
}

/** Invoices newest first; a stable sort keeps the order of lines for invoices of one moment. */
export const newestFirst = (a: OwedInvoice, b: OwedInvoice) => b.date - a.date;

/** The invoices still owing something, oldest due date first. */
export function openInvoices(invoices: readonly OwedInvoice[]): OwedInvoice[] {
  return invoices.filter((invoice) => invoice.state !== 'paid').sort((a, b) => (a.dueDate ?? 0) - (b.dueDate ?? 0));
}

/** What is still due per currency, by customer or vendor id; parties owing nothing are left out. */
export function partyBalances(invoices: readonly OwedInvoice[]): Map<number, CurrencyTotal[]> {
  const balances = new Map<number, CurrencyTotal[]>();
  for (const invoice of invoices) {
    if (invoice.state === 'paid' || invoice.partyId === undefined) continue;
    let totals = balances.get(invoice.partyId);
    if (!totals) balances.set(invoice.partyId, (totals = []));
    for (const { currency, due } of invoice.amounts) {
      if (due <= 0) continue;
      const entry = totals.find((t) => t.currency === currency);
      if (entry) entry.sum = fromThousandths(thousandths(entry.sum) + thousandths(due));
      else totals.push({ currency, sum: due });
    }
  }
  return balances;
}

/** Everything still due per currency, over all parties. */
export function owedTotals(invoices: readonly OwedInvoice[]): CurrencyTotal[] {
  const totals = new Map<string, number>();
  for (const invoice of invoices) for (const { currency, due } of invoice.amounts) if (due > 0) totals.set(currency, (totals.get(currency) ?? 0) + thousandths(due));
  return [...totals].map(([currency, units]) => ({ currency, sum: fromThousandths(units) }));
}

/** The ageing column of an amount `daysOverdue` days past its due date. */
export function ageingBucket(daysOverdue: number): number {
  if (daysOverdue <= 0) return 0;
  if (daysOverdue <= 30) return 1;
  if (daysOverdue <= 60) return 2;
  if (daysOverdue <= 90) return 3;
  return 4;
}

export interface AgeingRow {
  partyId: number | undefined;
  partyName: string;
  currency: string;
  /** What is due in each of the AGEING_BUCKETS. */
  buckets: number[];
  total: number;
  /** Days past due of its oldest open invoice. */
  oldestDays: number;
}

const collator = new Intl.Collator();

/** Ageing rows by name, then currency (two parties of one name by id, so the order never depends on the input's). */
export const ageingOrder = (a: AgeingRow, b: AgeingRow): number =>
  collator.compare(a.partyName, b.partyName) || collator.compare(a.currency, b.currency) || (a.partyId ?? -1) - (b.partyId ?? -1);

/** One row per customer (or vendor) and currency of what is still due, by name then currency. */
export function ageingRows(invoices: readonly OwedInvoice[]): AgeingRow[] {
  const rows = new Map<string, { row: AgeingRow; units: number[] }>();
  for (const invoice of invoices) {
    if (invoice.state === 'paid') continue;
    for (const { currency, due } of invoice.amounts) {
      if (due <= 0) continue;
      const key = `${invoice.partyId ?? ''}\u0000${currency}`;
      let entry = rows.get(key);
      if (!entry) {
        entry = { row: { partyId: invoice.partyId, partyName: invoice.partyName, currency, buckets: [], total: 0, oldestDays: 0 }, units: [0, 0, 0, 0, 0] };
        rows.set(key, entry);
      }
      entry.units[ageingBucket(invoice.daysOverdue)]! += thousandths(due);
      entry.row.oldestDays = Math.max(entry.row.oldestDays, invoice.daysOverdue);
    }
  }
  return [...rows.values()]
    .map(({ row, units }) => ({ ...row, buckets: units.map(fromThousandths), total: fromThousandths(units.reduce((a, b) => a + b, 0)) }))
    .sort(ageingOrder);
}

/**
 * Why a payment of `amount` in `currency` cannot be recorded against `invoice`, or null when it
 * can: it must be above 0, in a currency of the invoice and no more than is still due in it.
 */
export function paymentProblem(invoice: OwedInvoice | undefined, amount: number, currency: string, money: (currency: string, amount: number) => string): Wording | null {
  if (!invoice) return wording(m.invoiceGone);
  if (!(amount > 0)) return wording(m.amountAboveZero);
  const { number } = invoice;
  const owed = invoice.amounts.find((a) => a.currency === currency);
  if (!owed) return wording(m.otherCurrency, { number, currencies: invoice.amounts.map((a) => a.currency).join(', '), currency });
  if (owed.due <= 0) return wording(m.paidInFull, { number });
  if (thousandths(amount) > thousandths(owed.due)) return wording(m.tooLarge, { due: money(currency, owed.due), number });
  return null;
}

export interface StatementRow {
  date: number;
  kind: 'invoice' | 'payment';
  /** The invoice's number, or the payment's method and reference. */
  text: string;
  number: string;
  currency: string;
  /** Added to the balance: an invoice's amount, a payment's amount below zero. */
  change: number;
  balance: number;
}

export interface Statement {
  currency: string;
  opening: number;
  rows: StatementRow[];
  closing: number;
}

/**
 * A customer's (or vendor's) statement for [from, to): per currency, the balance before `from`,
 * each invoice and payment in date order with the balance after it, and the closing balance. An
 * invoice paid in full at its date shows that payment on the same day.
 */
export function statements(invoices: readonly OwedInvoice[], partyId: number, from: number, to: number): Statement[] {
  type Move = Omit<StatementRow, 'balance'> & { units: number; order: number };
  const moves: Move[] = [];
  for (const invoice of invoices) {
    if (invoice.partyId !== partyId) continue;
    for (const { currency, total } of invoice.amounts) {
      moves.push({ date: invoice.date, kind: 'invoice', text: `Invoice ${invoice.number || '—'}`, number: invoice.number, currency, change: total, units: thousandths(total), order: 0 });
      if (invoice.dueDate === undefined) {
        moves.push({ date: invoice.date, kind: 'payment', text: 'Paid with the invoice', number: invoice.number, currency, change: -total, units: -thousandths(total), order: 1 });
      }
    }
    if (invoice.dueDate === undefined) continue;
    for (const payment of invoice.payments) {
      if (!invoice.amounts.some((a) => a.currency === payment.currency)) continue;
      const text = ['Payment', payment.method, payment.reference].filter((part) => part && part.trim()).join(' · ');
      moves.push({ date: payment.createdAt, kind: 'payment', text, number: invoice.number, currency: payment.currency, change: -finite(payment.amount), units: -thousandths(finite(payment.amount)), order: 1 });
    }
  }
  moves.sort((a, b) => a.date - b.date || a.order - b.order);
  const byCurrency = new Map<string, { opening: number; running: number; rows: StatementRow[] }>();
  for (const move of moves) {
    if (move.date >= to) continue;
    let entry = byCurrency.get(move.currency);
    if (!entry) byCurrency.set(move.currency, (entry = { opening: 0, running: 0, rows: [] }));
    entry.running += move.units;
    if (move.date < from) entry.opening = entry.running;
    else entry.rows.push({ date: move.date, kind: move.kind, text: move.text, number: move.number, currency: move.currency, change: move.change, balance: fromThousandths(entry.running) });
  }
  return [...byCurrency]
    .filter(([, entry]) => entry.rows.length > 0 || entry.opening !== 0)
    .map(([currency, entry]) => ({ currency, opening: fromThousandths(entry.opening), rows: entry.rows, closing: fromThousandths(entry.running) }));
}

/**
 * Why an edited invoice cannot keep the payments recorded against it, or null when it can: its
 * lines must still hold each payment's currency and come to at least what was paid in it, and it
 * must stay on credit.
 */
export function keptPaymentsProblem(invoice: OwedInvoice, money: (currency: string, amount: number) => string): Wording | null {
  if (invoice.payments.length === 0) return null;
  const { number } = invoice;
  if (invoice.dueDate === undefined) return wording(m.keepsDueDate, { number });
  const paid = new Map<string, number>();
  for (const payment of invoice.payments) paid.set(payment.currency, (paid.get(payment.currency) ?? 0) + thousandths(finite(payment.amount)));
  for (const [currency, units] of paid) {
    const owed = invoice.amounts.find((a) => a.currency === currency);
    if (!owed) return wording(m.keepsCurrency, { currency, number });
    if (thousandths(owed.total) < units) return wording(m.keepsTotal, { paid: money(currency, fromThousandths(units)), number });
  }
  return null;
}

/** Why an invoice cannot be deleted: its payments would be left pointing at nothing. */
export function deleteInvoiceProblem(number: string, paymentCount: number): Wording | null {
  if (paymentCount === 0) return null;
  return wording(m.deleteWithPayments, { count: paymentCount, number });
}

export interface OverdueBalance {
  partyName: string;
  currency: string;
  amount: number;
  /** Days past due of the party's oldest overdue invoice in that currency. */
  days: number;
}

/** Per currency, the party whose overdue amount is largest (amounts of two currencies are never compared). */
export function largestOverdue(invoices: readonly OwedInvoice[]): OverdueBalance[] {
  const best = new Map<string, OverdueBalance>();
  for (const row of ageingRows(invoices.filter((invoice) => invoice.state === 'overdue'))) {
    const amount = fromThousandths(row.buckets.slice(1).reduce((sum, value) => sum + thousandths(value), 0));
    const kept = best.get(row.currency);
    if (amount > 0 && (!kept || amount > kept.amount)) best.set(row.currency, { partyName: row.partyName, currency: row.currency, amount, days: row.oldestDays });
  }
  return [...best.values()];
}
