// A customer's or vendor's statement for a period as a report document, so it is drawn by the
// reports' PDF writer with their heading block and type: the opening balance, each invoice and
// payment in date order with the balance after it, and the closing balance, per currency.

import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { statements, type OwedInvoice } from '@/data/money-owed';
import type { ReportDocument } from './report-kit';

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
  const period = `Period: ${mediumDate(from)} – ${mediumDate(lastDay(to))}`;
  const summary = [
    `${side === 'received' ? 'Customer' : 'Vendor'}: ${partyName}`,
    period,
    ...(parts.length === 0 ? ['Nothing was invoiced or paid.'] : []),
    ...parts.map((p) => `${p.currency}: opening balance ${moneyText(p.currency, p.opening)}, closing balance ${moneyText(p.currency, p.closing)}`),
  ];
  const rows: (string | number | undefined)[][] = [];
  for (const part of parts) {
    rows.push([mediumDate(from), part.currency, 'Opening balance', '', '', moneyText(part.currency, part.opening)]);
    for (const row of part.rows) {
      rows.push([
        mediumDate(row.date),
        part.currency,
        row.text,
        row.kind === 'invoice' ? moneyText(part.currency, row.change) : '',
        row.kind === 'payment' ? moneyText(part.currency, -row.change) : '',
        moneyText(part.currency, row.balance),
      ]);
    }
    rows.push([mediumDate(lastDay(to)), part.currency, 'Closing balance', '', '', moneyText(part.currency, part.closing)]);
  }
  return {
    company: request.company,
    title: `Statement ${partyName}`,
    summary,
    headers: ['Date', 'Currency', 'Description', 'Invoiced', 'Paid', 'Balance'],
    rows,
  };
}
