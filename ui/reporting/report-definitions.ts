// The reports of the reports screen, each as one definition (see report-definition.ts): the stock
// reports and the transaction reports from their modules, the pond economics with its whole cost,
// and the profit and loss.

import { formatMessage } from '@/i18n/catalogue';
import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import { defineMessages } from '@/i18n/messages';
import { columns, defineReport, type ReportColumn } from './report-definition';
import { word, WORDS } from './report-words';
import { ECONOMICS_HEADERS, economicsCells, economicsFigures, economicsTitles, hasRanges } from './economics-report';
import { RANGE_NOTE } from './economics-growth';
import type { EconomicsRow } from './economics-table';
import { CYCLE, WHOLE_COST_HEADERS, wholeCostNote, wholeCostCells, wholeCostFigures, wholeCostSheet, wholeCostTitles } from './whole-cost-report';
import type { WholeCostRow } from './economics-cost';
import { PROFIT_LOSS_HEADERS, profitLossNote, profitLossCells, profitLossFigures, profitLossSheet, type ProfitLossRow } from './profit-loss';
import { economicsSheet, feedSheet, fishSheet, inventorySheet, pondSheet, purchaseSheet, salesSheet } from './report-sheets';
import {
  costTotalTexts,
  FISH_HEADERS,
  fishCells,
  fishCauses,
  fishInventoryReport,
  INVENTORY_HEADERS,
  inventoryCells,
  inventoryReport,
  POND_HEADERS,
  pondCells,
  pondFooterText,
  pondReport,
} from './stock-reports';
import {
  customerOptions,
  feedAllocationReport,
  feedCells,
  feedUsedText,
  FEED_HEADERS,
  invoiceOptions,
  moneyTexts,
  pondOptions,
  purchaseCells,
  purchaseReport,
  PURCHASE_HEADERS,
  SALES_HEADERS,
  salesCells,
  salesReport,
} from './transaction-reports';

const FIELDS = defineMessages({
  pond: { id: 'report.field.pond', defaultMessage: 'Pond' },
  allPonds: { id: 'report.field.allPonds', defaultMessage: 'All ponds' },
  customer: { id: 'report.field.customer', defaultMessage: 'Customer' },
  allCustomers: { id: 'report.field.allCustomers', defaultMessage: 'All customers' },
  target: { id: 'report.field.target', defaultMessage: 'Target weight (g per fish)' },
  over: { id: 'report.field.over', defaultMessage: 'Over' },
  reportPeriod: { id: 'report.field.reportPeriod', defaultMessage: 'The report period' },
  wholeCycle: { id: 'report.field.wholeCycle', defaultMessage: "Each stock's whole cycle" },
});

const RIGHT = 'text-right';
const LOW_STOCK = 'font-bold text-destructive';

export const INVENTORY_REPORT = defineReport({
  stores: ['items', 'purchases', 'feed'],
  fields: {},
  figures: () => (records, _filter, period) => inventoryReport(records, period),
  branchId: (row) => row.item.id,
  columns: columns(INVENTORY_HEADERS),
  cells: inventoryCells,
  cellClass: (row, column) => (row.lowStock && (column === 3 || column === 4) ? LOW_STOCK : undefined),
  footer: ({ totals }) => [
    { span: 3, className: RIGHT, text: word(WORDS.totals) },
    { text: twoDecimalFigure(totals.remainingQty) },
    { text: plainFigure(totals.remainingWeight) },
    { lines: costTotalTexts(totals.costs) },
  ],
  sheet: inventorySheet,
});

export const PURCHASE_REPORT = defineReport({
  stores: ['purchases'],
  fields: { invoices: { kind: 'invoices', options: (records) => invoiceOptions(records.purchases) } },
  figures: () => (records, filter, period) => purchaseReport(records.purchases, filter, period),
  branchId: (row) => row.id,
  columns: columns(PURCHASE_HEADERS),
  cells: purchaseCells,
  footer: ({ totals }) => [
    { span: 5, className: RIGHT, text: word(WORDS.totals) },
    { text: plainFigure(totals.quantity) },
    { lines: moneyTexts(totals.costs) },
    { text: plainFigure(totals.weight) },
  ],
  sheet: purchaseSheet,
});

export const FEED_REPORT = defineReport({
  stores: ['feed', 'purchases', 'ponds'],
  fields: {
    invoices: { kind: 'invoices', options: (records) => invoiceOptions(records.purchases) },
    pond: { kind: 'choice', label: FIELDS.pond, allLabel: FIELDS.allPonds, options: (records) => pondOptions(records.ponds) },
  },
  figures: () => (records, filter, period) => feedAllocationReport(records, filter, period),
  branchId: (row) => row.id,
  columns: columns(FEED_HEADERS),
  cells: feedCells,
  footer: ({ totals }) => [
    { span: 3, className: RIGHT, text: word(WORDS.overallUsed) },
    { text: twoDecimalFigure(totals.qtyUsed) },
    { text: feedUsedText(totals) },
  ],
  sheet: feedSheet,
});

export const POND_REPORT = defineReport({
  stores: ['ponds'],
  fields: {},
  figures: () => (records, _filter, period) => pondReport(records.ponds, period),
  branchId: (row) => row.pond.id,
  columns: columns(POND_HEADERS, { 1: 'font-medium' }),
  cells: pondCells,
  footer: ({ totals }) => [{ span: 3, className: RIGHT, text: word(WORDS.totals) }, { text: pondFooterText(totals) }],
  sheet: pondSheet,
});

export const SALES_REPORT = defineReport({
  stores: ['sales', 'customers'],
  fields: { customer: { kind: 'choice', label: FIELDS.customer, allLabel: FIELDS.allCustomers, options: (records) => customerOptions(records.customers) } },
  figures: () => (records, filter, period) => salesReport(records.sales, filter, period),
  branchId: (row) => row.id,
  columns: columns(SALES_HEADERS, { 1: 'font-mono text-xs', 4: RIGHT, 5: RIGHT, 6: `${RIGHT} font-bold` }),
  cells: salesCells,
  footer: ({ totals }) => [
    { span: 4, className: RIGHT, text: word(WORDS.overallQuantityTotal) },
    {},
    { className: RIGHT, text: plainFigure(totals.quantity) },
    { className: RIGHT, lines: moneyTexts(totals.sales) },
  ],
  sheet: salesSheet,
});

export const FISH_REPORT = defineReport({
  stores: ['products', 'sales', 'deaths'],
  fields: {},
  figures: () => (records, _filter, period) => fishInventoryReport(records, period),
  branchId: (row) => row.product.id,
  columns: columns(FISH_HEADERS, {
    0: 'font-medium',
    2: RIGHT,
    3: RIGHT,
    4: RIGHT,
    5: `${RIGHT} font-bold`,
  }),
  cells: fishCells,
  footer: (result) => [
    { span: 2, className: RIGHT, text: word(WORDS.overall) },
    ...[result.totals.total, result.totals.sold].map((value) => ({ className: RIGHT, text: plainFigure(value) })),
    // The dead of the period by cause below their total, once deaths name causes.
    { className: RIGHT, lines: [plainFigure(result.totals.dead), ...fishCauses(result).map((c) => `${formatMessage(c.label)}: ${plainFigure(c.dead)}`)] },
    { className: RIGHT, text: plainFigure(result.totals.remaining) },
  ],
  sheet: fishSheet,
});

/** Names and dates stay on one line; figures align right, several currencies one per line, a range never broken at its dash. */
const ECONOMICS_COLUMNS: ReportColumn[] = ECONOMICS_HEADERS.map((header, index) => ({
  header,
  className: index < 2 || index === 6 || index === 16 ? 'whitespace-nowrap' : 'text-right whitespace-pre',
}));

/** A row's cell texts, written once however often the table draws it. */
function remembered<Row extends object>(cellsOf: (row: Row) => string[]): (row: Row) => string[] {
  const texts = new WeakMap<Row, string[]>();
  return (row) => {
    let cells = texts.get(row);
    if (cells === undefined) texts.set(row, (cells = cellsOf(row)));
    return cells;
  };
}

export const ECONOMICS_REPORT = defineReport({
  stores: ['products', 'items', 'purchases', 'feed', 'sales', 'deaths', 'samplings'],
  period: 'all',
  fields: { target: { kind: 'amount', id: 'economics-target', label: FIELDS.target, initial: '500' } },
  figures: economicsFigures,
  // A pond's row names its pond; a product's row its product.
  branchId: (row) => row.productId ?? row.pondId,
  columns: ECONOMICS_COLUMNS,
  cells: remembered<EconomicsRow>((row) => economicsCells(row)),
  cellClass: (row, column) => (row.kind === 'pond' ? 'bg-muted/60 font-bold' : column === 0 ? 'font-medium' : undefined),
  cellTitle: (row, column) => economicsTitles(row)[column],
  footer: ({ rows }) => [
    {
      span: ECONOMICS_HEADERS.length,
      className: 'text-left text-xs font-normal whitespace-normal text-muted-foreground',
      text: hasRanges(rows) ? `${word(RANGE_NOTE)} ${word(WORDS.missingNote)}` : word(WORDS.missingNote),
    },
  ],
  sheet: ({ rows }) => economicsSheet(rows),
});

export const WHOLE_COST_REPORT = defineReport({
  stores: ['products', 'ponds', 'items', 'purchases', 'feed', 'sales', 'deaths', 'samplings', 'expenses'],
  period: 'all',
  fields: {
    over: { kind: 'choice', label: FIELDS.over, allLabel: FIELDS.reportPeriod, options: () => [{ value: CYCLE, label: word(FIELDS.wholeCycle) }] },
  },
  figures: wholeCostFigures,
  branchId: (row) => row.productId ?? row.pondId,
  columns: WHOLE_COST_HEADERS.map((header, index) => ({
    header,
    className: index < 4 || index === 9 ? 'whitespace-nowrap' : 'text-right whitespace-pre-line',
  })),
  cells: remembered<WholeCostRow>((row) => wholeCostCells(row)),
  cellClass: (row, column) => (row.kind === 'pond' ? 'bg-muted/60 font-bold' : column === 0 ? 'font-medium' : undefined),
  cellTitle: (row, column) => wholeCostTitles(row)[column],
  footer: () => [
    {
      span: WHOLE_COST_HEADERS.length,
      className: 'text-left text-xs font-normal whitespace-normal text-muted-foreground',
      text: `${wholeCostNote()} ${word(WORDS.missingNote)}`,
    },
  ],
  sheet: ({ rows }) => wholeCostSheet(rows),
});

export const PROFIT_LOSS_REPORT = defineReport({
  stores: ['products', 'ponds', 'items', 'purchases', 'feed', 'sales', 'expenses'],
  fields: {},
  figures: profitLossFigures,
  // A pond's lines name their pond; the farm's lines their branch's position, which reads back as that branch.
  branchId: (row) => row.pondId ?? row.branch,
  columns: columns(PROFIT_LOSS_HEADERS, { 0: 'whitespace-nowrap font-medium', 3: `${RIGHT} whitespace-nowrap` }),
  cells: remembered<ProfitLossRow>((row) => profitLossCells(row)),
  cellClass: (row) => (row.kind === 'profit' ? 'bg-muted/60 font-bold' : undefined),
  cellTitle: (row, column) => (column === 3 && typeof row.amount !== 'number' ? row.amount.missing : undefined),
  footer: () => [{ span: PROFIT_LOSS_HEADERS.length, className: 'text-left text-xs font-normal whitespace-normal text-muted-foreground', text: profitLossNote() }],
  sheet: ({ rows }) => profitLossSheet(rows),
});
