// The worked harvest for the whole-cost and profit-and-loss tests: March, two ponds of 200 m² and
// 400 m² both stocked all month; 2,000 tilapia fingerlings for ₦80,000 in Pond A, 600 kg of feed at
// ₦500, labour ₦60,000 for Pond A, power ₦90,000 for the farm, 150 dead, 1,700 fish of 850 kg sold
// at ₦2,200 a kilogram.

import type { Expense, Pond, Product, Sale } from '@/data/records';
import type { CostRecords } from './economics-cost';
import { allocate, death, line } from './economics-test-support';

export const DAY = 86_400_000;
export const T0 = new Date(2026, 2, 1).getTime();
export const day = (n: number) => T0 + n * DAY;
export const MARCH = { start: T0, end: day(31) - 1 };
export const NOW = day(60);

export const feedItem = { id: 1, name: 'Grower', weight: 1, unit: 'Kg', createdAt: T0 };
export const pondA: Pond = { id: 1, name: 'Pond A', length: 20, width: 10, unit: 'm', createdAt: T0 };
export const pondB: Pond = { id: 2, name: 'Pond B', length: 20, width: 20, unit: 'm', createdAt: T0 };
export const tilapia: Product = { id: 1, name: 'Tilapia', quantity: 2000, pondId: 1, pondName: 'Pond A', createdAt: day(0), closedAt: day(30) };
export const catfish: Product = { id: 2, name: 'Catfish', quantity: 1000, pondId: 2, pondName: 'Pond B', createdAt: day(0), closedAt: day(30) };

let ids = 1000;
export const expense = (category: string, amount: number, at: number, whatFor: Partial<Expense> = {}, currency = 'NGN'): Expense => ({
  id: ++ids,
  category,
  amount,
  currency,
  reference: '',
  note: '',
  createdAt: at,
  ...whatFor,
});
export const sold = (productId: number, fish: number, price: number, at: number, weight?: { kg: number }, currency = 'NGN', salesId = 'S-1'): Sale => ({
  id: ++ids,
  salesId,
  customerId: 1,
  customerName: 'Market',
  pondId: 1,
  pondName: 'Pond A',
  productId,
  productName: 'Tilapia',
  quantitySold: fish,
  salesPrice: price,
  ...(weight ? { weightSold: weight.kg, weightUnit: 'Kg' } : {}),
  currency,
  createdAt: at,
});

export const FINGERLINGS = expense('Fingerlings', 80_000, day(0), { productId: 1, productName: 'Tilapia' });
export const LABOUR = expense('Labour', 60_000, day(15), { pondId: 1, pondName: 'Pond A' });
export const POWER = expense('Power and fuel', 90_000, day(20));
export const HARVEST = sold(1, 1700, 2200, day(30), { kg: 850 });

export function harvest(patch: Partial<CostRecords> = {}): CostRecords {
  return {
    products: [tilapia, catfish],
    ponds: [pondA, pondB],
    items: [feedItem],
    // 600 kg of feed at ₦500 a kilogram.
    purchases: [line(1, feedItem, 500, 600, 'NGN', T0)],
    feed: [allocate(feedItem, 600, day(10), 1)],
    sales: [HARVEST],
    deaths: [death(1, 150, day(5))],
    samplings: [],
    expenses: [FINGERLINGS, LABOUR, POWER],
    ...patch,
  };
}
