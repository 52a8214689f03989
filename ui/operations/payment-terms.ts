// Terms of an invoice as its dialog takes them, and the payment form. "Paid now" starts as the
// whole total and follows it while untouched, so the quick path of a cash sale stays one click;
// paying less puts the invoice on credit with a due date, and the part paid now is written as a
// payment with the invoice.

import { dayAfter, type OwedInvoice } from '@/data/money-owed';
import type { NewPayment, Payment } from '@/data/records';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { readNumber } from './entries';

const m = defineMessages({
  paidNow: { id: 'ops.terms.paidNowProblem', defaultMessage: 'Enter what is paid now: 0 or more.' },
  overTotal: { id: 'ops.terms.overTotal', defaultMessage: 'Paid now cannot be more than the total.' },
  dueBefore: { id: 'ops.terms.dueBefore', defaultMessage: 'The due date cannot be before the invoice date.' },
});

/** What the dialog holds: `paidNow` null while it follows the total. */
export interface TermsForm {
  paidNow: string | null;
  /** Start of the due day; used only when less than the total is paid. */
  dueDate: number;
}

export function blankTerms(date: number, days: number): TermsForm {
  return { paidNow: null, dueDate: dayAfter(date, days) };
}

/** The amount paid now: the total while untouched, NaN for an entry that is no number. */
export function paidNowAmount(terms: TermsForm, total: number): number {
  return terms.paidNow === null ? total : readNumber(terms.paidNow);
}

/** Why the terms cannot be saved, or null. */
export function termsProblem(terms: TermsForm, total: number, date: number): string | null {
  const paid = paidNowAmount(terms, total);
  if (!Number.isFinite(paid) || paid < 0) return formatMessage(m.paidNow);
  if (paid > total) return formatMessage(m.overTotal);
  if (paid < total && terms.dueDate < dayAfter(date, 0)) return formatMessage(m.dueBefore);
  return null;
}

/** The invoice is on credit: less than its total is paid now. */
export function onCredit(terms: TermsForm, total: number): boolean {
  const paid = paidNowAmount(terms, total);
  return Number.isFinite(paid) && paid < total;
}

/**
 * What a new invoice writes besides its lines: a due date on the lines and the part paid now as a
 * payment when it is on credit; nothing when it is paid in full, exactly as before terms existed.
 */
export function invoiceTerms(
  terms: TermsForm,
  total: number,
  invoice: { kind: 'received' | 'paid'; number: string; currency: string; date: number },
): { dueDate: number | undefined; paidNow: NewPayment | null } {
  if (!onCredit(terms, total)) return { dueDate: undefined, paidNow: null };
  const paid = paidNowAmount(terms, total);
  const paidNow: NewPayment | null =
    paid > 0
      ? {
          kind: invoice.kind,
          ...(invoice.kind === 'received' ? { salesId: invoice.number } : { invoiceNumber: invoice.number }),
          amount: paid,
          currency: invoice.currency,
          method: 'Cash',
          reference: '',
          note: 'Paid with the invoice',
          createdAt: invoice.date,
        }
      : null;
  return { dueDate: terms.dueDate, paidNow };
}

export interface PaymentForm {
  amount: string;
  currency: string;
  method: string;
  reference: string;
  note: string;
  date: number;
}

/** A payment form for an open invoice: what is still due in its first currency that owes anything, paid today in cash. */
export function blankPaymentForm(invoice: OwedInvoice | null, now: number): PaymentForm {
  const owed = invoice?.amounts.find((a) => a.due > 0) ?? invoice?.amounts[0];
  return { amount: owed ? String(owed.due) : '', currency: owed?.currency ?? '', method: 'Cash', reference: '', note: '', date: now };
}

/** The payment a form records against an invoice of `kind`. */
export function paymentOf(form: PaymentForm, kind: Payment['kind'], number: string): NewPayment {
  return {
    kind,
    ...(kind === 'received' ? { salesId: number } : { invoiceNumber: number }),
    amount: readNumber(form.amount),
    currency: form.currency,
    method: form.method,
    reference: form.reference.trim(),
    note: form.note.trim(),
    createdAt: form.date,
  };
}
