// The profit and loss of a period: for each pond, then for the whole farm, the revenue, the feed,
// each expense category and the profit, one statement per currency (amounts in different
// currencies are never added). A pond's statement holds its stocks' sales, its feed, its own and
// its stocks' expenses and its share of the farm's expenses (pond area × days stocked, as in the
// whole cost); the farm's holds every sale, allocation and expense of the period once. Under "All
// branches" each branch has its own farm statement. Pure: records and indexes in, rows out.

import { branchOfId } from '@/data/all-branches';
import { expenseCategories } from '@/data/expense-categories';
import { moneyTextTwoPlaces } from '@/data/money';
import { twoDecimalFigure, groupedAmountTwoPlaces } from '@/data/number-format';
import type { Expense, FeedAllocation, Pond, Product, Purchase, Sale, Item } from '@/data/records';
import { moneyFigure } from '@/components/export/column-sheet';
import type { SheetTable } from '@/components/export/sheet-table';
import { IdSlots, NAME_ORDER, num } from './economics-kit';
import { periodLine, reasonLines } from './economics-report';
import { indexFeed, type FeedIndex } from './economics-feed';
import { FarmShares, indexExpenses, type ExpensesIndex } from './economics-share';
import { indexSales, type SalesIndex } from './economics-table';
import { rememberLast, type ReportDocument, type ReportResult } from './report-kit';
import type { ReportPeriod } from './report-period';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { LINES, says } from './economics-words';

export interface ProfitLossRecords {
  products: readonly Product[];
  ponds: readonly Pond[];
  items: readonly Item[];
  purchases: readonly Purchase[];
  feed: readonly FeedAllocation[];
  sales: readonly Sale[];
  expenses: readonly Expense[];
}

export interface ProfitLossIndexes {
  feed: FeedIndex;
  sales: SalesIndex;
  expenses: ExpensesIndex;
}

export interface ProfitLossRow {
  kind: 'revenue' | 'cost' | 'profit';
  /** The pond a pond's line is for; null on the farm's lines. */
  pondId: number | null;
  /** The branch position of the farm's lines under "All branches" (0 otherwise). */
  branch: number;
  place: string;
  line: string;
  currency: string;
  amount: number | { missing: string };
}

type Money = Map<string, number>;

const add = (money: Money, currency: string, value: number) => money.set(currency, (money.get(currency) ?? 0) + value);

/** What one statement adds up before it becomes rows. */
class Statement {
  readonly revenue: Money = new Map();
  readonly feed: Money = new Map();
  feedWhy: string | null = null;
  readonly expenses = new Map<string, Money>();
  share: Money | string | null = null;
  /** The share line's name with its key, once the key is known. */
  shareLabel: string | undefined;
  constructor(
    readonly place: string,
    readonly pondId: number | null,
    readonly branch: number,
  ) {}

  expense(category: string, currency: string, value: number): void {
    let money = this.expenses.get(category);
    if (money === undefined) this.expenses.set(category, (money = new Map()));
    add(money, currency, value);
  }

  get empty(): boolean {
    return this.revenue.size === 0 && this.feed.size === 0 && this.feedWhy === null && this.expenses.size === 0 && (this.share === null || (typeof this.share !== 'string' && this.share.size === 0));
  }

  rows(categories: readonly string[]): ProfitLossRow[] {
    const currencies = new Set<string>([...this.revenue.keys(), ...this.feed.keys()]);
    for (const money of this.expenses.values()) for (const currency of money.keys()) currencies.add(currency);
    if (this.share !== null && typeof this.share !== 'string') for (const currency of this.share.keys()) currencies.add(currency);
    const rows: ProfitLossRow[] = [];
    const row = (kind: ProfitLossRow['kind'], line: string, currency: string, amount: ProfitLossRow['amount']) =>
      rows.push({ kind, pondId: this.pondId, branch: this.branch, place: this.place, line, currency, amount });
    for (const currency of currencies) {
      const revenue = this.revenue.get(currency) ?? 0;
      row('revenue', says(LINES.revenue), currency, revenue);
      let profit: number | string = revenue;
      const cost = (line: string, amount: number | string) => {
        row('cost', line, currency, typeof amount === 'string' ? { missing: amount } : amount);
        profit = typeof profit === 'string' ? profit : typeof amount === 'string' ? amount : profit - amount;
      };
      cost(says(LINES.feed), this.feedWhy ?? this.feed.get(currency) ?? 0);
      for (const category of categories) {
        const value = this.expenses.get(category)?.get(currency);
        if (value !== undefined) cost(category, value);
      }
      if (this.share !== null) {
        const share = typeof this.share === 'string' ? this.share : this.share.get(currency);
        if (share !== undefined) cost(this.shareLabel ?? says(LINES.farmShare), share);
      }
      row('profit', says(LINES.profit), currency, typeof profit === 'string' ? { missing: profit } : profit);
    }
    return rows;
  }
}

/**
 * The statements of the period: every pond with something in it (ponds by name), then the farm,
 * once per branch when `branches` are joined.
 */
export function profitLossRows(records: ProfitLossRecords, indexes: ProfitLossIndexes, period: ReportPeriod, now: number, branches = 1): ProfitLossRow[] {
  const { start, end } = period;
  const inPeriod = (at: number) => at >= start && at <= end;
  const pondOfProduct = new IdSlots();
  const productPonds: number[] = [];
  const productSlots = new IdSlots();
  records.products.forEach((p, i) => {
    productSlots.set(p.id, i);
    if (typeof p.pondId === 'number') {
      pondOfProduct.set(p.id, productPonds.length);
      productPonds.push(p.pondId);
    }
  });
  const pondIdOfProduct = (productId: number): number => {
    const slot = pondOfProduct.get(productId);
    return slot < 0 ? NaN : productPonds[slot];
  };

  const pondNames = new Map<number, string>();
  for (const pond of records.ponds) pondNames.set(pond.id, pond.name);
  for (const product of records.products) if (typeof product.pondId === 'number' && !pondNames.has(product.pondId)) pondNames.set(product.pondId, product.pondName || says(LINES.pondNumber, { id: product.pondId }));
  const ponds = new Map<number, Statement>();
  const pond = (id: number, fallback?: string): Statement => {
    let statement = ponds.get(id);
    if (statement === undefined) ponds.set(id, (statement = new Statement(pondNames.get(id) || fallback || says(LINES.pondNumber, { id }), id, branchOfId(id, branches))));
    return statement;
  };
  const farms = new Map<number, Statement>();
  const farm = (branch: number): Statement => {
    let statement = farms.get(branch);
    if (statement === undefined) farms.set(branch, (statement = new Statement(says(LINES.farm), null, branch)));
    return statement;
  };

  const { sales } = indexes;
  for (let i = 0; i < sales.count; i++) {
    if (!inPeriod(sales.at[i])) continue;
    const line = records.sales[i];
    const currency = sales.currencies[sales.currency[i]];
    add(farm(branchOfId(line.id, branches)).revenue, currency, sales.revenue[i]);
    const pondId = productSlots.get(sales.product[i]) >= 0 ? pondIdOfProduct(sales.product[i]) : typeof line.pondId === 'number' ? line.pondId : NaN;
    if (!Number.isNaN(pondId)) add(pond(pondId, line.pondName).revenue, currency, sales.revenue[i]);
  }

  const { feed } = indexes;
  for (let i = 0; i < feed.count; i++) {
    if (!inPeriod(feed.at[i])) continue;
    const slot = feed.pondSlot[i];
    const targets = [farm(branchOfId(records.feed[i].id, branches))];
    if (slot >= 0) targets.push(pond(feed.ponds[slot], records.feed[i].pondName));
    const why = feed.costReason[i] >= 0 ? feed.reasons[feed.costReason[i]] : null;
    for (const statement of targets) {
      if (why !== null) statement.feedWhy ??= why;
      else add(statement.feed, feed.currencies[feed.currency[i]], feed.cost[i]);
    }
  }

  const ex = indexes.expenses;
  for (let i = 0; i < ex.count; i++) {
    if (!inPeriod(ex.at[i])) continue;
    const category = ex.categories[ex.category[i]];
    const currency = ex.currencies[ex.currency[i]];
    farm(branchOfId(ex.id[i], branches)).expense(category, currency, ex.amount[i]);
    const fromStock = productSlots.get(ex.product[i]) >= 0 ? pondIdOfProduct(ex.product[i]) : NaN;
    const pondId = Number.isNaN(fromStock) ? ex.pond[i] : fromStock;
    if (!Number.isNaN(pondId)) pond(pondId, records.expenses[i].pondName).expense(category, currency, ex.amount[i]);
  }

  // Each pond's share of the farm expenses; a pond that held fish in the period has a statement even without other figures.
  const shares = new FarmShares(records.products, records.ponds, ex, (i) => productSlots.get(ex.product[i]) < 0 && Number.isNaN(ex.pond[i]) && Number.isNaN(ex.product[i]), branches, now);
  for (const id of new Set([...ponds.keys(), ...productPonds])) {
    const share = shares.shareOf(id, start, end);
    if (!('missing' in share) && share.key.share === 0 && !ponds.has(id)) continue;
    const statement = pond(id);
    if ('missing' in share) statement.share = share.missing;
    else {
      const money: Money = new Map();
      for (let c = 0; c < share.amounts.order.length; c++) add(money, shares.currencies[share.amounts.order[c]], share.amounts.sums[c]);
      statement.share = money;
      statement.shareLabel = says(LINES.farmShareOf, { percent: twoDecimalFigure(share.key.share * 100), area: groupedAmountTwoPlaces(share.key.areaM2), days: Math.round(share.key.days) });
    }
  }

  const categories = expenseCategories(ex.categories);
  const rows: ProfitLossRow[] = [];
  const pondList = [...ponds.values()].filter((s) => !s.empty).sort((a, b) => a.branch - b.branch || NAME_ORDER.compare(a.place, b.place) || num(a.pondId) - num(b.pondId));
  const branchList = [...new Set([...pondList.map((s) => s.branch), ...farms.keys()])].sort((a, b) => a - b);
  for (const branch of branchList) {
    for (const statement of pondList) if (statement.branch === branch) rows.push(...statement.rows(categories));
    const statement = farms.get(branch);
    if (statement !== undefined) rows.push(...statement.rows(categories));
  }
  return rows;
}

export const PROFIT_LOSS_HEADERS = ['Pond / Farm', 'Line', 'Currency', 'Amount'];

/** The note under the table, in lines short enough for the page's heading block. */
const NOTE = defineMessages({
  pond: { id: 'report.profitLoss.notePond', defaultMessage: "A pond's statement: its stocks' sales, its feed, its own and its stocks' expenses," },
  share: { id: 'report.profitLoss.noteShare', defaultMessage: "and its share of the farm's expenses (by pond area × days stocked)." },
  farm: { id: 'report.profitLoss.noteFarm', defaultMessage: "The farm's statement counts every sale, allocation and expense of the period once." },
});

export const profitLossNoteLines = (): string[] => [NOTE.pond, NOTE.share, NOTE.farm].map((line) => formatMessage(line));
export const profitLossNote = (): string => profitLossNoteLines().join(' ');

export function profitLossCells(row: ProfitLossRow, locale?: string): string[] {
  const amount = typeof row.amount === 'number' ? moneyTextTwoPlaces(row.currency, row.amount, locale) : '—';
  return [row.place, row.line, row.currency, amount];
}

export function profitLossDocument(rows: readonly ProfitLossRow[], company: string, period: ReportPeriod, locale?: string): ReportDocument {
  return {
    company,
    title: 'Profit and Loss',
    headers: PROFIT_LOSS_HEADERS,
    rows: rows.map((row) => profitLossCells(row, locale)),
    summary: [
      periodLine(period),
      ...profitLossNoteLines(),
      ...reasonLines(rows.map((row) => [typeof row.amount === 'number' ? undefined : row.amount.missing])),
    ],
  };
}

export function profitLossSheet(rows: readonly ProfitLossRow[], locale?: string): SheetTable {
  return {
    title: 'Profit and Loss',
    headers: PROFIT_LOSS_HEADERS,
    rows: rows.map((row) => {
      const texts = profitLossCells(row, locale);
      return [row.place, row.line, row.currency, typeof row.amount === 'number' ? moneyFigure(row.currency, row.amount, texts[3]) : row.amount.missing];
    }),
  };
}

/** The statements of a period, each store's index remembered on its rows. */
export function profitLossFigures(): (records: ProfitLossRecords, filter: object, period: ReportPeriod | null, branches?: number) => ReportResult<ProfitLossRow, null> {
  const feed = rememberLast(indexFeed);
  const sales = rememberLast(indexSales);
  const expenses = rememberLast(indexExpenses);
  return (records, _filter, period, branches = 1) => {
    const indexes = { feed: feed(records.items, records.purchases, records.feed), sales: sales(records.sales), expenses: expenses(records.expenses) };
    const rows = period === null ? [] : profitLossRows(records, indexes, period, Date.now(), branches);
    return { rows, totals: null, document: (company) => profitLossDocument(rows, company, period!) };
  };
}
