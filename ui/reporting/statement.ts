// A customer's or vendor's statement for a period as a report document, so it is drawn by the
// reports' PDF writer with their heading block and type: the opening balance, each invoice and
// payment in date order with the balance after it, and the closing balance, per currency.

import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { statements, type OwedInvoice, type StatementRow } from '@/data/money-owed';
import type { ReportDocument } from './report-kit';
import { defineMessages } from '@/i18n/messages';
import { word, WORDS } from './report-words';

const STATEMENT = defineMessages({
  title: { id: 'report.statement.title', defaultMessage: 'Statement {name}' },
  customer: { id: 'report.statement.customer', defaultMessage: 'Customer: {name}' },
  vendor: { id: 'report.statement.vendor', defaultMessage: 'Vendor: {name}' },
  nothing: { id: 'report.statement.nothing', defaultMessage: 'Nothing was invoiced or paid.' },
  balances: { id: 'report.statement.balances', defaultMessage: '{currency}: opening balance {opening}, closing balance {closing}' },
  opening: { id: 'report.statement.opening', defaultMessage: 'Opening balance' },
  closing: { id: 'report.statement.closing', defaultMessage: 'Closing balance' },
  invoice: { id: 'report.statement.invoice', defaultMessage: 'Invoice {number}' },
  paidWithInvoice: { id: 'report.statement.paidWithInvoice', defaultMessage: 'Paid with the invoice' },
  payment: { id: 'report.statement.payment', defaultMessage: 'Payment' },
});

const PAYMENT = 'Payment';

/** A move's description in the language in force; the method and reference typed with a payment stay as typed. */
function rowText(row: StatementRow): string {
  if (row.kind === 'invoice') return word(STATEMENT.invoice, { number: row.number || '—' });
  if (row.text === 'Paid with the invoice') return word(STATEMENT.paidWithInvoice);
  return row.text.startsWith(PAYMENT) ? word(STATEMENT.payment) + row.text.slice(PAYMENT.length) : row.text;
}

export interface StatementRequest {
  company: string;
  side: 'received' | 'paid';
  partyId: number;
  partyName: string;
  /** The period [from, to): starts of days. */
  from: number;
  to: number;
}

/** The last day of a period that ends before `to`. */
const lastDay = (to: number) => to - 1;

export function statementDocument(invoices: readonly OwedInvoice[], request: StatementRequest): ReportDocument {
  const { side, partyId, partyName, from, to } = request;
  const parts = statements(invoices, partyId, from, to);
  const period = word(WORDS.periodRange, { start: mediumDate(from), end: mediumDate(lastDay(to)) });
  const summary = [
    word(side === 'received' ? STATEMENT.customer : STATEMENT.vendor, { name: partyName }),
    period,
    ...(parts.length === 0 ? [word(STATEMENT.nothing)] : []),
    ...parts.map((p) =>
      word(STATEMENT.balances, { currency: p.currency, opening: moneyText(p.currency, p.opening), closing: moneyText(p.currency, p.closing) }),
    ),
  ];
  const rows: (string | number | undefined)[][] = [];
  for (const part of parts) {
    rows.push([mediumDate(from), part.currency, word(STATEMENT.opening), '', '', moneyText(part.currency, part.opening)]);
    for (const row of part.rows) {
      rows.push([
        mediumDate(row.date),
        part.currency,
        rowText(row),
        row.kind === 'invoice' ? moneyText(part.currency, row.change) : '',
        row.kind === 'payment' ? moneyText(part.currency, -row.change) : '',
        moneyText(part.currency, row.balance),
      ]);
    }
    rows.push([mediumDate(lastDay(to)), part.currency, word(STATEMENT.closing), '', '', moneyText(part.currency, part.closing)]);
  }
  return {
    company: request.company,
    title: word(STATEMENT.title, { name: partyName }),
    fileTitle: `Statement ${partyName}`,
    summary,
    headers: ['Date', 'Currency', 'Description', 'Invoiced', 'Paid', 'Balance'],
    rows,
  };
}
