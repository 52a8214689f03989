// The pond economics table remembered between writes, pond by pond (see createEconomicsModel): the
// table itself is economics-table.ts, over the indexes of economics-feed.ts, economics-growth.ts
// and the sales and deaths; the harvest planner is economics-planner.ts.

import type { Death, FeedAllocation, Product, Sale, Sampling } from '@/data/records';
import { num, type EconomicsRecords } from './economics-kit';
import { feedCatalog, indexFeed, type FeedCatalog, type FeedIndex } from './economics-feed';
import { indexSamplings, type GrowthSeries } from './economics-growth';
import {
  economicsRows,
  indexDeaths,
  indexSales,
  pondOrder,
  type DeathsIndex,
  type EconomicsIndexes,
  type EconomicsRow,
  type SalesIndex,
} from './economics-table';
import type { ReportPeriod } from './report-period';

export type PondKey = number | null;
export const pondKey = (pondId: unknown): PondKey => (typeof pondId === 'number' ? pondId : null);

/** Most records a write may change for the model to follow it pond by pond. */
const FOLLOWED_CHANGES = 64;

/**
 * One store's rows split by pond, kept in the rows' own order. The split is made on the first write
 * after the rows were taken whole (a walk in storage order is what reading every record costs; a
 * walk pond by pond is not). A new array of the store that adds, replaces in place (within a pond)
 * or deletes a few rows, the others kept in order, is taken in by touching the groups of those rows
 * alone; rows are compared by identity, as the row cache hands back the same objects for rows that
 * did not change.
 */
export class PondGroups<T, K = PondKey> {
  private rows: readonly T[] = [];
  private split = false;
  private readonly groups = new Map<K, T[]>();

  constructor(private readonly keyOf: (row: T) => K | undefined) {}

  /** Takes `rows` as they are, to be split when first needed. */
  reset(rows: readonly T[]): void {
    this.rows = rows;
    this.split = false;
    this.groups.clear();
  }

  group(pond: K): readonly T[] {
    this.splitNow();
    return this.groups.get(pond) ?? [];
  }

  /** Follows the store to `rows`, adding the ponds it touched to `touched`; false when it cannot. */
  follow(rows: readonly T[], touched: Set<K>): boolean {
    if (rows === this.rows) return true;
    this.splitNow();
    const old = this.rows;
    this.rows = rows;
    if (this.followChanges(old, rows, touched)) return true;
    this.split = false;
    return false;
  }

  private splitNow(): void {
    if (this.split) return;
    this.groups.clear();
    for (let i = 0; i < this.rows.length; i++) this.add(this.rows[i]);
    this.split = true;
  }

  private add(row: T): K | undefined {
    const key = this.keyOf(row);
    if (key === undefined) return undefined;
    const group = this.groups.get(key);
    if (group) group.push(row);
    else this.groups.set(key, [row]);
    return key;
  }

  private remove(row: T, touched: Set<K>): void {
    const key = this.keyOf(row);
    if (key === undefined) return;
    const group = this.groups.get(key)!;
    group.splice(group.indexOf(row), 1);
    touched.add(key);
  }

  private followChanges(old: readonly T[], rows: readonly T[], touched: Set<K>): boolean {
    let changes = 0;
    let i = 0;
    let j = 0;
    while (i < old.length && j < rows.length) {
      if (old[i] === rows[j]) {
        i++;
        j++;
        continue;
      }
      if (++changes > FOLLOWED_CHANGES) return false;
      if (i + 1 < old.length && old[i + 1] === rows[j]) {
        this.remove(old[i++], touched);
        continue;
      }
      const key = this.keyOf(old[i]);
      if (key !== this.keyOf(rows[j])) return false;
      if (key !== undefined) {
        const group = this.groups.get(key)!;
        group[group.indexOf(old[i])] = rows[j];
        touched.add(key);
      }
      i++;
      j++;
    }
    if (old.length - i + rows.length - j + changes > FOLLOWED_CHANGES) return false;
    while (i < old.length) this.remove(old[i++], touched);
    while (j < rows.length) {
      const key = this.add(rows[j++]);
      if (key !== undefined) touched.add(key);
    }
    return true;
  }
}

interface PondBlock<R = EconomicsRow> {
  pond: PondKey;
  rows: R[];
}

/** The rows of a table that comes pond by pond, each pond's stocks then its total, split by pond. */
export function splitByPond<R extends { kind: string; pondId: number | null }>(rows: readonly R[]): PondBlock<R>[] {
  const blocks: PondBlock<R>[] = [];
  let from = 0;
  rows.forEach((row, i) => {
    if (row.kind !== 'pond') return;
    blocks.push({ pond: row.pondId, rows: rows.slice(from, i + 1) });
    from = i + 1;
  });
  return blocks;
}

/** The stores a table remembered pond by pond follows, split by pond; each stock's pond and each pond's stocks. */
export class PondStores {
  pondOfProduct = new Map<number, PondKey>();
  pondProducts = new Map<PondKey, Product[]>();
  readonly ofProduct = (row: { productId?: number | null }): PondKey | undefined =>
    typeof row.productId === 'number' ? this.pondOfProduct.get(row.productId) : undefined;
  readonly sales = new PondGroups<Sale>(this.ofProduct);
  readonly deaths = new PondGroups<Death>(this.ofProduct);
  readonly samplings = new PondGroups<Sampling>(this.ofProduct);
  readonly feed = new PondGroups<FeedAllocation>((row) => (typeof row.pondId === 'number' ? row.pondId : undefined));

  setProducts(products: readonly Product[]): void {
    this.pondOfProduct = new Map();
    this.pondProducts = new Map();
    for (const product of products) {
      const key = pondKey(product.pondId);
      this.pondOfProduct.set(product.id, key);
      const list = this.pondProducts.get(key);
      if (list) list.push(product);
      else this.pondProducts.set(key, [product]);
    }
  }

  /** Takes each store's rows as they are. */
  reset(records: Pick<EconomicsRecords, 'sales' | 'deaths' | 'samplings' | 'feed'>): void {
    this.sales.reset(records.sales);
    this.deaths.reset(records.deaths);
    this.samplings.reset(records.samplings);
    this.feed.reset(records.feed);
  }
}

/**
 * The table for the given records, period and target, remembered pond by pond. The first table,
 * and any table for another period or target, is made whole from the stores' indexes, each
 * remembered on its store's rows. After a write that adds, changes or deletes a few sales, deaths,
 * samplings or feed allocations, only the ponds of those records are indexed and walked again
 * (from their own records) and the other ponds' rows are handed back as they were. A change of the
 * products, items or purchase lines, which reach across ponds, makes the table whole again. The
 * rows are always those `economicsRows` gives for the whole records.
 */
export function createEconomicsModel() {
  let feedKey: readonly unknown[] = [];
  let feedIndex: FeedIndex | null = null;
  let salesKey: readonly Sale[] | null = null;
  let salesIndex: SalesIndex | null = null;
  let deathsKey: readonly Death[] | null = null;
  let deathsIndex: DeathsIndex | null = null;
  let growthKey: readonly Sampling[] | null = null;
  let growth: Map<number, GrowthSeries> | null = null;
  const wholeIndexes = (records: EconomicsRecords): EconomicsIndexes => {
    if (feedIndex === null || feedKey[0] !== records.items || feedKey[1] !== records.purchases || feedKey[2] !== records.feed) {
      feedIndex = indexFeed(records.items, records.purchases, records.feed);
      feedKey = [records.items, records.purchases, records.feed];
    }
    if (salesIndex === null || salesKey !== records.sales) {
      salesIndex = indexSales(records.sales);
      salesKey = records.sales;
    }
    if (deathsIndex === null || deathsKey !== records.deaths) {
      deathsIndex = indexDeaths(records.deaths);
      deathsKey = records.deaths;
    }
    if (growth === null || growthKey !== records.samplings) {
      growth = indexSamplings(records.samplings);
      growthKey = records.samplings;
    }
    return { feed: feedIndex, sales: salesIndex, deaths: deathsIndex, growth };
  };

  // The table last made, by pond, and what it was made of.
  let made: { records: EconomicsRecords; rowsKey: string; blocks: PondBlock[] } | null = null;
  let catalog: FeedCatalog | null = null;
  const stores = new PondStores();

  const makeWhole = (records: EconomicsRecords, period: ReportPeriod, targetGrams: number | null, rowsKey: string): EconomicsRow[] => {
    const rows = economicsRows(records, wholeIndexes(records), period, targetGrams);
    if (made === null || made.records.products !== records.products) stores.setProducts(records.products);
    if (made === null || made.records.items !== records.items || made.records.purchases !== records.purchases) catalog = null;
    stores.reset(records);
    made = { records, rowsKey, blocks: splitByPond(rows) };
    return rows;
  };

  return {
    rows(records: EconomicsRecords, period: ReportPeriod, targetGrams: number | null): EconomicsRow[] {
      const rowsKey = `${period.start}/${period.end}/${targetGrams}`;
      if (
        made === null ||
        made.rowsKey !== rowsKey ||
        made.records.products !== records.products ||
        made.records.items !== records.items ||
        made.records.purchases !== records.purchases
      ) {
        return makeWhole(records, period, targetGrams, rowsKey);
      }
      const touched = new Set<PondKey>();
      const followed =
        stores.sales.follow(records.sales, touched) &&
        stores.deaths.follow(records.deaths, touched) &&
        stores.samplings.follow(records.samplings, touched) &&
        stores.feed.follow(records.feed, touched);
      if (!followed) return makeWhole(records, period, targetGrams, rowsKey);
      const previous = made.blocks;
      made = { records, rowsKey, blocks: previous };
      if (touched.size === 0) return previous.flatMap((block) => block.rows);

      catalog ??= feedCatalog(records.items, records.purchases);
      const startsBefore = records.products.some((p) => num(p.createdAt) <= period.end && num(p.createdAt) < period.start);
      const blocks = previous.filter((block) => !touched.has(block.pond));
      for (const pond of touched) {
        const own = stores.pondProducts.get(pond);
        if (own === undefined) continue;
        const indexes: EconomicsIndexes = {
          feed: indexFeed(records.items, records.purchases, pond === null ? [] : stores.feed.group(pond), catalog),
          sales: indexSales(stores.sales.group(pond)),
          deaths: indexDeaths(stores.deaths.group(pond)),
          growth: indexSamplings(stores.samplings.group(pond)),
        };
        const rows = economicsRows({ products: own, sales: stores.sales.group(pond), deaths: stores.deaths.group(pond) }, indexes, period, targetGrams, startsBefore);
        if (rows.length > 0) blocks.push({ pond, rows });
      }
      const nameOf = (block: PondBlock) => block.rows[block.rows.length - 1].pondName;
      blocks.sort((a, b) => pondOrder(a.pond, nameOf(a), b.pond, nameOf(b)));
      made.blocks = blocks;
      return blocks.flatMap((block) => block.rows);
    },
  };
}
