// A day's entries for every pond at once: per pond the feed given (item and quantity), the dead
// (stock, count, cause) and a water reading. A row left blank is skipped. Each part is checked as
// its own dialog checks it; the whole day is written only when every row is good, and a bad row
// is named by its number and pond.

import { readDecimal } from '@/components/decimal-entry';
import { isDeathCause } from '@/data/death-causes';
import type { Item, NewDeath, NewFeedAllocation, NewWaterReading, Pond, Product } from '@/data/records';
import { WATER_PARAMETERS } from '@/data/water';
import { NO_WATER_FIGURES, waterFigureProblems, waterFiguresToWrite, type WaterFigures } from '@/components/water-entry';
import { readNumber } from './entries';
import { allocationFormFigures, newAllocation, type FeedFigures } from './feed-figures';
import { plainFigure } from '@/data/number-format';

export interface DayRow extends WaterFigures {
  pondId: number;
  /** '' or an item id. */
  itemId: string;
  feedQty: string;
  /** '' or a product id; set ahead when the pond holds one stock. */
  productId: string;
  dead: string;
  /** '' or a cause. */
  cause: string;
}

/** The stocks of a pond, by name. */
export const pondStocks = (products: readonly Product[], pondId: number): Product[] =>
  products.filter((p) => p.pondId === pondId).sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true }));

export function blankDayRow(pond: Pick<Pond, 'id'>, products: readonly Product[]): DayRow {
  const stocks = pondStocks(products, pond.id);
  return { ...NO_WATER_FIGURES, pondId: pond.id, itemId: '', feedQty: '', productId: stocks.length === 1 ? String(stocks[0]!.id) : '', dead: '', cause: '' };
}

/**
 * The sheet's rows after the ponds or stocks changed (or were first read): a row per pond in the
 * order given, what was typed kept, and a stock chosen ahead again where the one chosen is no
 * longer the pond's.
 */
export function followPonds(current: readonly DayRow[], ponds: readonly Pick<Pond, 'id'>[], products: readonly Product[]): DayRow[] {
  return ponds.map((pond) => {
    const kept = current.find((row) => row.pondId === pond.id);
    if (!kept) return blankDayRow(pond, products);
    if (kept.productId === '' || !pondStocks(products, pond.id).some((p) => String(p.id) === kept.productId)) {
      return { ...kept, productId: blankDayRow(pond, products).productId };
    }
    return kept;
  });
}

const typed = (text: string) => text.trim() !== '';
const feedTyped = (row: DayRow) => typed(row.itemId) || typed(row.feedQty);
const deathTyped = (row: DayRow) => typed(row.dead) || typed(row.cause);
const waterTyped = (row: DayRow) => WATER_PARAMETERS.some(({ key }) => typed(row[key]));

/** Whether nothing was entered on the row (a stock chosen ahead counts as nothing). */
export const isBlankRow = (row: DayRow): boolean => !feedTyped(row) && !deathTyped(row) && !waterTyped(row);

export interface DayContext {
  ponds: readonly Pond[];
  items: readonly Item[];
  products: readonly Product[];
  feedFigures: FeedFigures;
  /** The moment every record of the day is written at. */
  moment: number;
}

export interface DayRecords {
  feed: NewFeedAllocation[];
  deaths: NewDeath[];
  readings: NewWaterReading[];
  /** How many rows had entries. */
  rows: number;
}

export interface RowProblem {
  /** 1-based, as the screen numbers its rows. */
  row: number;
  pondName: string;
  text: string;
}

export const rowProblemText = (problem: RowProblem): string => `Row ${problem.row} (${problem.pondName}): ${problem.text}`;

/** The records of the day, or the problems of its rows; nothing is written unless there are none. */
export function dayEntriesToWrite(rows: readonly DayRow[], context: DayContext): { records: DayRecords } | { problems: RowProblem[] } {
  const ponds = new Map(context.ponds.map((p) => [p.id, p]));
  const items = new Map(context.items.map((i) => [String(i.id), i]));
  const products = new Map(context.products.map((p) => [String(p.id), p]));
  const records: DayRecords = { feed: [], deaths: [], readings: [], rows: 0 };
  const problems: RowProblem[] = [];
  /** Feed entered so far per item, to check each against what is left of it. */
  const usedByItem = new Map<number, number>();

  rows.forEach((row, index) => {
    if (isBlankRow(row)) return;
    const pond = ponds.get(row.pondId);
    const problem = (text: string) => problems.push({ row: index + 1, pondName: pond?.name ?? `#${row.pondId}`, text });
    if (!pond) {
      problem('this pond no longer exists');
      return;
    }
    records.rows += 1;

    if (feedTyped(row)) {
      const item = items.get(row.itemId);
      const quantity = readNumber(row.feedQty);
      if (!item) problem('pick the feed item');
      else if (!(quantity > 0)) problem('the feed quantity must be a number above 0');
      else {
        const used = (usedByItem.get(item.id) ?? 0) + quantity;
        usedByItem.set(item.id, used);
        const figures = allocationFormFigures(context.feedFigures, item.id, String(used));
        if (figures.exceeds) problem(`${plainFigure(used)} ${item.unit} of ${item.name} exceeds the ${plainFigure(figures.currentlyRemaining)} ${item.unit} remaining`);
        else records.feed.push(newAllocation(item, pond, quantity, context.moment));
      }
    }

    if (deathTyped(row)) {
      const product = products.get(row.productId);
      const dead = readNumber(row.dead);
      if (!product || product.pondId !== pond.id) problem('pick the stock the dead fish were of');
      else if (!(dead > 0)) problem('enter a valid number of dead fish');
      else {
        const death: NewDeath = { productId: product.id, productName: product.name, quantity: readDecimal(row.dead), createdAt: context.moment };
        if (isDeathCause(row.cause)) death.cause = row.cause;
        records.deaths.push(death);
      }
    }

    if (waterTyped(row)) {
      const figureProblems = waterFigureProblems(row);
      if (figureProblems.length) figureProblems.forEach((text) => problem(text));
      else records.readings.push({ pondId: pond.id, pondName: pond.name, ...waterFiguresToWrite(row), note: '', createdAt: context.moment });
    }
  });

  return problems.length ? { problems } : { records };
}

/** "Saved the day's entries of 3 ponds: 2 feed allocations, 1 death record, 3 water readings." */
export function daySavedText(records: DayRecords): string {
  const count = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
  return (
    `Saved the day's entries of ${count(records.rows, 'pond', 'ponds')}: ` +
    `${count(records.feed.length, 'feed allocation', 'feed allocations')}, ${count(records.deaths.length, 'death record', 'death records')}, ` +
    `${count(records.readings.length, 'water reading', 'water readings')}.`
  );
}

/** The moment a day's records carry: now for today, midday for another day (local time). */
export function dayMoment(dayStart: number, now: number): number {
  const today = new Date(now).setHours(0, 0, 0, 0);
  return dayStart === today ? now : new Date(dayStart).setHours(12, 0, 0, 0);
}
