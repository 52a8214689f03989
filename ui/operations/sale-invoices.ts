// Sales: stored sale lines grouped back into sales for the list, and the sale form (its totals,
// when it may be submitted, the stock check and the lines it writes).

import { currencyTotals, type CurrencyTotal } from '@/data/money';
import { DEFAULT_DUE_DAYS } from '@/data/money-owed';
import { plainFigure } from '@/data/number-format';
import type { Customer, Death, NewSale, Pond, Product, Sale } from '@/data/records';
import { saleRevenue, soldByWeight } from '@/data/sale-amounts';
import { productStocks, type ProductStock } from '@/data/stock';
import { DEFAULT_CURRENCY } from '@/data/units';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { newLineKey, readAmount, readNumber } from './entries';
import { blankTerms, type TermsForm } from './payment-terms';

const m = defineMessages({
  lineCount: { id: 'ops.sale.lineCount', defaultMessage: '· {count, plural, one {# item} other {# items}}' },
  deleteQuestion: { id: 'ops.sale.deleteQuestion', defaultMessage: 'Delete entire sale {number} ({count, plural, one {# item} other {# items}})?' },
  noStock: { id: 'ops.sale.noStock', defaultMessage: 'Insufficient stock for {product} (remaining {remaining})' },
  noStockGone: { id: 'ops.sale.noStockGone', defaultMessage: 'Insufficient stock for product (remaining {remaining})' },
  recorded: { id: 'ops.sale.recorded', defaultMessage: '{number} recorded ({count, plural, one {# item} other {# items}})' },
  updated: { id: 'ops.sale.updated', defaultMessage: '{number} updated ({count, plural, one {# item} other {# items}})' },
});

/** The sale a line belongs to: its Sales ID, or a sale of its own when it has none. */
export function saleKey(line: Pick<Sale, 'id' | 'salesId'>): string {
  return line.salesId ? line.salesId : `(no-id)-${line.id}`;
}

/** A line's total: price × quantity, or price per kg × weight on a line sold by weight; absent numbers counting as 0. */
export function saleLineTotal(line: Pick<Sale, 'salesPrice' | 'quantitySold' | 'weightSold' | 'weightUnit'>): number {
  return saleRevenue(line);
}

export interface SaleGroup {
  key: string;
  /** Newest first: equal times by id descending, so the reverse of the order entered. */
  lines: Sale[];
  /** The first (newest) line, which names the sale's ID, date, customer and currency. */
  first: Sale;
  totals: CurrencyTotal[];
}

/** Sales from lines already ordered newest first, in one pass; the groups come out newest first. */
export function saleGroups(newestLines: readonly Sale[]): SaleGroup[] {
  const groups: SaleGroup[] = [];
  const byKey = new Map<string, SaleGroup>();
  for (const line of newestLines) {
    const key = saleKey(line);
    let group = byKey.get(key);
    if (!group) {
      group = { key, lines: [], first: line, totals: [] };
      byKey.set(key, group);
      groups.push(group);
    }
    group.lines.push(line);
  }
  for (const group of groups) group.totals = currencyTotals(group.lines, saleLineTotal);
  return groups;
}

/** "· 2 items" at the end of a sale header. */
export function saleLineCount(group: Pick<SaleGroup, 'lines'>): string {
  return formatMessage(m.lineCount, { count: group.lines.length });
}

export function deleteSaleQuestion(group: Pick<SaleGroup, 'first' | 'lines'>): string {
  return formatMessage(m.deleteQuestion, { number: group.first.salesId ?? '', count: group.lines.length });
}

export interface SaleFormLine {
  key: string;
  /** Ids as text; empty while nothing is chosen. */
  pondId: string;
  productId: string;
  /** Fish sold: what the stock loses, whichever way the line is priced. */
  quantity: string;
  /** Price of one fish, or of one kilogram when the line is sold by weight. */
  unitPrice: string;
  byWeight: boolean;
  /** The weight sold, in `weightUnit`, on a line sold by weight. */
  weight: string;
  weightUnit: SaleWeightUnit;
}

/** The units a weighed line may be entered in. */
export const SALE_WEIGHT_UNITS = ['Kg', 'g'] as const;
export type SaleWeightUnit = (typeof SALE_WEIGHT_UNITS)[number];

export interface SaleForm {
  /** Key of the sale being edited; null for a new sale. */
  editingKey: string | null;
  salesId: string;
  customerId: string;
  currency: string;
  date: number;
  lines: SaleFormLine[];
  /** "Paid now" and the due date of a new sale; null on an edit, which keeps the sale's terms. */
  terms: TermsForm | null;
  /** The due date of a sale on credit being edited. */
  dueDate?: number;
}

export function blankSaleLine(taken: readonly SaleFormLine[] = []): SaleFormLine {
  return { key: newLineKey(taken.map((l) => l.key)), pondId: '', productId: '', quantity: '', unitPrice: '', byWeight: false, weight: '', weightUnit: 'Kg' };
}

export function blankSaleForm(now: number, dueDays?: number): SaleForm {
  return { editingKey: null, salesId: '', customerId: '', currency: DEFAULT_CURRENCY, date: now, lines: [blankSaleLine()], terms: blankTerms(now, dueDays ?? DEFAULT_DUE_DAYS) };
}

const idText = (id: number | undefined): string => (id === undefined || id === null ? '' : String(id));

/** The form filled from a listed sale, one line per stored line in the listed order. */
export function saleFormFrom(group: SaleGroup): SaleForm {
  const { first } = group;
  const lines: SaleFormLine[] = [];
  for (const line of group.lines) {
    lines.push({
      key: newLineKey(lines.map((l) => l.key)),
      pondId: idText(line.pondId),
      productId: idText(line.productId),
      quantity: line.quantitySold === undefined ? '' : plainFigure(line.quantitySold),
      unitPrice: line.salesPrice === undefined ? '' : plainFigure(line.salesPrice),
      byWeight: soldByWeight(line),
      weight: soldByWeight(line) ? plainFigure(line.weightSold!) : '',
      weightUnit: line.weightUnit === 'g' ? 'g' : 'Kg',
    });
  }
  return {
    editingKey: group.key,
    salesId: first.salesId ?? '',
    customerId: idText(first.customerId),
    currency: first.currency ?? DEFAULT_CURRENCY,
    date: first.createdAt,
    lines,
    terms: null,
    ...(typeof first.dueDate === 'number' ? { dueDate: first.dueDate } : {}),
  };
}

/** The money of a form line as the stored line will reckon it, an unreadable entry counting as 0. */
export function saleFormLineTotal(line: Pick<SaleFormLine, 'quantity' | 'unitPrice' | 'byWeight' | 'weight' | 'weightUnit'>): number {
  return saleRevenue(saleAmounts(line));
}

/** The amounts a form line stores: the weight only on a line sold by weight, unreadable entries as 0. */
function saleAmounts(line: Pick<SaleFormLine, 'quantity' | 'unitPrice' | 'byWeight' | 'weight' | 'weightUnit'>) {
  const amounts = { quantitySold: readAmount(line.quantity), salesPrice: readAmount(line.unitPrice) };
  return line.byWeight ? { ...amounts, weightSold: readAmount(line.weight), weightUnit: line.weightUnit } : amounts;
}

export function saleFormTotal(lines: readonly SaleFormLine[]): number {
  let total = 0;
  for (const line of lines) total += saleFormLineTotal(line);
  return total;
}

/**
 * Submitting needs an ID, a customer and, per line, a pond, a product, quantity > 0 and price ≥ 0;
 * a line sold by weight also its weight > 0 (the fish count is still asked, for the stock).
 */
export function saleFormComplete(form: Pick<SaleForm, 'salesId' | 'customerId' | 'lines'>): boolean {
  return (
    form.salesId.trim() !== '' &&
    form.customerId !== '' &&
    form.lines.every(
      (line) =>
        line.pondId !== '' &&
        line.productId !== '' &&
        readNumber(line.quantity) > 0 &&
        readNumber(line.unitPrice) >= 0 &&
        (!line.byWeight || readNumber(line.weight) > 0),
    )
  );
}

/** The products a line may pick: those of its pond, or all while no pond is chosen. */
export function productsForPond<P extends Pick<Product, 'pondId'>>(products: readonly P[], pondId: string): P[] {
  if (pondId === '') return [...products];
  return products.filter((product) => idText(product.pondId) === pondId);
}

/** The lines whose stock a sale is checked against: all, less those of the sale being edited. */
export function stockCheckBase(sales: readonly Sale[], editingKey: string | null): readonly Sale[] {
  if (editingKey === null) return sales;
  return sales.filter((line) => saleKey(line) !== editingKey);
}

/**
 * The first line the stock cannot cover, as its notification, or null when every line fits. The
 * quantities of all lines of one product are added up before comparing them with its remaining
 * stock, so two lines cannot together sell more fish than the pond holds; taking exactly what
 * remains passes. A product that no longer exists has nothing remaining.
 */
export function saleStockProblem(
  lines: readonly Pick<SaleFormLine, 'productId' | 'quantity'>[],
  products: ReadonlyMap<number, Product>,
  baseSales: readonly Pick<Sale, 'productId' | 'quantitySold'>[],
  deaths: readonly Pick<Death, 'productId' | 'quantity'>[],
): string | null {
  const wanted = new Map<string, number>();
  for (const line of lines) wanted.set(line.productId, (wanted.get(line.productId) ?? 0) + readAmount(line.quantity));
  const chosen: Product[] = [];
  for (const productId of wanted.keys()) {
    const product = products.get(Number(productId));
    if (product) chosen.push(product);
  }
  const stocks = productStocks(chosen, baseSales, deaths);
  for (const line of lines) {
    const product = products.get(Number(line.productId));
    const remaining = product ? stocks.get(product.id)!.remaining : 0;
    if (!product || wanted.get(line.productId)! > remaining) {
      const left = plainFigure(remaining);
      return product ? formatMessage(m.noStock, { product: product.name, remaining: left }) : formatMessage(m.noStockGone, { remaining: left });
    }
  }
  return null;
}

/** "12/50": remaining and total of a chosen product over every stored line, or "—". */
export function stockColumnText(stock: ProductStock | undefined): string {
  return stock ? `${plainFigure(stock.remaining)}/${plainFigure(stock.total)}` : '—';
}

/**
 * One Sale per form line, in form order, all at the form's date, with the names as they are now;
 * a sale on credit carries its due date on every line.
 */
export function saleRecords(
  form: SaleForm,
  customer: Customer,
  ponds: ReadonlyMap<number, Pond>,
  products: ReadonlyMap<number, Product>,
  dueDate: number | undefined = form.dueDate,
): NewSale[] {
  const salesId = form.salesId.trim();
  return form.lines.map((line) => {
    const quantity = readNumber(line.quantity);
    const price = readNumber(line.unitPrice);
    const weight = readNumber(line.weight);
    const weighed = line.byWeight && weight > 0 ? { weightSold: weight, weightUnit: line.weightUnit } : {};
    return {
      salesId,
      customerId: customer.id,
      customerName: customer.name,
      pondId: Number(line.pondId),
      pondName: ponds.get(Number(line.pondId))?.name ?? '',
      productId: Number(line.productId),
      productName: products.get(Number(line.productId))?.name ?? '',
      quantitySold: Number.isFinite(quantity) ? quantity : 0,
      salesPrice: Number.isFinite(price) ? price : 0,
      ...weighed,
      currency: form.currency,
      createdAt: form.date,
      ...(dueDate === undefined ? {} : { dueDate }),
    };
  });
}

export function saleSavedMessage(salesId: string, lineCount: number, editing: boolean): string {
  return formatMessage(editing ? m.updated : m.recorded, { number: salesId.trim(), count: lineCount });
}
