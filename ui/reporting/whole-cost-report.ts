// The whole-cost rows as the Pond Economics tab shows and prints them under its growth and feed
// table: one text per cell, the reason behind a "—" as the cell's tooltip, the PDF document and
// the spreadsheet. The figure function remembers each store's index on its rows, so a write
// indexes only the store written before the rows are walked again.

import { mediumDate } from '@/data/date-format';
import { groupedAmountTwoPlaces, twoDecimalFigure } from '@/data/number-format';
import type { SheetTable } from '@/components/export/sheet-table';
import type { Figure, MoneyFigure } from './economics-kit';
import { indexFeed } from './economics-feed';
import { indexSamplings } from './economics-growth';
import { figureText, moneyText, periodLine, reasonLines } from './economics-report';
import { indexExpenses, type ShareKey } from './economics-share';
import { indexDeaths, indexSales } from './economics-table';
import { CostMemo, wholeCostRows, type CostIndexes, type CostRecords, type CostSpan, type WholeCostRow } from './economics-cost';
import { rememberLast, type ReportDocument, type ReportResult } from './report-kit';
import type { ReportPeriod } from './report-period';
import { economicsFigure, economicsMoney } from './report-sheets';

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
export const WHOLE_COST_NOTE_LINES = [
  'Farm expenses are shared among the ponds by pond area × days stocked (the share key).',
  'Lost with Deaths is the part of the costs carried by the fish that died (deaths × costs per fish stocked), already within Total Cost.',
  'Produced is the kilograms harvested plus those still standing; Break-even / kg is what a kilogram of the standing fish must fetch to cover the costs.',
];
export const WHOLE_COST_NOTE = WHOLE_COST_NOTE_LINES.join(' ');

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
  const key = 'missing' in row.shareKey ? row.shareKey.missing : Number.isNaN(row.shareKey.areaM2) ? `${row.pondName} has no area` : undefined;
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
    span === 'cycle' ? "Over: each stock's whole cycle, from its date to its harvest (or today)" : 'Over: the report period',
    ...WHOLE_COST_NOTE_LINES,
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
  return (records) => ({
    feed: feed(records.items, records.purchases, records.feed),
    sales: sales(records.sales),
    deaths: deaths(records.deaths),
    growth: growth(records.samplings),
    expenses: expenses(records.expenses),
  });
}

/** The whole-cost rows over the period or each stock's cycle, as the field chooses. */
export function wholeCostFigures(): (
  records: CostRecords,
  filter: { over: string },
  period: ReportPeriod | null,
  branches?: number,
) => ReportResult<WholeCostRow, null> {
  const indexesOf = createCostIndexes();
  const memo = new CostMemo();
  return (records, filter, period, branches = 1) => {
    const span: CostSpan = filter.over === CYCLE ? 'cycle' : 'period';
    const rows = period === null ? [] : wholeCostRows(records, indexesOf(records), period, span, thisMinute(), branches, memo);
    return { rows, totals: null, document: (company) => wholeCostDocument(rows, company, period!, span) };
  };
}
