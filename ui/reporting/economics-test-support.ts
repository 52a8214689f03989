// The worked pond and small record builders for the pond economics tests: 1,000 fish of 5 g, 50
// died, 120 kg of bagged feed at 0.8 a kilogram, one sampling of 40 fish at 150 g on day 90.

import { expect } from 'vitest';
import type { Death, FeedAllocation, Item, Product, Purchase, Sale, Sampling } from '@/data/records';
import { isMissing, type EconomicsRecords, type Figure, type MoneyFigure } from './economics-kit';
import { economicsIndexes, economicsRows, type EconomicsRow } from './economics-table';

export const DAY = 86_400_000;
export const T0 = new Date(2025, 0, 1).getTime();
export const day = (n: number) => T0 + n * DAY;
export const ALL = { start: 0, end: day(365) };

export const bagFeed: Item = { id: 1, name: 'Grower 4mm', weight: 25, unit: 'Kg', createdAt: T0 };
export const gramFeed: Item = { id: 2, name: 'Starter crumble', weight: 1000, unit: 'g', createdAt: T0 };
export const lime: Item = { id: 3, name: 'Lime', weight: 10, unit: 'Liters', createdAt: T0 };

export const line = (id: number, item: Item, cost: number, quantity: number, currency = 'USD', at = T0): Purchase => ({
  id,
  invoiceNumber: `INV-${id}`,
  itemId: item.id,
  itemName: item.name,
  unit: item.unit,
  weight: item.weight,
  currency,
  cost,
  quantity,
  sumCost: cost * quantity,
  sumWeight: item.weight * quantity,
  createdAt: at,
});

let ids = 100;
export const allocate = (item: Item, quantityUsed: number, at = day(10), pondId = 1, extra: Partial<FeedAllocation> = {}): FeedAllocation => ({
  id: ++ids,
  itemId: item.id,
  itemName: item.name,
  unit: item.unit,
  quantityUsed,
  pondId,
  pondName: `Pond ${pondId}`,
  createdAt: at,
  ...extra,
});
export const sample = (productId: number, fishCount: number, grams: number, at: number, unit: 'g' | 'Kg' = 'Kg'): Sampling => ({
  id: ++ids,
  productId,
  productName: 'Tilapia',
  fishCount,
  totalWeight: unit === 'Kg' ? (fishCount * grams) / 1000 : fishCount * grams,
  unit,
  note: '',
  createdAt: at,
});
export const sale = (productId: number, fish: number, at: number, price = 3, currency = 'USD'): Sale => ({
  id: ++ids,
  salesId: `S-${ids}`,
  customerId: 1,
  customerName: 'Market',
  pondId: 1,
  pondName: 'Pond 1',
  productId,
  productName: 'Tilapia',
  quantitySold: fish,
  salesPrice: price,
  currency,
  createdAt: at,
});
export const death = (productId: number, quantity: number, at = day(20)): Death => ({ id: ++ids, productId, productName: 'Tilapia', quantity, createdAt: at });
export const tilapia: Product = { id: 1, name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'Pond 1', stockingWeight: 5, createdAt: T0 };

/** The worked pond: 1,000 fish of 5 g, 50 died, 120 kg of bagged feed at 0.8 a kilogram. */
export function pond(patch: Partial<EconomicsRecords> = {}): EconomicsRecords {
  return {
    products: [tilapia],
    items: [bagFeed, gramFeed, lime],
    purchases: [line(1, bagFeed, 20, 10)],
    feed: [allocate(bagFeed, 120)],
    sales: [],
    deaths: [death(1, 50)],
    samplings: [sample(1, 40, 150, day(90))],
    ...patch,
  };
}

export function rows(records: EconomicsRecords, period = ALL, target: number | null = null): EconomicsRow[] {
  return economicsRows(records, economicsIndexes(records), period, target);
}
export const productRow = (r: EconomicsRow[], id = 1) => r.find((row) => row.kind === 'product' && row.productId === id)!;
export const pondRow = (r: EconomicsRow[], pondId: number | null = 1) => r.find((row) => row.kind === 'pond' && row.pondId === pondId)!;

export const value = (f: Figure) => (isMissing(f) ? f.missing : Math.round(f.value * 1000) / 1000);
export const range = (f: Figure) => (isMissing(f) ? f.missing : [f.low, f.value, f.high].map((v) => (v === undefined ? v : Math.round(v * 100) / 100)));
export const money = (f: MoneyFigure) => (isMissing(f) ? f.missing : f.amounts.map((a) => `${a.currency} ${Math.round(a.value * 1000) / 1000}`));

export interface ProductFigures {
  alive: number;
  survival: number | string;
  weight: number | string;
  biomass: number | string;
  sold: number | string;
  gained: number | string;
  feedKg: number | string;
  fcr: number | string;
  cost: string | string[];
}

/** The product row's figures against `want`, its weight dated by the sampling of day 90. */
export function expectProductFigures(records: EconomicsRecords, want: ProductFigures): void {
  const row = productRow(rows(records));
  expect({
    alive: row.alive,
    survival: value(row.survival),
    weight: value(row.weight),
    biomass: value(row.biomass),
    sold: value(row.sold),
    gained: value(row.gained),
    feedKg: value(row.feedKg),
    fcr: value(row.fcr),
    cost: money(row.feedCost),
  }).toEqual(want);
  expect(row.weightAt).toBe(day(90));
}

/** The reason the product row gives for `field` of the worked pond changed by `patch`. */
export function missingReason(patch: Partial<EconomicsRecords>, field: keyof EconomicsRow): string | undefined {
  const row = productRow(rows(pond(patch)));
  return (row[field] as { missing?: string }).missing;
}
