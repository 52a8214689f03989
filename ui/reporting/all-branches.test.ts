// "All branches" joins the branches' rows and runs the same figure and report functions over
// them: every figure must equal the sum of the branches' own. Both branches number their
// records from 1, so a join that let ids collide would hand one branch's sales and deaths to
// the other's product of the same id.
import { describe, expect, it } from 'vitest';
import { joinRows, tagRows } from '@/data/all-branches';
import type { CurrencyTotal } from '@/data/money';
import type { Customer, FeedAllocation, Item, Pond, Product, Purchase, Sale, Death, Sampling, StoreName } from '@/data/records';
import { withBranchColumn, branchNameOf } from './branch-column';
import { dayStart, NOW, viewOf } from './dashboard-test-support';
import { createEconomicsModel } from './pond-economics';
import { fishInventoryReport, inventoryReport, pondReport } from './stock-reports';
import { ALL, feedAllocationReport, purchaseReport, salesReport } from './transaction-reports';

interface Business {
  items: Item[];
  ponds: Pond[];
  purchases: Purchase[];
  feed: FeedAllocation[];
  customers: Customer[];
  products: Product[];
  sales: Sale[];
  deaths: Death[];
  samplings: Sampling[];
}

const item = (id: number, name: string, weight: number): Item => ({ id, name, weight, unit: 'Kg', createdAt: dayStart(-40) });
const pond = (id: number, name: string, length: number, width: number): Pond => ({ id, name, length, width, unit: 'Feet', createdAt: dayStart(-40) });
const line = (id: number, itemId: number, itemName: string, currency: string, cost: number, quantity: number, weight: number, days: number): Purchase => ({
  id, invoiceNumber: `INV-${id}`, itemId, itemName, unit: 'Kg', weight, currency, cost, quantity, sumCost: cost * quantity, sumWeight: weight * quantity, createdAt: dayStart(days),
});
const feed = (id: number, purchaseId: number | undefined, pondId: number, quantityUsed: number, days: number): FeedAllocation => ({
  id, itemId: purchaseId === undefined ? undefined : 1, purchaseId, pondId, pondName: '', quantityUsed, unit: 'Kg', createdAt: dayStart(days),
});
const customer = (id: number, name: string): Customer => ({ id, name, address: '', phone: '', email: '', createdAt: dayStart(-40) });
const product = (id: number, name: string, quantity: number, pondId: number): Product => ({ id, name, quantity, pondId, pondName: '', stockingWeight: 5, createdAt: dayStart(-40) });
const sale = (id: number, customerId: number, productId: number, quantitySold: number, salesPrice: number, currency: string, days: number): Sale => ({
  id, salesId: `S-${id}`, customerId, customerName: '', pondId: 1, pondName: '', productId, productName: '', quantitySold, salesPrice, currency, createdAt: dayStart(days),
});
const death = (id: number, productId: number, quantity: number): Death => ({ id, productId, productName: '', quantity, createdAt: dayStart(-1) });
const sampling = (id: number, productId: number, fishCount: number, totalWeight: number): Sampling => ({
  id, productId, productName: '', fishCount, totalWeight, unit: 'g', note: '', createdAt: dayStart(-2),
});

const EAST: Business = {
  items: [item(1, 'Pellets', 25), item(2, 'Lime', 10)],
  ponds: [pond(1, 'North', 10, 10)],
  purchases: [line(1, 1, 'Pellets', 'USD', 40, 10, 25, -3), line(2, 2, 'Lime', 'NGN', 1500, 2, 10, -2)],
  feed: [feed(1, 1, 1, 50, -1), feed(2, undefined, 1, 3, -20)],
  customers: [customer(1, 'Ann')],
  products: [product(1, 'Tilapia', 1000, 1)],
  sales: [sale(1, 1, 1, 30, 12.5, 'USD', -1)],
  deaths: [death(1, 1, 90)],
  samplings: [sampling(1, 1, 10, 1500)],
};
const HATCHERY: Business = {
  items: [item(1, 'Starter', 20)],
  ponds: [pond(1, 'Nursery', 5, 4), pond(2, 'Tank', 3, 3)],
  purchases: [line(1, 1, 'Starter', 'USD', 60, 2, 20, -5)],
  feed: [feed(1, 1, 2, 10, 0), feed(2, 1, 1, 5, -1)],
  customers: [customer(1, 'Bo')],
  products: [product(1, 'Catfish', 500, 1), product(2, 'Fry', 2000, 2)],
  sales: [sale(1, 1, 2, 100, 1, 'USD', 0), sale(2, 1, 1, 20, 3, 'KES', -2)],
  deaths: [death(1, 2, 40)],
  samplings: [sampling(1, 2, 20, 400)],
};
const BRANCHES = [EAST, HATCHERY];
const NAMES = ['East Gate', 'Hatchery'];

/** What "All branches" reads: each store's rows of both branches, tagged and joined. */
function joined(): Business {
  const out = {} as Record<string, unknown>;
  for (const store of Object.keys(EAST) as (keyof Business & StoreName)[]) {
    out[store] = joinRows(BRANCHES.map((business, b) => tagRows(store, business[store] as { id: number }[], b, BRANCHES.length)));
  }
  return out as unknown as Business;
}

/** Per-currency totals as one object, so totals of several branches can be added. */
function byCurrency(...lists: (readonly CurrencyTotal[])[]): Record<string, number> {
  const sums: Record<string, number> = {};
  for (const list of lists) for (const { currency, sum } of list) sums[currency] = (sums[currency] ?? 0) + sum;
  return sums;
}

const PERIOD = { start: dayStart(-60), end: NOW + 86_400_000 };
const add = (a: Record<string, number>, b: Record<string, number>) =>
  Object.fromEntries([...new Set([...Object.keys(a), ...Object.keys(b)])].map((key) => [key, (a[key] ?? 0) + (b[key] ?? 0)]));

/** Each report's figures as named numbers (money as one entry per currency); rows counted too. */
const REPORTS: [string, (business: Business) => Record<string, number>][] = [
  ['Inventory', (b) => {
    const r = inventoryReport(b, PERIOD);
    return { rows: r.rows.length, qty: r.totals.remainingQty, weight: r.totals.remainingWeight, ...byCurrency(r.totals.costs) };
  }],
  ['Purchase', (b) => {
    const r = purchaseReport(b.purchases, { invoices: [] }, PERIOD);
    return { rows: r.rows.length, qty: r.totals.quantity, weight: r.totals.weight, ...byCurrency(r.totals.costs) };
  }],
  ['Feed Allocation', (b) => {
    const r = feedAllocationReport(b, { invoices: [], pond: ALL }, PERIOD);
    return { rows: r.rows.length, qtyUsed: r.totals.qtyUsed, used: r.totals.used };
  }],
  ['Ponds', (b) => {
    const r = pondReport(b.ponds, PERIOD);
    return { rows: r.rows.length, count: r.totals.count, area: r.totals.area };
  }],
  ['Sales Report', (b) => {
    const r = salesReport(b.sales, { customer: ALL }, PERIOD);
    return { rows: r.rows.length, qty: r.totals.quantity, ...byCurrency(r.totals.sales) };
  }],
  ['Fish Inventory', (b) => {
    const r = fishInventoryReport(b, PERIOD);
    return { rows: r.rows.length, ...r.totals };
  }],
  ['Pond Economics', (b) => {
    const products = createEconomicsModel().rows(b, PERIOD, 500).filter((row) => row.kind === 'product');
    const sum = (pick: (row: (typeof products)[number]) => number) => products.reduce((total, row) => total + pick(row), 0);
    return { rows: products.length, stocked: sum((r) => r.stocked), alive: sum((r) => r.alive), feedKg: sum((r) => ('value' in r.feedKg ? r.feedKg.value : 0)) };
  }],
];

describe('All branches equals the sum of the branches', () => {
  it.each(REPORTS)('%s report: every total and the number of rows', (_name, figures) => {
    const all = figures(joined());
    expect(all).toEqual(add(figures(EAST), figures(HATCHERY)));
    // A report over no records would sum to zero on both sides: the fixture must reach each one.
    expect(all.rows).toBeGreaterThan(0);
  });

  it('dashboard: key figures, the fourteen days of each series and the fish stock', () => {
    const [all, east, hatchery] = [joined(), EAST, HATCHERY].map((b) => viewOf(b));
    type Count = Exclude<keyof typeof all.figures, 'purchaseCostByCurrency'>;
    for (const key of Object.keys(all!.figures).filter((k) => k !== 'purchaseCostByCurrency') as Count[]) {
      expect(all!.figures[key], key).toBeCloseTo(east!.figures[key] + hatchery!.figures[key], 9);
    }
    // Per currency, each sum is the two branches' sums of that currency.
    const costIn = (view: typeof all, currency: string) => view!.figures.purchaseCostByCurrency.find((t) => t.currency === currency)?.sum ?? 0;
    for (const { currency, sum } of all!.figures.purchaseCostByCurrency) {
      expect(sum, currency).toBeCloseTo(costIn(east, currency) + costIn(hatchery, currency), 9);
    }
    expect(all!.figures.remainingWeight).toBeGreaterThan(0);
    const perDay = (view: typeof all, pick: (i: number) => number[]) => view!.slots.starts.map((_, i) => pick(i));
    const series = (view: typeof all) => perDay(view, (i) => [view!.feedUse[i]!.used, view!.salesByDay[i]!.revenue, view!.salesByDay[i]!.qty, view!.resultByDay[i]!.profit]);
    const summed = series(east).map((day, i) => day.map((value, j) => value + series(hatchery)[i]![j]!));
    expect(series(all)).toEqual(summed);
    const remaining = (view: typeof all) => view!.fishStock.reduce((total, point) => total + point.remaining, 0);
    expect(all!.fishStock).toHaveLength(east!.fishStock.length + hatchery!.fishStock.length);
    expect(remaining(all)).toBe(remaining(east) + remaining(hatchery));
  });
});

describe('the Branch column', () => {
  it('names each row by its branch and the branches in the PDF heading, also when one is chosen', () => {
    const report = salesReport(joined().sales, { customer: ALL }, PERIOD);
    const column = { names: NAMES, chosen: null };
    const document = withBranchColumn(report.document('Farm'), report.rows.map((row) => row.id), column);
    expect(document.headers.slice(0, 2)).toEqual(['Branch', 'Date']);
    // Newest first: Hatchery's sale of today, East Gate's of yesterday, Hatchery's KES sale.
    expect(document.rows.map((row) => [row[0], row[3]])).toEqual([['Hatchery', ''], ['East Gate', ''], ['Hatchery', '']]);
    expect(document.totals?.[0]).toBe('');
    expect(document.summary?.[0]).toBe('Branches: East Gate, Hatchery');
    expect(withBranchColumn(report.document('Farm'), [], { names: NAMES, chosen: 1 }).summary?.[0]).toBe('Branch: Hatchery');
    expect(branchNameOf(column, null)).toBe('');
  });
});
