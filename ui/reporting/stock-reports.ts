// The three reports of what the business holds: items left with their value, the ponds with their
// areas, and the fish stock of every product. Registers are chosen by their registration moment;
// the item figures count every purchase line and allocation whatever its date, while the fish
// stock counts only the sales and deaths of the period.

import { formatMessage } from '@/i18n/catalogue';
import { causesText, deathsByCause, type CauseCount } from '@/data/death-causes';
import type { Death, FeedAllocation, Item, Pond, Product, Purchase, Sale } from '@/data/records';
import { itemFigures, productStocks, type ProductStock } from '@/data/stock';
import { currencyTotals, moneyTextTwoPlaces, type CurrencyTotal } from '@/data/money';
import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import { mediumDate } from '@/data/date-format';
import { inPeriod, inPeriodEndExcluded, type ReportPeriod } from './report-period';
import { newestFirst, num, orDash, periodSlice, rememberLast, type ReportResult } from './report-kit';
import { word, WORDS } from './report-words';

/** Ascending `createdAt`, equal times by ascending `id`. */
const oldestFirst = (a: { id: number; createdAt: number }, b: { id: number; createdAt: number }) => a.createdAt - b.createdAt || a.id - b.id;

// ---- Inventory ----

export interface InventoryRecords {
  items: readonly Item[];
  purchases: readonly Purchase[];
  feed: readonly FeedAllocation[];
}

export interface InventoryRow {
  item: Item;
  /** Remaining units R. */
  remainingQty: number;
  /** Remaining weight W, never below 0. */
  remainingWeight: number;
  remainingCost: number;
  currency: string;
  lowStock: boolean;
}

export interface InventoryTotals {
  remainingQty: number;
  remainingWeight: number;
  costs: CurrencyTotal[];
}

export const INVENTORY_HEADERS = ['Date', 'Item', 'Unit', 'Remaining Qty', 'Remaining Weight', 'Remaining Cost'];

/** Valued in the currency of an item's line with the highest id; an item without lines in NGN. */
const CURRENCY_WITHOUT_LINES = 'NGN';

/** Per item: the stock figures and the currency of its last line in store order. */
const itemValuation = rememberLast((items: readonly Item[], purchases: readonly Purchase[], feed: readonly FeedAllocation[]) => {
  const { totals, stocks } = itemFigures(items, purchases, feed);
  const lastLine = new Map<number, Purchase>();
  for (const line of purchases) {
    const seen = lastLine.get(line.itemId);
    if (seen === undefined || line.id > seen.id) lastLine.set(line.itemId, line);
  }
  return { totals, stocks, lastLine };
});

export function inventoryCells(row: InventoryRow): string[] {
  return [
    mediumDate(row.item.createdAt),
    orDash(row.item.name),
    row.item.unit ?? '',
    twoDecimalFigure(row.remainingQty),
    `${plainFigure(row.remainingWeight)} ${row.item.unit ?? ''}`,
    moneyTextTwoPlaces(row.currency, row.remainingCost),
  ];
}

export const costTotalTexts = (costs: readonly CurrencyTotal[]): string[] =>
  costs.map((total) => moneyTextTwoPlaces(total.currency, total.sum));

export function inventoryReport(records: InventoryRecords, period: ReportPeriod | null): ReportResult<InventoryRow, InventoryTotals> {
  const { items, purchases, feed } = records;
  const valuation = itemValuation(items, purchases, feed);
  const chosen = period === null ? [] : items.filter((item) => inPeriodEndExcluded(item.createdAt, period)).sort(oldestFirst);

  const rows: InventoryRow[] = chosen.map((item) => {
    const stock = valuation.stocks.get(item.id);
    const bought = valuation.totals.get(item.id);
    const boughtWeight = stock?.totalWeight ?? 0;
    const remainingWeight = Math.max(0, boughtWeight - (stock?.allocatedWeight ?? 0));
    const unitWeight = num(item.weight);
    const remainingQty = unitWeight > 0 ? remainingWeight / unitWeight : 0;
    const unitCost = bought !== undefined && bought.totalQty > 0 ? bought.totalCost / bought.totalQty : 0;
    return {
      item,
      remainingQty,
      remainingWeight,
      remainingCost: remainingQty * unitCost,
      currency: valuation.lastLine.get(item.id)?.currency ?? CURRENCY_WITHOUT_LINES,
      lowStock: boughtWeight > 0 && remainingWeight <= 0.2 * boughtWeight,
    };
  });

  let remainingQty = 0;
  let remainingWeight = 0;
  for (const row of rows) {
    remainingQty += row.remainingQty;
    remainingWeight += row.remainingWeight;
  }
  const totals: InventoryTotals = { remainingQty, remainingWeight, costs: currencyTotals(rows, (row) => row.remainingCost) };

  return {
    rows,
    totals,
    document: (company) => ({
      company,
      title: 'Inventory Report',
      orientation: 'portrait',
      headers: INVENTORY_HEADERS,
      rows: rows.map(inventoryCells),
      totals: ['', word(WORDS.totals), '', twoDecimalFigure(remainingQty), plainFigure(remainingWeight), costTotalTexts(totals.costs).join(' + ')],
      summary: [
        word(WORDS.totalItems, { count: rows.length }),
        word(WORDS.totalRemainingQty, { quantity: twoDecimalFigure(remainingQty) }),
        word(WORDS.totalRemainingWeight, { weight: plainFigure(remainingWeight) }),
      ],
    }),
  };
}

// ---- Ponds ----

export interface PondRow {
  pond: Pond;
  area: number;
}

export interface PondTotals {
  count: number;
  area: number;
  /** The unit of the first row; empty without rows. */
  unit: string;
  unitsAgree: boolean;
}

export const POND_HEADERS = ['Date', 'Name', 'Size', 'Area'];
const POND_PDF_HEADERS = ['Date', 'Name', 'Length', 'Width', 'Unit', 'Area'];

const areaText = (area: number, unit: string) => `${plainFigure(area)} ${unit}²`;

export function pondCells(row: PondRow): string[] {
  const { pond } = row;
  return [
    mediumDate(pond.createdAt),
    orDash(pond.name),
    `${plainFigure(num(pond.length))} × ${plainFigure(num(pond.width))} ${pond.unit ?? ''}`,
    areaText(row.area, pond.unit ?? ''),
  ];
}

/** "1200 m²" when every pond has the same unit, else "1200 (mixed)". */
export function pondTotalAreaText(totals: PondTotals): string {
  return totals.unitsAgree ? areaText(totals.area, totals.unit) : word(WORDS.mixed, { figure: plainFigure(totals.area) });
}

/** "3 ponds · 1200 m²". */
export function pondFooterText(totals: PondTotals): string {
  return word(WORDS.pondsAndArea, { count: totals.count, area: pondTotalAreaText(totals) });
}

export function pondReport(ponds: readonly Pond[], period: ReportPeriod | null): ReportResult<PondRow, PondTotals> {
  const chosen = period === null ? [] : ponds.filter((pond) => inPeriodEndExcluded(pond.createdAt, period)).sort(oldestFirst);
  const rows: PondRow[] = chosen.map((pond) => ({ pond, area: num(pond.length) * num(pond.width) }));
  let area = 0;
  for (const row of rows) area += row.area;
  const unit = rows.length > 0 ? (rows[0].pond.unit ?? '') : '';
  const unitsAgree = rows.every((row) => (row.pond.unit ?? '') === unit);
  const totals: PondTotals = { count: rows.length, area, unit, unitsAgree };

  return {
    rows,
    totals,
    document: (company) => ({
      company,
      title: 'Pond Report',
      orientation: 'portrait',
      headers: POND_PDF_HEADERS,
      rows: rows.map((row) => [
        mediumDate(row.pond.createdAt),
        orDash(row.pond.name),
        row.pond.length,
        row.pond.width,
        row.pond.unit ?? '',
        areaText(row.area, row.pond.unit ?? ''),
      ]),
      totals: ['', word(WORDS.totalPondsCell, { count: rows.length }), '', '', '', pondTotalAreaText(totals)],
      summary: [
        word(WORDS.totalPonds, { count: rows.length }),
        word(WORDS.totalArea, { area: unitsAgree ? areaText(area, unit) : word(WORDS.mixedUnits, { figure: plainFigure(area) }) }),
      ],
    }),
  };
}

// ---- Fish inventory ----

export interface FishRecords {
  products: readonly Product[];
  sales: readonly Sale[];
  deaths: readonly Death[];
}

export interface FishRow {
  product: Product;
  stock: ProductStock;
}

export type FishTotals = ProductStock;

export const FISH_HEADERS = ['Product name', 'Pond', 'Total fish', 'Sold', 'Dead', 'Remaining'];
const FISH_PDF_HEADERS = ['Product', 'Pond', 'Total Fish', 'Sold', 'Dead', 'Remaining'];

const salesNewestFirst = rememberLast((sales: readonly Sale[]) => newestFirst(sales));
const deathsNewestFirst = rememberLast((deaths: readonly Death[]) => newestFirst(deaths));

/** Sale lines of the period, newest first; shared with the sales report, which sorts the same way. */
export function periodSales(sales: readonly Sale[], period: ReportPeriod | null): readonly Sale[] {
  return periodSlice(salesNewestFirst(sales), period);
}

export function fishCells({ product, stock }: FishRow): string[] {
  return [orDash(product.name), orDash(product.pondName), ...[stock.total, stock.sold, stock.dead, stock.remaining].map(plainFigure)];
}

/** The fish inventory with the dead of its products in the period counted by cause. */
export interface FishReport extends ReportResult<FishRow, FishTotals> {
  causes: readonly CauseCount[];
}

/** The dead by cause of a fish inventory's result; none for any other result. */
export const fishCauses = (result: ReportResult<FishRow, FishTotals>): readonly CauseCount[] => ('causes' in result ? (result as FishReport).causes : []);

export function fishInventoryReport(records: FishRecords, period: ReportPeriod | null): FishReport {
  const chosen =
    period === null
      ? []
      : records.products
          .filter((product) => inPeriod(product.createdAt, period))
          .sort((a, b) => b.createdAt - a.createdAt || b.id - a.id);
  const deaths = periodSlice(deathsNewestFirst(records.deaths), period);
  const stocks = productStocks(chosen, periodSales(records.sales, period), deaths);
  const chosenIds = new Set(chosen.map((product) => product.id));
  const chosenDeaths = deaths.filter((death) => chosenIds.has(death.productId));
  // Deaths recorded before causes were asked for leave the report as it always read.
  const causes = chosenDeaths.some((death) => death.cause) ? deathsByCause(chosenDeaths) : [];
  const rows: FishRow[] = chosen.map((product) => ({ product, stock: stocks.get(product.id)! }));
  const totals: FishTotals = { total: 0, sold: 0, dead: 0, remaining: 0 };
  for (const { stock } of rows) {
    totals.total += stock.total;
    totals.sold += stock.sold;
    totals.dead += stock.dead;
    totals.remaining += stock.remaining;
  }

  return {
    rows,
    totals,
    causes,
    document: (company) => ({
      company,
      title: 'Fish Inventory Report',
      orientation: 'portrait',
      headers: FISH_PDF_HEADERS,
      rows: rows.map(({ product, stock }) => [
        orDash(product.name),
        orDash(product.pondName),
        stock.total,
        stock.sold,
        stock.dead,
        stock.remaining,
      ]),
      totals: [word(WORDS.overall), '', totals.total, totals.sold, totals.dead, totals.remaining],
      summary: [
        word(WORDS.products, { count: rows.length }),
        word(WORDS.overallTotalFish, { count: plainFigure(totals.total) }),
        word(WORDS.overallRemaining, { count: plainFigure(totals.remaining) }),
        ...(causes.length ? [word(WORDS.deathsByCause, { causes: causesText(causes, formatMessage, plainFigure) })] : []),
      ],
    }),
  };
}
