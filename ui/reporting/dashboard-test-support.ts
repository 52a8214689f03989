// Small record builders for the dashboard and insight tests: every field a reader may look at,
// with plain defaults, and ids in the order the records are made.

import type { Customer, Death, FeedAllocation, Item, Pond, Product, Purchase, Sale } from '@/data/records';
import { createDashboardModel, type DashboardRecords, type DashboardView } from './dashboard-model';

/** Wednesday 15 January 2025, 12:00 local time. */
export const NOW = new Date(2025, 0, 15, 12, 0, 0).getTime();
export const DAY = 86_400_000;
/** Local midnight `days` days after today's (negative: before). */
export const dayStart = (days: number) => new Date(2025, 0, 15 + days).getTime();

let nextId = 1;
const id = () => nextId++;

export function purchase(fields: Partial<Purchase> = {}): Purchase {
  const quantity = fields.quantity ?? 1;
  const cost = fields.cost ?? 10;
  const weight = fields.weight ?? 25;
  return {
    id: id(),
    invoiceNumber: 'INV-1',
    itemId: 1,
    itemName: 'Grower Pellets 4mm',
    unit: 'Kg',
    weight,
    currency: 'USD',
    cost,
    quantity,
    sumCost: cost * quantity,
    sumWeight: weight * quantity,
    createdAt: dayStart(-30),
    ...fields,
  };
}

export function allocation(fields: Partial<FeedAllocation> = {}): FeedAllocation {
  return { id: id(), itemId: 1, itemName: 'Grower Pellets 4mm', unit: 'Kg', quantityUsed: 1, createdAt: dayStart(-30), ...fields };
}

export function sale(fields: Partial<Sale> = {}): Sale {
  return {
    id: id(),
    salesId: 'S-1',
    customerId: 1,
    customerName: 'Ann',
    pondId: 1,
    pondName: 'Pond A',
    productId: 1,
    productName: 'Tilapia',
    quantitySold: 1,
    salesPrice: 10,
    currency: 'USD',
    createdAt: dayStart(-30),
    ...fields,
  };
}

export function product(fields: Partial<Product> = {}): Product {
  return { id: id(), name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'Pond A', createdAt: dayStart(-60), ...fields };
}

export function death(productId: number, quantity: number): Death {
  return { id: id(), productId, productName: '', quantity, createdAt: dayStart(-5) };
}

export function customer(fields: Partial<Customer> = {}): Customer {
  return { id: id(), name: 'Ann', address: '', phone: '555', email: '', createdAt: dayStart(-90), ...fields };
}

export const item = (name = 'Grower Pellets 4mm'): Item => ({ id: id(), name, weight: 25, unit: 'Kg', createdAt: 0 });
export const pond = (name = 'Pond A'): Pond => ({ id: id(), name, length: 10, width: 10, unit: 'Feet', createdAt: 0 });

export function records(fields: Partial<DashboardRecords> = {}): DashboardRecords {
  return { items: [], ponds: [], purchases: [], feed: [], customers: [], products: [], sales: [], deaths: [], waterReadings: [], settings: [], ...fields };
}

/** The dashboard of the given records at NOW, with amounts in US English. */
export function viewOf(fields: Partial<DashboardRecords> = {}, now = NOW): DashboardView {
  return createDashboardModel({ clock: () => now, locale: 'en-US' }).compute(records(fields));
}
