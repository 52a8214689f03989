// The whole cost of a fish stock and of a pond, and what it earned: revenue, the costs split into
// fingerlings, feed, direct expenses and a share of the farm's expenses, the value lost with the
// fish that died, profit, cost per kilogram produced, the break-even price of the fish still in the
// pond, and profit per square metre. Over the report period or over each stock's whole cycle (its
// date to its harvest, or to today while open). Pure: records, indexes, period in; rows out.
//
// How each part is counted:
// - Revenue: every sales line of the stock through saleRevenue (weighed lines at their kilograms).
// - Fingerlings: the stock's Fingerlings expenses. A stock stocked within the span with none of
//   them has an unknown cost, not a free one.
// - Feed: the pond's feed as the pond economics costs it. Direct expenses: the stock's other
//   expenses and the pond's own. Both belong to the pond; a stock gets them only while it is the
//   pond's one stock (its cycle overlaps no other stock of the pond), else they stay in the total.
// - Farm share: the whole farm's expenses shared by pond area × days stocked (economics-share.ts).
// - Lost with deaths: the fish that died in the span × the span's costs per fish stocked. It is a
//   part of the costs already paid, not a cost on top: adding it would count those fish twice.
// - Produced: kilograms harvested (the weighed kilograms of a weighed line, else fish × the weight
//   at the sale) plus the biomass still standing at the span's end (none once harvested).
// - Break-even price: what a kilogram of the standing fish must fetch for revenue to cover costs.
// Money stays per currency; a figure of several currencies is worked out for each apart.

import type { Expense, Pond, Product } from '@/data/records';
import { CurrencySums, dateText, IdSlots, NAME_ORDER, num, stockNum, type EconomicsRecords, type Figure, type MoneyFigure } from './economics-kit';
import { latestAtOrBefore, weightAt } from './economics-growth';
import { cycleEnd, FarmShares, indexExpenses, isFarmExpense, pondAreaM2, type ExpensesIndex, type ShareKey } from './economics-share';
import { economicsIndexes, pondOrder, productsByPond, type EconomicsIndexes } from './economics-table';
import type { ReportPeriod } from './report-period';
import { LINES, REASONS, says } from './economics-words';

export interface CostRecords extends EconomicsRecords {
  ponds: readonly Pond[];
  expenses: readonly Expense[];
}

export interface CostIndexes extends EconomicsIndexes {
  expenses: ExpensesIndex;
  /** The whole farm's expenses alone, which the shares are made of. */
  farm: ExpensesIndex;
}

export const farmExpensesIndex = (expenses: readonly Expense[]): ExpensesIndex => indexExpenses(expenses.filter(isFarmExpense));

export const costIndexes = (records: CostRecords): CostIndexes => ({
  ...economicsIndexes(records),
  expenses: indexExpenses(records.expenses),
  farm: farmExpensesIndex(records.expenses),
});

/** How the farm's expenses over spans are shared among all the ponds of `records`. */
export const farmShares = (records: Pick<CostRecords, 'products' | 'ponds'>, farm: ExpensesIndex, branches: number, now: number): FarmShares =>
  new FarmShares(records.products, records.ponds, farm, () => true, branches, now);

/** The report period, or each stock's whole cycle. */
export type CostSpan = 'period' | 'cycle';

export interface WholeCostRow {
  kind: 'product' | 'pond';
  productId: number | null;
  pondId: number | null;
  name: string;
  pondName: string;
  from: number;
  to: number;
  revenue: MoneyFigure;
  fingerlings: MoneyFigure;
  feed: MoneyFigure;
  direct: MoneyFigure;
  farmShare: MoneyFigure;
  shareKey: ShareKey | { missing: string };
  /** Fingerlings, feed, direct expenses and the farm share. */
  costs: MoneyFigure;
  lost: MoneyFigure;
  profit: MoneyFigure;
  producedKg: Figure;
  costPerKg: MoneyFigure;
  breakEven: MoneyFigure;
  profitPerM2: MoneyFigure;
}

type Money = Map<string, number>;
type Part = Money | string;

const money = (sums: CurrencySums, names: readonly string[]): Money => {
  const out: Money = new Map();
  for (let i = 0; i < sums.order.length; i++) out.set(names[sums.order[i]], sums.sums[i]);
  return out;
};
const addInto = (into: Money, from: Money, sign = 1): Money => {
  for (const [currency, value] of from) into.set(currency, (into.get(currency) ?? 0) + sign * value);
  return into;
};
/** The sum of parts, or the reason of the first unknown one. */
const sumParts = (parts: readonly Part[]): Part => {
  const out: Money = new Map();
  for (const part of parts) {
    if (typeof part === 'string') return part;
    addInto(out, part);
  }
  return out;
};
const figureOf = (part: Part): MoneyFigure =>
  typeof part === 'string' ? { missing: part } : { amounts: [...part].map(([currency, value]) => ({ currency, value })) };
const scaled = (part: Part, factor: number): Part => {
  if (typeof part === 'string') return part;
  const out: Money = new Map();
  for (const [currency, value] of part) out.set(currency, value * factor);
  return out;
};

/**
 * The parts of the last whole-cost rows, each under the inputs it was worked out from (compared
 * by identity): the stocks' spans and ponds, each store's walk, the farm's shares.
 */
export class CostMemo {
  private readonly kept = new Map<string, { key: readonly unknown[]; value: unknown }>();
  of<T>(name: string, key: readonly unknown[], make: () => T): T {
    const last = this.kept.get(name);
    if (last !== undefined && last.key.length === key.length && last.key.every((part, i) => part === key[i])) return last.value as T;
    const value = make();
    this.kept.set(name, { key, value });
    return value;
  }
}

/** What a stock or a pond adds up over its span before it becomes figures. */
interface Tally {
  revenue: Money;
  fingerlings: Part;
  feed: Part;
  direct: Part;
  farmShare: Part;
  shareKey: ShareKey | string;
  /** Fish stocked and dead within the span, for the value of the lost fish. */
  stocked: number;
  dead: number;
  harvestedKg: number | string;
  standingKg: number | string;
  areaM2: number;
  pondLabel: string;
}

/** A stock's tally before its share of the farm's expenses, with the reason its pond's costs are withheld from it. */
type OwnTally = Omit<Tally, 'farmShare' | 'shareKey'> & { withheld: string | null };

/**
 * The whole-cost rows for a period: the stocks whose cycle reaches into it, grouped by pond (ponds
 * by name, stocks by name within), each pond followed by its total row. `now` ends the cycles of
 * open stocks; `branches` is the number of joined branches under "All branches", 1 otherwise.
 */
export function wholeCostRows(
  records: CostRecords,
  indexes: CostIndexes,
  period: ReportPeriod,
  span: CostSpan,
  now: number,
  branches = 1,
  /** What earlier calls worked out; a caller that keeps it redoes after a write only the walk over the store written. */
  memo: CostMemo = new CostMemo(),
  /** The farm's shares among every pond, when `records` hold only some ponds' stocks. */
  givenShares?: FarmShares,
): WholeCostRow[] {
  const { start, end } = period;
  const frame = memo.of('frame', [records.products, start, end, span, now], () => {
    const products = records.products.filter((p) => num(p.createdAt) <= end && cycleEnd(p, now) >= start);
    const K = products.length;
    const slotOf = new IdSlots();
    products.forEach((p, k) => slotOf.set(p.id, k));
    const anyProduct = new IdSlots();
    records.products.forEach((p, i) => anyProduct.set(p.id, i));

    // Each stock's span: its cycle, within the period when the span is the period.
    const from = new Float64Array(K);
    const to = new Float64Array(K);
    products.forEach((p, k) => {
      from[k] = span === 'cycle' ? num(p.createdAt) : Math.max(start, num(p.createdAt));
      to[k] = span === 'cycle' ? cycleEnd(p, now) : Math.min(end, cycleEnd(p, now));
    });
    // Stock-linked records count over the whole cycle, or within the period.
    const inStockSpan = span === 'cycle' ? () => true : (at: number) => at >= start && at <= end;

    // Ponds: the table's groups, each with its members and its span.
    const groups = productsByPond(products);
    const pondIds = [...groups.keys()];
    const groupSlot = new IdSlots();
    pondIds.forEach((id, g) => groupSlot.set(id, g));
    const G = pondIds.length;
    const groupFrom = new Float64Array(G);
    const groupTo = new Float64Array(G);
    pondIds.forEach((id, g) => {
      const members = groups.get(id)!;
      groupFrom[g] = span === 'cycle' ? Math.min(...members.map((k) => from[k])) : start;
      groupTo[g] = span === 'cycle' ? Math.max(...members.map((k) => to[k])) : end;
    });
    // A stock alone in its pond for its whole cycle takes the pond's costs of its span.
    const alone = new Uint8Array(K);
    products.forEach((p, k) => {
      if (typeof p.pondId !== 'number') return;
      const a = num(p.createdAt);
      const b = cycleEnd(p, now);
      alone[k] = records.products.some((o) => o !== p && o.pondId === p.pondId && num(o.createdAt) <= b && cycleEnd(o, now) >= a) ? 0 : 1;
    });
    // Members whose pond costs can be given, per group, for finding the one a moment falls in.
    const aloneOf: number[][] = pondIds.map((id) => groups.get(id)!.filter((k) => alone[k] === 1));
    const memberAt = (g: number, at: number): number => {
      const list = aloneOf[g];
      for (let n = 0; n < list.length; n++) if (at >= from[list[n]] && at <= to[list[n]]) return list[n];
      return -1;
    };
    return { products, K, slotOf, anyProduct, from, to, inStockSpan, groups, pondIds, groupSlot, G, groupFrom, groupTo, alone, memberAt };
  });
  const { products, K, slotOf, anyProduct, from, to, inStockSpan, groups, pondIds, groupSlot, G, groupFrom, groupTo, alone, memberAt } = frame;

  const { sales, revenue, harvested, soldToEnd, stockings } = memo.of('sales', [frame, indexes.sales, indexes.growth], () => {
    // Sales: revenue and harvested kilograms within each stock's span, and fish sold by its end.
    const sales = indexes.sales;
    const revenue = Array.from({ length: K }, () => new CurrencySums());
    const harvested: (number | string)[] = new Array(K).fill(0);
    const soldToEnd = new Float64Array(K);
    const stockings = products.map((p) => (num(p.stockingWeight) > 0 ? { at: num(p.createdAt), kg: p.stockingWeight! / 1000 } : null));
    for (let i = 0; i < sales.count; i++) {
      const k = slotOf.get(sales.product[i]);
      if (k < 0) continue;
      const at = sales.at[i];
      if (at <= to[k]) soldToEnd[k] += sales.sold[i];
      if (!inStockSpan(at)) continue;
      revenue[k].add(sales.currency[i], sales.revenue[i]);
      if (typeof harvested[k] === 'string') continue;
      let kg = sales.kg[i];
      if (Number.isNaN(kg)) {
        const each = weightAt(indexes.growth.get(products[k].id), stockings[k], at);
        kg = Number.isNaN(each) ? NaN : sales.fish[i] * each;
      }
      harvested[k] = Number.isNaN(kg)
        ? says(REASONS.saleByCount, { name: products[k].name, date: dateText(at) })
        : (harvested[k] as number) + kg;
    }
    return { sales, revenue, harvested, soldToEnd, stockings };
  });

  const { deadToEnd, deadIn } = memo.of('deaths', [frame, indexes.deaths], () => {
    const deaths = indexes.deaths;
    const deadToEnd = new Float64Array(K);
    const deadIn = new Float64Array(K);
    for (let i = 0; i < deaths.count; i++) {
      const k = slotOf.get(deaths.product[i]);
      if (k < 0) continue;
      const at = deaths.at[i];
      if (at <= to[k]) deadToEnd[k] += deaths.quantity[i];
      if (inStockSpan(at)) deadIn[k] += deaths.quantity[i];
    }
    return { deadToEnd, deadIn };
  });

  const { feed, groupFeed, memberFeed, groupFeedWhy, memberFeedWhy } = memo.of('feed', [frame, indexes.feed], () => {
    // Feed: the pond's over its span, and the alone stock's over its own.
    const feed = indexes.feed;
    const groupFeed = Array.from({ length: G }, () => new CurrencySums());
    const memberFeed = Array.from({ length: K }, () => new CurrencySums());
    const groupFeedWhy: (string | null)[] = new Array(G).fill(null);
    const memberFeedWhy: (string | null)[] = new Array(K).fill(null);
    const feedGroup = feed.ponds.map((id) => groupSlot.get(id));
    for (let i = 0; i < feed.count; i++) {
      const p = feed.pondSlot[i];
      if (p < 0) continue;
      const g = feedGroup[p];
      if (g < 0) continue;
      const at = feed.at[i];
      const why = feed.costReason[i] >= 0 ? feed.reasons[feed.costReason[i]] : null;
      if (at >= groupFrom[g] && at <= groupTo[g]) {
        if (why !== null) groupFeedWhy[g] ??= why;
        else groupFeed[g].add(feed.currency[i], feed.cost[i]);
      }
      const k = memberAt(g, at);
      if (k < 0) continue;
      if (why !== null) memberFeedWhy[k] ??= why;
      else memberFeed[k].add(feed.currency[i], feed.cost[i]);
    }
    return { feed, groupFeed, memberFeed, groupFeedWhy, memberFeedWhy };
  });

  const { ex, stockFingerlings, stockDirect, hasFingerlings, groupFingerlings, groupDirect, memberFingerlings, memberDirect } = memo.of('expenses', [frame, indexes.expenses], () => {
    // Expenses: the stock's own, the pond's own (to the pond and its alone stock), and the farm's.
    const ex = indexes.expenses;
    const stockFingerlings = Array.from({ length: K }, () => new CurrencySums());
    const stockDirect = Array.from({ length: K }, () => new CurrencySums());
    const hasFingerlings = new Uint8Array(K);
    const groupFingerlings = Array.from({ length: G }, () => new CurrencySums());
    const groupDirect = Array.from({ length: G }, () => new CurrencySums());
    const memberFingerlings = Array.from({ length: K }, () => new CurrencySums());
    const memberDirect = Array.from({ length: K }, () => new CurrencySums());
    for (let i = 0; i < ex.count; i++) {
      const at = ex.at[i];
      const fingerlings = ex.fingerlings[i] === 1;
      if (anyProduct.get(ex.product[i]) >= 0) {
        const k = slotOf.get(ex.product[i]);
        if (k < 0) continue;
        if (fingerlings) hasFingerlings[k] = 1;
        if (inStockSpan(at)) (fingerlings ? stockFingerlings : stockDirect)[k].add(ex.currency[i], ex.amount[i]);
        continue;
      }
      const g = Number.isNaN(ex.pond[i]) ? -1 : groupSlot.get(ex.pond[i]);
      if (g < 0) continue;
      if (at >= groupFrom[g] && at <= groupTo[g]) (fingerlings ? groupFingerlings : groupDirect)[g].add(ex.currency[i], ex.amount[i]);
      const k = memberAt(g, at);
      if (k >= 0) (fingerlings ? memberFingerlings : memberDirect)[k].add(ex.currency[i], ex.amount[i]);
    }
    return { ex, stockFingerlings, stockDirect, hasFingerlings, groupFingerlings, groupDirect, memberFingerlings, memberDirect };
  });

  const shares = givenShares ?? memo.of('shares', [records.products, records.ponds, indexes.farm, branches, now], () => farmShares(records, indexes.farm, branches, now));
  const areaOf = new Map<number, number>();
  for (const pond of records.ponds) areaOf.set(pond.id, pondAreaM2(pond));

  const exNames = ex.currencies;
  const feedNames = feed.currencies;
  const shareOf = (pondId: number, a: number, b: number): { part: Part; key: ShareKey | string } => {
    const share = shares.shareOf(pondId, a, b);
    return 'missing' in share ? { part: share.missing, key: share.missing } : { part: money(share.amounts, shares.currencies), key: share.key };
  };

  // What each stock adds up besides its share of the farm's expenses, which a farm expense alone changes.
  const ownTallies = memo.of('tallies', [frame, revenue, deadIn, memberFeed, stockFingerlings, indexes.growth, records.ponds], () =>
    products.map((p, k): OwnTally => {
      const pondLabel = p.pondName || (typeof p.pondId === 'number' ? says(LINES.pondNumber, { id: p.pondId }) : '—');
      const noPond = typeof p.pondId !== 'number' ? says(REASONS.noPondCosts) : null;
      const shared = alone[k] === 1 ? null : says(REASONS.pondHeldAnother, { pond: pondLabel });
      const withheld = noPond ?? shared;
      const stockedInSpan = num(p.createdAt) >= from[k] && num(p.createdAt) <= to[k];
      const fingerlingsKnown = hasFingerlings[k] === 1 || !stockedInSpan;
      const own = money(stockFingerlings[k], exNames);
      const fingerlings: Part = !fingerlingsKnown
        ? says(REASONS.noFingerlings, { name: p.name })
        : withheld === null
          ? addInto(own, money(memberFingerlings[k], exNames))
          : own;
      return {
        withheld,
        revenue: money(revenue[k], sales.currencies),
        fingerlings,
        feed: withheld ?? memberFeedWhy[k] ?? money(memberFeed[k], feedNames),
        direct: withheld ?? addInto(money(stockDirect[k], exNames), money(memberDirect[k], exNames)),
        stocked: num(p.quantity),
        dead: deadIn[k],
        harvestedKg: harvested[k],
        standingKg: standingKg(p, indexes, to[k], stockNum(p.quantity) - soldToEnd[k] - deadToEnd[k], stockings[k]),
        areaM2: typeof p.pondId === 'number' ? (areaOf.get(p.pondId) ?? NaN) : NaN,
        pondLabel,
      };
    }),
  );
  const tallies: Tally[] = ownTallies.map((t, k) => {
    const share = t.withheld === null ? shareOf(products[k].pondId!, from[k], to[k]) : { part: t.withheld, key: t.withheld };
    return { ...t, farmShare: share.part, shareKey: share.key };
  });

  const rows: WholeCostRow[] = [];
  const nameOf = (members: number[]) => products[members[0]].pondName || '—';
  // Groups by position, not through groupSlot: the stocks without a pond have no id to look up.
  const order = pondIds.map((pondId, g) => ({ pondId, g, members: groups.get(pondId)! }));
  order.sort((a, b) => pondOrder(a.pondId, nameOf(a.members), b.pondId, nameOf(b.members)));
  for (const { pondId, g, members } of order) {
    members.sort((a, b) => NAME_ORDER.compare(products[a].name, products[b].name) || products[a].id - products[b].id);
    const pondName = pondId === null ? '—' : nameOf(members);
    for (const k of members) rows.push(rowOf('product', products[k].id, pondId, products[k].name, pondName, from[k], to[k], tallies[k]));
    const share = pondId === null ? { part: says(REASONS.noPond), key: says(REASONS.noPond) } : shareOf(pondId, groupFrom[g], groupTo[g]);
    const noPond = says(REASONS.noPondCosts);
    const pondTally: Tally = {
      revenue: members.reduce((sum, k) => addInto(sum, tallies[k].revenue), new Map() as Money),
      fingerlings: sumParts([
        ...members.map((k) => (typeof tallies[k].fingerlings === 'string' && hasFingerlings[k] === 0 ? tallies[k].fingerlings : money(stockFingerlings[k], exNames))),
        money(groupFingerlings[g], exNames),
      ]),
      feed: pondId === null ? noPond : (groupFeedWhy[g] ?? money(groupFeed[g], feedNames)),
      direct: sumParts([...members.map((k) => money(stockDirect[k], exNames)), money(groupDirect[g], exNames)]),
      farmShare: share.part,
      shareKey: share.key,
      stocked: members.reduce((sum, k) => sum + tallies[k].stocked, 0),
      dead: members.reduce((sum, k) => sum + tallies[k].dead, 0),
      harvestedKg: sumKg(members.map((k) => tallies[k].harvestedKg)),
      standingKg: sumKg(members.map((k) => tallies[k].standingKg)),
      areaM2: pondId === null ? NaN : (areaOf.get(pondId) ?? NaN),
      pondLabel: pondName,
    };
    rows.push(rowOf('pond', null, pondId, pondId === null ? says(LINES.noPondTotal) : says(LINES.pondTotal, { pond: pondName }), pondName, groupFrom[g], groupTo[g], pondTally));
  }
  return rows;
}

const sumKg = (parts: readonly (number | string)[]): number | string => {
  let total = 0;
  for (const part of parts) {
    if (typeof part === 'string') return part;
    total += part;
  }
  return total;
};

/** The kilograms still in the pond at `at`: none once harvested, else the fish alive × their weight then. */
function standingKg(product: Product, indexes: CostIndexes, at: number, alive: number, stocking: { at: number; kg: number } | null): number | string {
  if (typeof product.closedAt === 'number' && product.closedAt <= at) return 0;
  if (!(alive > 0)) return 0;
  const series = indexes.growth.get(product.id);
  const each = weightAt(series, stocking, at);
  if (!Number.isNaN(each)) return alive * each;
  return latestAtOrBefore(series, at) < 0 && series === undefined ? says(REASONS.noSampling, { name: product.name }) : says(REASONS.noWeightAt, { name: product.name, date: dateText(at) });
}

function rowOf(kind: WholeCostRow['kind'], productId: number | null, pondId: number | null, name: string, pondName: string, from: number, to: number, t: Tally): WholeCostRow {
  const costs = sumParts([t.fingerlings, t.feed, t.direct, t.farmShare]);
  const profit: Part = typeof costs === 'string' ? costs : addInto(new Map(t.revenue), costs, -1);
  const lost: Part = t.stocked > 0 ? scaled(costs, t.dead / t.stocked) : says(REASONS.noFishStocked);
  const produced: number | string =
    typeof t.harvestedKg === 'string' ? t.harvestedKg : typeof t.standingKg === 'string' ? t.standingKg : t.harvestedKg + t.standingKg;
  const costPerKg: Part =
    typeof costs === 'string' ? costs : typeof produced === 'string' ? produced : produced > 0 ? scaled(costs, 1 / produced) : says(REASONS.nothingProduced);
  let breakEven: Part;
  if (typeof costs === 'string') breakEven = costs;
  else if (typeof t.standingKg === 'string') breakEven = t.standingKg;
  else {
    const standing = t.standingKg;
    const owed = addInto(new Map(costs), t.revenue, -1);
    breakEven = new Map();
    for (const [currency, value] of owed) {
      if (value <= 0) breakEven.set(currency, 0);
      else if (standing > 0) breakEven.set(currency, value / standing);
      else {
        breakEven = says(REASONS.nothingToSell);
        break;
      }
    }
  }
  const perM2: Part = typeof profit === 'string' ? profit : Number.isNaN(t.areaM2) ? says(REASONS.noArea, { name: t.pondLabel }) : scaled(profit, 1 / t.areaM2);
  return {
    kind,
    productId,
    pondId,
    name,
    pondName,
    from,
    to,
    revenue: figureOf(t.revenue),
    fingerlings: figureOf(t.fingerlings),
    feed: figureOf(t.feed),
    direct: figureOf(t.direct),
    farmShare: figureOf(t.farmShare),
    shareKey: typeof t.shareKey === 'string' ? { missing: t.shareKey } : t.shareKey,
    costs: figureOf(costs),
    lost: figureOf(lost),
    profit: figureOf(profit),
    producedKg: typeof produced === 'string' ? { missing: produced } : { value: produced },
    costPerKg: figureOf(costPerKg),
    breakEven: figureOf(breakEven),
    profitPerM2: figureOf(perM2),
  };
}
