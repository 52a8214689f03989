// The three reports of the period's transactions: purchase lines with an invoice filter, feed
// allocations with invoice and pond filters, and sale lines with a customer filter. Option lists
// come from all records whatever their date. Money is totalled per currency, never converted.

import type { Customer, FeedAllocation, Pond, Purchase, Sale } from '@/data/records';
import { purchasesById } from '@/data/stock';
import { currencyTotals, moneyText, type CurrencyTotal } from '@/data/money';
import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import { mediumDate } from '@/data/date-format';
import { salePriceText, saleRevenue, saleWeightText, soldByWeight } from '@/data/sale-amounts';
import type { ReportPeriod } from './report-period';
import { idMatcher, keepWhere, num, orDash, rememberLast, type ReportResult } from './report-kit';
import { periodSales } from './stock-reports';
import { word, WORDS } from './report-words';

/** The drop-down value that applies no pond or customer filter. */
export const ALL = 'all';

export const moneyTexts = (totals: readonly CurrencyTotal[]): string[] => totals.map((total) => moneyText(total.currency, total.sum));

/** Screen cells with one column passed as a number, which the PDF prints as its plain figure. */
function withNumberAt(cells: (string | number)[], column: number, value: number): (string | number)[] {
  cells[column] = value;
  return cells;
}

const invoicesLine = (selected: readonly string[]) =>
  selected.length === 0 ? word(WORDS.invoicesAll) : word(WORDS.invoicesChosen, { invoices: selected.join(', ') });

/** The distinct non-empty invoice numbers of all purchase lines, in code-unit order. */
export const invoiceOptions = rememberLast((purchases: readonly Purchase[]): string[] => {
  const numbers = new Set<string>();
  for (const line of purchases) if (typeof line.invoiceNumber === 'string' && line.invoiceNumber !== '') numbers.add(line.invoiceNumber);
  // The default comparison orders by UTF-16 code units.
  return [...numbers].sort();
});

// ---- Purchases ----

export interface PurchaseFilter {
  /** Selected invoice numbers in the order they were ticked; empty applies no filter. */
  invoices: readonly string[];
}

export interface PurchaseTotals {
  quantity: number;
  weight: number;
  costs: CurrencyTotal[];
}

export const PURCHASE_HEADERS = ['Date', 'Invoice', 'Item', 'Vendor', 'Cost', 'Qty', 'Sum Cost', 'Weight'];

export function purchaseCells(line: Purchase): string[] {
  return [
    mediumDate(line.createdAt),
    orDash(line.invoiceNumber),
    line.itemName ?? '',
    orDash(line.vendorName),
    moneyText(line.currency, num(line.cost)),
    plainFigure(num(line.quantity)),
    moneyText(line.currency, num(line.sumCost)),
    `${plainFigure(num(line.sumWeight))} ${line.unit ?? ''}`,
  ];
}

export function purchaseReport(
  purchases: readonly Purchase[],
  filter: PurchaseFilter,
  period: ReportPeriod | null,
): ReportResult<Purchase, PurchaseTotals> {
  let rows: readonly Purchase[] = [];
  if (period !== null) {
    const { start, end } = period;
    const selected = filter.invoices.length > 0 ? new Set(filter.invoices) : null;
    rows = keepWhere(purchases, (line) => line.createdAt >= start && line.createdAt <= end && (selected === null || selected.has(line.invoiceNumber)));
  }
  let quantity = 0;
  let weight = 0;
  for (let i = 0; i < rows.length; i++) {
    quantity += num(rows[i].quantity);
    weight += num(rows[i].sumWeight);
  }
  const totals: PurchaseTotals = { quantity, weight, costs: currencyTotals(rows, (line) => num(line.sumCost)) };
  const invoices = [...filter.invoices];

  return {
    rows,
    totals,
    document: (company) => ({
      company,
      title: 'Purchase Report',
      orientation: 'landscape',
      headers: PURCHASE_HEADERS,
      rows: rows.map((line) => withNumberAt(purchaseCells(line), 5, num(line.quantity))),
      totals: ['', '', word(WORDS.totals), '', '', quantity, moneyTexts(totals.costs).join(' + '), weight],
      summary: [
        word(WORDS.purchaseLines, { count: rows.length }),
        word(WORDS.totalQuantity, { quantity: plainFigure(quantity) }),
        word(WORDS.totalCost, { cost: totals.costs.length === 0 ? '—' : moneyTexts(totals.costs).join(', ') }),
        invoicesLine(invoices),
      ],
    }),
  };
}

// ---- Feed allocations ----

export interface FeedRecords {
  feed: readonly FeedAllocation[];
  purchases: readonly Purchase[];
  ponds: readonly Pond[];
}

export interface FeedFilter {
  invoices: readonly string[];
  /** `all` or a pond id as text. */
  pond: string;
}

export interface ProductGroup {
  name: string;
  unit: string;
  total: number;
}

export interface FeedTotals {
  groups: ProductGroup[];
  /** Sum of the group totals. */
  used: number;
  /** Sum of the rows' quantities. */
  qtyUsed: number;
  /** The unit of the first group; empty without groups. */
  unit: string;
  unitsAgree: boolean;
  /** "all", the chosen pond's name, or the chosen id when no such pond exists. */
  pondLabel: string;
}

export const FEED_HEADERS = ['Date', 'Product', 'Pond', 'Qty Used', 'Used'];

export function feedCells(allocation: FeedAllocation): string[] {
  const used = num(allocation.quantityUsed);
  return [
    mediumDate(allocation.createdAt),
    orDash(allocation.itemName),
    orDash(allocation.pondName),
    twoDecimalFigure(used),
    `${plainFigure(used)} ${allocation.unit ?? ''}`,
  ];
}

/** Pond choices: every pond in store order, by name. */
export function pondOptions(ponds: readonly Pond[]): { value: string; label: string }[] {
  return ponds.map((pond) => ({ value: String(pond.id), label: orDash(pond.name) }));
}

/**
 * What the feed report needs of the records alone: each allocation's product group (by item name
 * and unit, numbered in store order) and its invoice number through its purchase line.
 */
const feedIndex = rememberLast((feed: readonly FeedAllocation[], purchases: readonly Purchase[]) => {
  const groupOf = new Int32Array(feed.length);
  const groups: { name: string; unit: string }[] = [];
  const byName = new Map<string | undefined, Map<string | undefined, number>>();
  const invoiceOf: (string | undefined)[] = new Array(feed.length);
  const lines = purchasesById(purchases);
  for (let i = 0; i < feed.length; i++) {
    const allocation = feed[i];
    let byUnit = byName.get(allocation.itemName);
    if (byUnit === undefined) byName.set(allocation.itemName, (byUnit = new Map()));
    let group = byUnit.get(allocation.unit);
    if (group === undefined) {
      group = groups.length;
      byUnit.set(allocation.unit, group);
      groups.push({ name: orDash(allocation.itemName), unit: allocation.unit ?? '' });
    }
    groupOf[i] = group;
    const lineId = allocation.purchaseId;
    if (lineId !== undefined && lineId !== null) invoiceOf[i] = lines.get(lineId)?.invoiceNumber;
  }
  return { groupOf, groups, invoiceOf };
});

export function feedAllocationReport(
  records: FeedRecords,
  filter: FeedFilter,
  period: ReportPeriod | null,
): ReportResult<FeedAllocation, FeedTotals> {
  const { feed, purchases, ponds } = records;
  const index = feedIndex(feed, purchases);
  const groupTotals = new Float64Array(index.groups.length);
  const groupOrder: number[] = [];
  const seen = new Uint8Array(index.groups.length);
  let qtyUsed = 0;
  let rows: readonly FeedAllocation[] = [];
  if (period !== null) {
    const { start, end } = period;
    const selected = filter.invoices.length > 0 ? new Set(filter.invoices) : null;
    const pondMatches = filter.pond === ALL ? null : idMatcher(filter.pond);
    const { groupOf, invoiceOf } = index;
    rows = keepWhere(feed, (allocation, i) => {
      const at = allocation.createdAt;
      if (!(at >= start && at <= end)) return false;
      if (pondMatches !== null && !pondMatches(allocation.pondId)) return false;
      if (selected !== null) {
        // Only an allocation taken from an existing purchase line belongs to an invoice.
        const invoice = invoiceOf[i];
        if (invoice === undefined || !selected.has(invoice)) return false;
      }
      const used = num(allocation.quantityUsed);
      qtyUsed += used;
      const group = groupOf[i];
      if (seen[group] === 0) {
        seen[group] = 1;
        groupOrder.push(group);
      }
      groupTotals[group] += used;
      return true;
    });
  }

  const groups: ProductGroup[] = groupOrder.map((group) => ({ ...index.groups[group], total: groupTotals[group] }));
  let used = 0;
  for (const group of groups) used += group.total;
  const unit = groups.length > 0 ? groups[0].unit : '';
  const unitsAgree = groups.every((group) => group.unit === unit);
  let pondLabel = 'all';
  if (filter.pond !== ALL) {
    const matches = idMatcher(filter.pond);
    pondLabel = ponds.find((pond) => matches(pond.id))?.name ?? filter.pond;
  }
  const totals: FeedTotals = { groups, used, qtyUsed, unit, unitsAgree, pondLabel };
  const invoices = [...filter.invoices];

  return {
    rows,
    totals,
    document: (company) => ({
      company,
      title: 'Feed Allocation Report',
      orientation: 'portrait',
      headers: FEED_HEADERS,
      rows: rows.map(feedCells),
      totals: ['', '', word(WORDS.overallUsed), twoDecimalFigure(qtyUsed), unitsAgree ? `${plainFigure(used)} ${unit}` : used],
      summary: [
        word(WORDS.allocations, { count: rows.length }),
        word(WORDS.overallQtyUsed, { quantity: twoDecimalFigure(qtyUsed) }),
        word(WORDS.overallQuantityUsed, { quantity: feedUsedText(totals) }),
        ...groups.map((group) => `  • ${group.name}: ${plainFigure(group.total)} ${group.unit}`),
        invoicesLine(invoices),
        filter.pond === ALL ? word(WORDS.pondAll) : word(WORDS.pondLine, { pond: pondLabel }),
      ],
    }),
  };
}

/** Overall used with the common unit, or marked as mixed when the groups' units differ. */
export function feedUsedText(totals: FeedTotals): string {
  return totals.unitsAgree ? `${plainFigure(totals.used)} ${totals.unit}` : word(WORDS.mixedUnits, { figure: plainFigure(totals.used) });
}

// ---- Sales ----

export interface SalesFilter {
  /** `all` or a customer id as text. */
  customer: string;
}

export interface SalesTotals {
  quantity: number;
  sales: CurrencyTotal[];
}

export const SALES_HEADERS = ['Date', 'Sales ID', 'Customer', 'Product Sold', 'Unit Price', 'Quantity', 'Sum Cost'];

const lineTotal = (line: Sale) => saleRevenue(line);

export function salesCells(line: Sale): string[] {
  return [
    mediumDate(line.createdAt),
    line.salesId ?? '',
    line.customerName ?? '',
    line.productName ?? '',
    salePriceText(line),
    // A weighed line's weight follows its fish, as its price is per kg.
    soldByWeight(line) ? `${plainFigure(num(line.quantitySold))} · ${saleWeightText(line)}` : plainFigure(num(line.quantitySold)),
    moneyText(line.currency, lineTotal(line)),
  ];
}

/** Customer choices: every customer with a name, in name order (code units), by name. */
export const customerOptions = rememberLast((customers: readonly Customer[]): { value: string; label: string }[] =>
  customers
    .filter((customer) => typeof customer.name === 'string')
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : a.id - b.id))
    .map((customer) => ({ value: String(customer.id), label: customer.name })),
);

export function salesReport(sales: readonly Sale[], filter: SalesFilter, period: ReportPeriod | null): ReportResult<Sale, SalesTotals> {
  const inPeriod = periodSales(sales, period);
  let rows = inPeriod;
  if (filter.customer !== ALL) {
    const matches = idMatcher(filter.customer);
    const kept: Sale[] = [];
    for (let i = 0; i < inPeriod.length; i++) if (matches(inPeriod[i].customerId)) kept.push(inPeriod[i]);
    rows = kept;
  }
  let quantity = 0;
  for (let i = 0; i < rows.length; i++) quantity += num(rows[i].quantitySold);
  const totals: SalesTotals = { quantity, sales: currencyTotals(rows, lineTotal) };

  return {
    rows,
    totals,
    document: (company) => ({
      company,
      title: 'Sales Report',
      orientation: 'landscape',
      headers: SALES_HEADERS,
      rows: rows.map((line) => withNumberAt(salesCells(line), 5, num(line.quantitySold))),
      totals: ['', '', '', word(WORDS.overall), '', quantity, moneyTexts(totals.sales).join(' + ')],
      summary: [
        word(WORDS.salesLines, { count: rows.length }),
        word(WORDS.overallQuantity, { quantity: plainFigure(quantity) }),
        word(WORDS.overallTotal, { total: totals.sales.length === 0 ? '—' : moneyTexts(totals.sales).join(', ') }),
      ],
    }),
  };
}

