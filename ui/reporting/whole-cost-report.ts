// The whole-cost rows as the Pond Economics tab shows and prints them under its growth and feed
// table: one text per cell, the reason behind a "—" as the cell's tooltip, the PDF document and
// the spreadsheet. The figures are remembered pond by pond (createWholeCostModel), so a write walks
// again only the ponds of the records written.

import { mediumDate } from '@/data/date-format';
import { groupedAmountTwoPlaces, twoDecimalFigure } from '@/data/number-format';
import type { SheetTable } from '@/components/export/sheet-table';
import type { Figure, MoneyFigure } from './economics-kit';
import type { Expense } from '@/data/records';
import { feedCatalog, indexFeed, type FeedCatalog } from './economics-feed';
import { indexSamplings } from './economics-growth';
import { figureText, moneyText, periodLine, reasonLines } from './economics-report';
import { indexExpenses, isFarmExpense, type ExpensesIndex, type FarmShares, type ShareKey } from './economics-share';
import { indexDeaths, indexSales, pondOrder } from './economics-table';
import {
  CostMemo,
  farmExpensesIndex,
  farmShares,
  wholeCostRows,
  type CostIndexes,
  type CostRecords,
  type CostSpan,
  type WholeCostRow,
} from './economics-cost';
import { PondGroups, PondStores, splitByPond, type PondKey } from './pond-economics';
import { rememberLast, type ReportDocument, type ReportResult } from './report-kit';
import type { ReportPeriod } from './report-period';
import { economicsFigure, economicsMoney } from './report-sheets';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { REASONS, says } from './economics-words';

export const WHOLE_COST_HEADERS = [
  'Product',
  'Pond',
  'From',
  'To',
  'Revenue',
  'Fingerlings',
  'Feed Cost',
  'Direct Expenses',
  'Farm Share',
  'Share Key',
  'Total Cost',
  'Lost with Deaths',
  'Profit',
  'Produced (kg)',
  'Cost / kg',
  'Break-even / kg',
  'Profit / m²',
];

/** The choice of the span, as the report's field holds it: the period unless the cycle is chosen. */
export const CYCLE = 'cycle';

/** The note under the table, in lines short enough for the page's heading block. */
const NOTE = defineMessages({
  share: { id: 'report.wholeCost.noteShare', defaultMessage: 'Farm expenses are shared among the ponds by pond area × days stocked (the share key).' },
  lost: {
    id: 'report.wholeCost.noteLost',
    defaultMessage: 'Lost with Deaths is the part of the costs carried by the fish that died (deaths × costs per fish stocked), already within Total Cost.',
  },
  produced: {
    id: 'report.wholeCost.noteProduced',
    defaultMessage:
      'Produced is the kilograms harvested plus those still standing; Break-even / kg is what a kilogram of the standing fish must fetch to cover the costs.',
  },
  overCycle: { id: 'report.wholeCost.overCycle', defaultMessage: "Over: each stock's whole cycle, from its date to its harvest (or today)" },
  overPeriod: { id: 'report.wholeCost.overPeriod', defaultMessage: 'Over: the report period' },
});

export const wholeCostNoteLines = (): string[] => [NOTE.share, NOTE.lost, NOTE.produced].map((line) => formatMessage(line));
export const wholeCostNote = (): string => wholeCostNoteLines().join(' ');

export function shareKeyText(key: ShareKey | { missing: string }, locale?: string): string {
  if ('missing' in key) return '—';
  if (Number.isNaN(key.areaM2)) return '—';
  return `${twoDecimalFigure(key.share * 100)}% · ${groupedAmountTwoPlaces(key.areaM2, locale)} m² × ${Math.round(key.days)} d`;
}

/** The seventeen cell texts of a row, in the order of WHOLE_COST_HEADERS. */
export function wholeCostCells(row: WholeCostRow, locale?: string): string[] {
  const money = (figure: MoneyFigure) => moneyText(figure, locale);
  return [
    row.name,
    row.pondName,
    mediumDate(row.from),
    mediumDate(row.to),
    money(row.revenue),
    money(row.fingerlings),
    money(row.feed),
    money(row.direct),
    money(row.farmShare),
    shareKeyText(row.shareKey, locale),
    money(row.costs),
    money(row.lost),
    money(row.profit),
    figureText(row.producedKg, (v) => groupedAmountTwoPlaces(v, locale)),
    money(row.costPerKg),
    money(row.breakEven),
    money(row.profitPerM2),
  ];
}

/** The tooltip of each cell: the missing input behind a "—", nothing elsewhere. */
export function wholeCostTitles(row: WholeCostRow): (string | undefined)[] {
  const why = (figure: Figure | MoneyFigure | ShareKey | { missing: string }) => ('missing' in figure ? figure.missing : undefined);
  const key = 'missing' in row.shareKey ? row.shareKey.missing : Number.isNaN(row.shareKey.areaM2) ? says(REASONS.noArea, { name: row.pondName }) : undefined;
  return [
    undefined,
    undefined,
    undefined,
    undefined,
    undefined,
    why(row.fingerlings),
    why(row.feed),
    why(row.direct),
    why(row.farmShare),
    key,
    why(row.costs),
    why(row.lost),
    why(row.profit),
    why(row.producedKg),
    why(row.costPerKg),
    why(row.breakEven),
    why(row.profitPerM2),
  ];
}

export function wholeCostDocument(rows: readonly WholeCostRow[], company: string, period: ReportPeriod, span: CostSpan, locale?: string): ReportDocument {
  const summary = [
    periodLine(period),
    formatMessage(span === 'cycle' ? NOTE.overCycle : NOTE.overPeriod),
    ...wholeCostNoteLines(),
  ];
  summary.push(...reasonLines(rows.map(wholeCostTitles)));
  return {
    company,
    title: 'Whole Cost and Profit',
    orientation: 'landscape',
    keyColumns: 2,
    headers: WHOLE_COST_HEADERS,
    rows: rows.map((row) => wholeCostCells(row, locale)),
    summary,
  };
}

export function wholeCostSheet(rows: readonly WholeCostRow[], locale?: string): SheetTable {
  return {
    title: 'Whole Cost and Profit',
    headers: WHOLE_COST_HEADERS,
    rows: rows.map((row) => {
      const texts = wholeCostCells(row, locale);
      return [
        row.name,
        row.pondName,
        texts[2],
        texts[3],
        economicsMoney(row.revenue, texts[4]),
        economicsMoney(row.fingerlings, texts[5]),
        economicsMoney(row.feed, texts[6]),
        economicsMoney(row.direct, texts[7]),
        economicsMoney(row.farmShare, texts[8]),
        texts[9],
        economicsMoney(row.costs, texts[10]),
        economicsMoney(row.lost, texts[11]),
        economicsMoney(row.profit, texts[12]),
        economicsFigure(row.producedKg, texts[13]),
        economicsMoney(row.costPerKg, texts[14]),
        economicsMoney(row.breakEven, texts[15]),
        economicsMoney(row.profitPerM2, texts[16]),
      ];
    }),
  };
}

/**
 * Now, to the minute: open stocks' cycles end now, and a moment that moves with every call would
 * make every write walk all the stores again.
 */
export const thisMinute = (): number => Math.floor(Date.now() / 60_000) * 60_000;

/** Each store's index, remembered on its rows: a write re-indexes the store written alone. */
export function createCostIndexes(): (records: CostRecords) => CostIndexes {
  const feed = rememberLast(indexFeed);
  const sales = rememberLast(indexSales);
  const deaths = rememberLast(indexDeaths);
  const growth = rememberLast(indexSamplings);
  const expenses = rememberLast(indexExpenses);
  const farm = rememberLast(farmExpensesIndex);
  return (records) => ({
    feed: feed(records.items, records.purchases, records.feed),
    sales: sales(records.sales),
    deaths: deaths(records.deaths),
    growth: growth(records.samplings),
    expenses: expenses(records.expenses),
    farm: farm(records.expenses),
  });
}

/** Where an expense belongs: its stock's pond, its own pond, the whole farm, or nowhere (a stock no longer kept). */
type ExpenseKey = PondKey | typeof FARM;
const FARM = 'farm';

/** One pond's rows, with what they were made of when made for that pond alone. */
interface CostBlock {
  pond: PondKey;
  rows: WholeCostRow[];
  own?: { memo: CostMemo; indexes: CostIndexes };
}

/**
 * The whole-cost rows remembered pond by pond, as the pond economics table is (see
 * createEconomicsModel): the first rows, and any rows for another period, span, moment or branch
 * count, are made whole from each store's index. After a write that adds, changes or deletes a few
 * sales, deaths, samplings, feed allocations or expenses, only the ponds of those records are
 * indexed and walked again, from their own records; a farm expense makes the shares again and
 * every pond's rows from the parts it remembers. A change of the stocks, ponds, items or purchase
 * lines, which reach across ponds, makes the rows whole again. The rows are always those
 * `wholeCostRows` gives for the whole records.
 */
export function createWholeCostModel() {
  const indexesOf = createCostIndexes();
  const wholeMemo = new CostMemo();
  let made: { records: CostRecords; key: string; blocks: CostBlock[]; shares: FarmShares; farm: ExpensesIndex } | null = null;
  let catalog: FeedCatalog | null = null;
  const stores = new PondStores();
  // As the walk reads them: a known stock's expense is its pond's; else a pond's; else the farm's
  // when it names no stock at all.
  const expenses = new PondGroups<Expense, ExpenseKey>((row) => {
    const stock = stores.ofProduct(row);
    if (stock !== undefined) return stock;
    if (typeof row.pondId === 'number') return row.pondId;
    return isFarmExpense(row) ? FARM : undefined;
  });

  const makeWhole = (records: CostRecords, period: ReportPeriod, span: CostSpan, now: number, branches: number, key: string): WholeCostRow[] => {
    const indexes = indexesOf(records);
    const shares = wholeMemo.of('shares', [records.products, records.ponds, indexes.farm, branches, now], () => farmShares(records, indexes.farm, branches, now));
    const rows = wholeCostRows(records, indexes, period, span, now, branches, wholeMemo, shares);
    if (made === null || made.records.products !== records.products) stores.setProducts(records.products);
    if (made === null || made.records.items !== records.items || made.records.purchases !== records.purchases) catalog = null;
    stores.reset(records);
    expenses.reset(records.expenses);
    made = { records, key, blocks: splitByPond(rows), shares, farm: indexes.farm };
    return rows;
  };

  return {
    rows(records: CostRecords, period: ReportPeriod, span: CostSpan, now: number, branches = 1): WholeCostRow[] {
      const key = `${period.start}/${period.end}/${span}/${now}/${branches}`;
      if (
        made === null ||
        made.key !== key ||
        made.records.products !== records.products ||
        made.records.ponds !== records.ponds ||
        made.records.items !== records.items ||
        made.records.purchases !== records.purchases
      ) {
        return makeWhole(records, period, span, now, branches, key);
      }
      // Each store's touched ponds apart, so a pond re-indexes only the stores written.
      const touched = { sales: new Set<PondKey>(), deaths: new Set<PondKey>(), samplings: new Set<PondKey>(), feed: new Set<PondKey>(), expenses: new Set<ExpenseKey>() };
      const followed =
        stores.sales.follow(records.sales, touched.sales) &&
        stores.deaths.follow(records.deaths, touched.deaths) &&
        stores.samplings.follow(records.samplings, touched.samplings) &&
        stores.feed.follow(records.feed, touched.feed) &&
        expenses.follow(records.expenses, touched.expenses);
      if (!followed) return makeWhole(records, period, span, now, branches, key);
      const farmChanged = touched.expenses.delete(FARM);
      const ponds = new Set<PondKey>([...touched.sales, ...touched.deaths, ...touched.samplings, ...touched.feed, ...(touched.expenses as Set<PondKey>)]);
      const previous = made;
      made = { ...previous, records };
      if (ponds.size === 0 && !farmChanged) return previous.blocks.flatMap((block) => block.rows);
      if (farmChanged) {
        made.farm = indexExpenses(expenses.group(FARM));
        made.shares = farmShares(records, made.farm, branches, now);
      }

      catalog ??= feedCatalog(records.items, records.purchases);
      const blocks: CostBlock[] = [];
      const seen = new Set<PondKey>();
      const remake = (pond: PondKey, block: CostBlock | undefined) => {
        seen.add(pond);
        const own = stores.pondProducts.get(pond);
        if (own === undefined) return;
        const subset: CostRecords = {
          ...records,
          products: own,
          feed: pond === null ? [] : stores.feed.group(pond),
          sales: stores.sales.group(pond),
          deaths: stores.deaths.group(pond),
          samplings: stores.samplings.group(pond),
          expenses: expenses.group(pond),
        };
        const fresh = block?.own === undefined;
        const last = block?.own?.indexes;
        // The groups change in place, so the stores written are told by the touched sets, not by identity.
        const indexes: CostIndexes = {
          feed: fresh || touched.feed.has(pond) ? indexFeed(records.items, records.purchases, subset.feed, catalog!) : last!.feed,
          sales: fresh || touched.sales.has(pond) ? indexSales(subset.sales) : last!.sales,
          deaths: fresh || touched.deaths.has(pond) ? indexDeaths(subset.deaths) : last!.deaths,
          growth: fresh || touched.samplings.has(pond) ? indexSamplings(subset.samplings) : last!.growth,
          expenses: fresh || touched.expenses.has(pond) ? indexExpenses(subset.expenses) : last!.expenses,
          farm: made!.farm,
        };
        const memo = block?.own?.memo ?? new CostMemo();
        const rows = wholeCostRows(subset, indexes, period, span, now, branches, memo, made!.shares);
        if (rows.length > 0) blocks.push({ pond, rows, own: { memo, indexes } });
      };
      for (const block of previous.blocks) {
        // Stocks without a pond take no share of the farm's expenses.
        if ((farmChanged && block.pond !== null) || ponds.has(block.pond)) remake(block.pond, block);
        else blocks.push(block);
        seen.add(block.pond);
      }
      // A pond with no rows before may have some now (a stock's first sale in the period, say).
      for (const pond of ponds) if (!seen.has(pond)) remake(pond, undefined);
      const nameOf = (block: CostBlock) => block.rows[block.rows.length - 1].pondName;
      blocks.sort((a, b) => pondOrder(a.pond, nameOf(a), b.pond, nameOf(b)));
      made.blocks = blocks;
      return blocks.flatMap((block) => block.rows);
    },
  };
}

/** The whole-cost rows over the period or each stock's cycle, as the field chooses. */
export function wholeCostFigures(): (
  records: CostRecords,
  filter: { over: string },
  period: ReportPeriod | null,
  branches?: number,
) => ReportResult<WholeCostRow, null> {
  const model = createWholeCostModel();
  return (records, filter, period, branches = 1) => {
    const span: CostSpan = filter.over === CYCLE ? 'cycle' : 'period';
    const rows = period === null ? [] : model.rows(records, period, span, thisMinute(), branches);
    return { rows, totals: null, document: (company) => wholeCostDocument(rows, company, period!, span) };
  };
}
