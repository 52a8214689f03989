// The reports as spreadsheet tables: the rows and totals the screen shows, with every figure a
// number. Where the screen writes a figure together with its currency sign or unit ("₦1,250",
// "12 kg"), the table carries the number in its column and the currency code or the unit in a
// column of its own, so the figures can be summed and sorted; totals in several currencies take
// one totals row per currency, as the screen stacks them in one cell. Pure.

import { moneyFigure } from '@/components/export/column-sheet';
import { figure, MONEY_FORMAT, type SheetCell, type SheetTable } from '@/components/export/sheet-table';
import { mediumDate } from '@/data/date-format';
import type { CurrencyTotal } from '@/data/money';
import type { FeedAllocation, Purchase, Sale } from '@/data/records';
import { saleRevenue, soldByWeight } from '@/data/sale-amounts';
import { isMissing, type Figure, type MoneyFigure } from './economics-kit';
import { ECONOMICS_HEADERS, economicsCells } from './economics-report';
import type { EconomicsRow } from './economics-table';
import { num, orDash, type ReportResult } from './report-kit';
import { formatMessage } from '@/i18n/catalogue';
import { fishCauses, type FishRow, type FishTotals, type InventoryRow, type InventoryTotals, type PondRow, type PondTotals } from './stock-reports';
import type { FeedTotals, PurchaseTotals, SalesTotals } from './transaction-reports';
import { word, WORDS } from './report-words';

const money = (amount: number) => figure(amount, MONEY_FORMAT);
/** As the screen rounds it: two places at most. */
const twoPlaces = (value: number) => (Number.isFinite(value) ? Math.round(value * 100) / 100 : 0);

/**
 * The totals rows: `first` carries the figures that have one total, followed by the first
 * currency's sum; each further currency gets a row of its own with only its code and sum.
 */
function totalsByCurrency(width: number, first: SheetCell[], currencyColumn: number, sumColumn: number, sums: readonly CurrencyTotal[]): SheetCell[][] {
  const rows: SheetCell[][] = [first];
  sums.forEach((total, index) => {
    const row = index === 0 ? first : new Array<SheetCell>(width).fill('');
    row[currencyColumn] = total.currency;
    row[sumColumn] = money(total.sum);
    if (index > 0) rows.push(row);
  });
  return rows;
}

export function inventorySheet({ rows, totals }: ReportResult<InventoryRow, InventoryTotals>): SheetTable {
  const headers = ['Date', 'Item', 'Unit', 'Remaining Qty', 'Remaining Weight', 'Currency', 'Remaining Cost'];
  return {
    title: 'Inventory Report',
    headers,
    rows: rows.map((row) => [
      mediumDate(row.item.createdAt),
      orDash(row.item.name),
      row.item.unit ?? '',
      twoPlaces(row.remainingQty),
      row.remainingWeight,
      row.currency,
      money(twoPlaces(row.remainingCost)),
    ]),
    totals: totalsByCurrency(
      headers.length,
      ['', word(WORDS.totals), '', twoPlaces(totals.remainingQty), totals.remainingWeight, '', ''],
      5,
      6,
      totals.costs.map((total) => ({ currency: total.currency, sum: twoPlaces(total.sum) })),
    ),
  };
}

export function pondSheet({ rows, totals }: ReportResult<PondRow, PondTotals>): SheetTable {
  return {
    title: 'Pond Report',
    headers: ['Date', 'Name', 'Length', 'Width', 'Unit', 'Area'],
    rows: rows.map(({ pond, area }) => [mediumDate(pond.createdAt), orDash(pond.name), num(pond.length), num(pond.width), pond.unit ?? '', area]),
    totals: [['', word(WORDS.pondCount, { count: totals.count }), '', '', totals.unitsAgree ? totals.unit : word(WORDS.mixedCell), totals.area]],
  };
}

export function fishSheet(result: ReportResult<FishRow, FishTotals>): SheetTable {
  const { rows, totals } = result;
  return {
    title: 'Fish Inventory Report',
    headers: ['Product name', 'Pond', 'Total fish', 'Sold', 'Dead', 'Remaining'],
    rows: rows.map(({ product, stock }) => [orDash(product.name), orDash(product.pondName), stock.total, stock.sold, stock.dead, stock.remaining]),
    totals: [[word(WORDS.overall), '', totals.total, totals.sold, totals.dead, totals.remaining], ...fishCauses(result).map((c) => [word(WORDS.deadOfCause, { cause: formatMessage(c.label) }), '', '', '', c.dead, ''])],
  };
}

export function purchaseSheet({ rows, totals }: ReportResult<Purchase, PurchaseTotals>): SheetTable {
  const headers = ['Date', 'Invoice', 'Item', 'Vendor', 'Currency', 'Cost', 'Qty', 'Sum Cost', 'Weight', 'Unit'];
  return {
    title: 'Purchase Report',
    headers,
    rows: rows.map((line) => [
      mediumDate(line.createdAt),
      orDash(line.invoiceNumber),
      line.itemName ?? '',
      orDash(line.vendorName),
      line.currency,
      money(num(line.cost)),
      num(line.quantity),
      money(num(line.sumCost)),
      num(line.sumWeight),
      line.unit ?? '',
    ]),
    totals: totalsByCurrency(headers.length, ['', '', word(WORDS.totals), '', '', '', totals.quantity, '', totals.weight, ''], 4, 7, totals.costs),
  };
}

export function feedSheet({ rows, totals }: ReportResult<FeedAllocation, FeedTotals>): SheetTable {
  return {
    title: 'Feed Allocation Report',
    headers: ['Date', 'Product', 'Pond', 'Qty Used', 'Used', 'Unit'],
    rows: rows.map((allocation) => {
      const used = num(allocation.quantityUsed);
      return [mediumDate(allocation.createdAt), orDash(allocation.itemName), orDash(allocation.pondName), twoPlaces(used), used, allocation.unit ?? ''];
    }),
    totals: [['', '', word(WORDS.overallUsed), twoPlaces(totals.qtyUsed), totals.used, totals.unitsAgree ? totals.unit : word(WORDS.mixedUnitsCell)]],
  };
}

export function salesSheet({ rows, totals }: ReportResult<Sale, SalesTotals>): SheetTable {
  // Whether a line's price is per fish or per kg, and its weight, come after the columns as they always were.
  const headers = ['Date', 'Sales ID', 'Customer', 'Product Sold', 'Currency', 'Unit Price', 'Quantity', 'Sum Cost', 'Price Per', 'Weight Sold', 'Weight Unit'];
  return {
    title: 'Sales Report',
    headers,
    rows: rows.map((line) => [
      mediumDate(line.createdAt),
      line.salesId ?? '',
      line.customerName ?? '',
      line.productName ?? '',
      line.currency,
      money(num(line.salesPrice)),
      num(line.quantitySold),
      money(saleRevenue(line)),
      soldByWeight(line) ? 'kg' : 'fish',
      soldByWeight(line) ? num(line.weightSold) : '',
      soldByWeight(line) ? (line.weightUnit ?? 'Kg') : '',
    ]),
    totals: totalsByCurrency(headers.length, ['', '', '', word(WORDS.overall), '', '', totals.quantity, '', '', '', ''], 4, 7, totals.sales),
  };
}

// ---- Pond economics ----

/** A single figure as a number, to two places as the screen shows it; a dash or a range stays the screen's text. */
export function economicsFigure(value: Figure, text: string, format?: string): SheetCell {
  if (isMissing(value) || (value.low !== undefined && value.high !== undefined)) return text;
  const shown = twoPlaces(value.value);
  return format === undefined ? shown : figure(shown, format);
}

/** An amount in one currency as a number shown with its sign; several currencies or a range stay text. */
export function economicsMoney(value: MoneyFigure, text: string): SheetCell {
  if (isMissing(value)) return text;
  if (value.amounts.length === 0) return 0;
  const [amount] = value.amounts;
  if (value.amounts.length > 1 || (amount.low !== undefined && amount.high !== undefined)) return text;
  return moneyFigure(amount.currency, amount.value, text);
}

/**
 * The economics rows with the screen's columns, each figure a number. An amount keeps its currency
 * sign through its number format, and CSV writes it as the screen's text: a row's amounts may be in
 * any currency, and CSV has no other place for the sign.
 */
export function economicsSheet(rows: readonly EconomicsRow[], locale?: string): SheetTable {
  return {
    title: 'Pond Economics Report',
    headers: ECONOMICS_HEADERS,
    rows: rows.map((row) => {
      const texts = economicsCells(row, locale);
      return [
        row.name,
        row.pondName,
        row.stocked,
        row.alive,
        economicsFigure(row.survival, texts[4], 'General"%"'),
        economicsFigure(row.weight, texts[5], 'General" g"'),
        texts[6],
        economicsFigure(row.biomass, texts[7]),
        economicsFigure(row.sold, texts[8]),
        economicsFigure(row.gained, texts[9]),
        economicsFigure(row.feedKg, texts[10]),
        economicsMoney(row.feedCost, texts[11]),
        economicsFigure(row.fcr, texts[12]),
        economicsMoney(row.costPerKg, texts[13]),
        economicsMoney(row.revenue, texts[14]),
        economicsMoney(row.margin, texts[15]),
        texts[16],
        economicsFigure(row.feedToTarget, texts[17]),
      ];
    }),
  };
}
