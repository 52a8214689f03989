// Vendor invoices: the stored purchase lines grouped back into invoices for the list, and the
// invoice form (its totals, when it may be saved, and the lines it writes).

import { currencyTotals, type CurrencyTotal } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Item, NewPurchase, Purchase, Vendor } from '@/data/records';
import { DEFAULT_CURRENCY } from '@/data/units';
import { DEFAULT_DUE_DAYS } from '@/data/money-owed';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { newLineKey, readAmount, readNumber } from './entries';
import { blankTerms, type TermsForm } from './payment-terms';

const m = defineMessages({
  noMatch: { id: 'ops.purchase.noMatch', defaultMessage: 'No invoices match your search.' },
  none: { id: 'ops.purchase.none', defaultMessage: 'No purchases recorded yet.' },
  lineCount: { id: 'ops.purchase.lineCount', defaultMessage: '· {count, plural, one {# item} other {# items}}' },
  deleteQuestion: {
    id: 'ops.purchase.deleteQuestion',
    defaultMessage: 'Delete entire invoice {number} ({count, plural, one {# line} other {# lines}})? Related feed allocations may become orphaned.',
  },
  saved: { id: 'ops.purchase.saved', defaultMessage: 'Invoice {number} saved ({count, plural, one {# item} other {# items}})' },
  updated: { id: 'ops.purchase.updated', defaultMessage: 'Invoice {number} updated ({count, plural, one {# item} other {# items}})' },
  itemGone: { id: 'ops.purchase.itemGone', defaultMessage: 'The item of line {line} no longer exists. Choose another item; nothing was saved.' },
});

/** The invoice a line belongs to: its number, or a group of its own when it has none. */
export function invoiceKey(line: Pick<Purchase, 'id' | 'invoiceNumber'>): string {
  return line.invoiceNumber ? line.invoiceNumber : `(no-invoice)-${line.id}`;
}

export interface InvoiceGroup {
  key: string;
  /** Empty when the lines have no number. */
  invoiceNumber: string;
  /** Newest first, as listed. */
  lines: Purchase[];
  /** `createdAt` of the first (newest) line. */
  createdAt: number;
  /** Sum of `sumCost` per currency, in the order the currencies first appear. */
  totals: CurrencyTotal[];
}

export interface InvoiceQuery {
  search: string;
  /** Whether a line's `createdAt` lies in the chosen period. */
  inPeriod: (createdAt: number) => boolean;
}

/**
 * Invoices from lines already ordered newest first, in one pass. A group is met first at its
 * newest line, so the groups come out ordered by their first line, newest first, and groups with
 * equal times keep the order of the list.
 */
export function invoiceGroups(newestLines: readonly Purchase[], { search, inPeriod }: InvoiceQuery): InvoiceGroup[] {
  const needle = search.trim().toLowerCase();
  const groups: InvoiceGroup[] = [];
  const byKey = new Map<string, InvoiceGroup>();
  for (const line of newestLines) {
    if (!inPeriod(line.createdAt)) continue;
    if (needle && !(line.invoiceNumber ?? '').toLowerCase().includes(needle)) continue;
    const key = invoiceKey(line);
    let group = byKey.get(key);
    if (!group) {
      group = { key, invoiceNumber: line.invoiceNumber ?? '', lines: [], createdAt: line.createdAt, totals: [] };
      byKey.set(key, group);
      groups.push(group);
    }
    group.lines.push(line);
  }
  for (const group of groups) group.totals = currencyTotals(group.lines, (line) => line.sumCost ?? 0);
  return groups;
}

/** The sentence of an empty list: any text in the search box, even blanks, counts as a search. */
export function emptyInvoicesText(search: string): string {
  return formatMessage(search.length > 0 ? m.noMatch : m.none);
}

/** "· 2 items" after the date in an invoice header. */
export function invoiceLineCount(group: Pick<InvoiceGroup, 'lines'>): string {
  return formatMessage(m.lineCount, { count: group.lines.length });
}

export function deleteInvoiceQuestion(group: Pick<InvoiceGroup, 'invoiceNumber' | 'lines'>): string {
  return formatMessage(m.deleteQuestion, { number: group.invoiceNumber, count: group.lines.length });
}

export interface InvoiceFormLine {
  key: string;
  itemId: number | null;
  currency: string;
  cost: string;
  quantity: string;
}

export interface InvoiceForm {
  /** Key of the invoice being edited; null for a new one. */
  editingKey: string | null;
  invoiceNumber: string;
  vendorId: number | null;
  /** Start of the picked day, or the moment the form was opened. */
  date: number;
  lines: InvoiceFormLine[];
  /** "Paid now" and the due date of a new invoice in one currency; null on an edit, which keeps its terms. */
  terms: TermsForm | null;
  /** The due date of an invoice on credit being edited. */
  dueDate?: number;
}

export function blankInvoiceLine(taken: readonly InvoiceFormLine[] = []): InvoiceFormLine {
  return { key: newLineKey(taken.map((l) => l.key)), itemId: null, currency: DEFAULT_CURRENCY, cost: '', quantity: '' };
}

export function blankInvoiceForm(now: number, dueDays: number = DEFAULT_DUE_DAYS): InvoiceForm {
  return { editingKey: null, invoiceNumber: '', vendorId: null, date: now, lines: [blankInvoiceLine()], terms: blankTerms(now, dueDays) };
}

/** The form filled from a listed invoice, one form line per stored line in the order shown. */
export function invoiceFormFrom(group: InvoiceGroup): InvoiceForm {
  const first = group.lines[0];
  const lines: InvoiceFormLine[] = [];
  for (const line of group.lines) {
    lines.push({
      key: newLineKey(lines.map((l) => l.key)),
      itemId: line.itemId ?? null,
      currency: line.currency ?? DEFAULT_CURRENCY,
      cost: line.cost === undefined ? '' : plainFigure(line.cost),
      quantity: line.quantity === undefined ? '' : plainFigure(line.quantity),
    });
  }
  return {
    editingKey: group.key,
    invoiceNumber: first.invoiceNumber ?? '',
    vendorId: first.vendorId ?? null,
    date: first.createdAt,
    lines,
    terms: null,
    ...(typeof first.dueDate === 'number' ? { dueDate: first.dueDate } : {}),
  };
}

/** Cost × quantity, an empty or unreadable entry counting as 0. */
export function invoiceLineTotal(line: Pick<InvoiceFormLine, 'cost' | 'quantity'>): number {
  return readAmount(line.cost) * readAmount(line.quantity);
}

/** Per-currency totals of the lines whose total is above 0; empty when there is none. */
export function invoiceFormTotals(lines: readonly InvoiceFormLine[]): CurrencyTotal[] {
  const counted = lines.map((line) => ({ currency: line.currency, total: invoiceLineTotal(line) })).filter((l) => l.total > 0);
  return currencyTotals(counted, (line) => line.total);
}

/** Saving needs a number and, on every line, an item, a cost above 0 and a quantity above 0. */
export function invoiceFormComplete(form: Pick<InvoiceForm, 'invoiceNumber' | 'lines'>): boolean {
  return (
    form.invoiceNumber.trim() !== '' &&
    form.lines.every((line) => line.itemId !== null && readNumber(line.cost) > 0 && readNumber(line.quantity) > 0)
  );
}

export type InvoiceLinesResult =
  | { ok: true; lines: NewPurchase[] }
  /** `line` is the position of the first form line whose item no longer exists. */
  | { ok: false; line: number };

/**
 * The Purchase records of a complete form: line i is dated `date` + i ms, so the lines of one
 * invoice have distinct times in form order; an invoice on credit carries its due date on every
 * line. Nothing is built when any line's item is gone.
 */
export function invoicePurchases(
  form: InvoiceForm,
  items: ReadonlyMap<number, Item>,
  vendors: ReadonlyMap<number, Vendor>,
  dueDate: number | undefined = form.dueDate,
): InvoiceLinesResult {
  const vendor = form.vendorId === null ? undefined : vendors.get(form.vendorId);
  const invoiceNumber = form.invoiceNumber.trim();
  const lines: NewPurchase[] = [];
  for (let i = 0; i < form.lines.length; i++) {
    const entry = form.lines[i];
    const item = entry.itemId === null ? undefined : items.get(entry.itemId);
    if (!item) return { ok: false, line: i };
    const cost = readNumber(entry.cost);
    const quantity = readNumber(entry.quantity);
    const line: NewPurchase = {
      invoiceNumber,
      itemId: item.id,
      itemName: item.name,
      unit: item.unit,
      weight: item.weight,
      currency: entry.currency,
      cost,
      quantity,
      sumCost: cost * quantity,
      sumWeight: item.weight * quantity,
      createdAt: form.date + i,
    };
    if (vendor) {
      line.vendorId = vendor.id;
      line.vendorName = vendor.name;
    }
    if (dueDate !== undefined) line.dueDate = dueDate;
    lines.push(line);
  }
  return { ok: true, lines };
}

export function invoiceSavedMessage(invoiceNumber: string, lineCount: number, editing: boolean): string {
  return formatMessage(editing ? m.updated : m.saved, { number: invoiceNumber.trim(), count: lineCount });
}

/** The red notification when a line's item was deleted while the invoice was being entered. */
export function missingItemMessage(line: number): string {
  return formatMessage(m.itemGone, { line: line + 1 });
}

const ALL_LINES: InvoiceQuery = { search: '', inPeriod: () => true };

/**
 * The whole stored invoice of a key, whatever the search and period show; undefined when no line
 * has the key any more. Edit and Delete act on it, so lines of the same number that the period
 * filter hides are never dropped by an edit that could not show them.
 */
export function storedInvoice(newestLines: readonly Purchase[], key: string): InvoiceGroup | undefined {
  return invoiceGroups(newestLines.filter((line) => invoiceKey(line) === key), ALL_LINES)[0];
}
