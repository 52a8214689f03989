// Deterministic business data for benchmarks and end-to-end fixtures. The same seed always gives
// the same records. Dates follow the seasons, a minority of lines use other currencies, some
// records point at deleted items, ponds or customers, and some allocations name only their
// purchase line, as real data collected over years does.

import type { BusinessStore } from '../ui/data/db';
import { addRecords, writeSetting } from '../ui/data/commands';
import type {
  Customer,
  Death,
  FeedAllocation,
  Item,
  Pond,
  Product,
  Purchase,
  Sale,
  Sampling,
  NewRecord,
  NewSetting,
  Setting,
  StoreName,
  StoreRecords,
  Vendor,
} from '../ui/data/records';

export type Scale = 'typical' | 'large';

interface ScaleSize {
  years: number;
  items: number;
  vendors: number;
  ponds: number;
  customers: number;
  products: number;
  purchaseLines: number;
  invoices: number;
  allocations: number;
  saleLines: number;
  sales: number;
  deaths: number;
  samplings: number;
}

export const SCALES: Record<Scale, ScaleSize> = {
  typical: {
    years: 1,
    items: 40,
    vendors: 30,
    ponds: 20,
    customers: 200,
    products: 60,
    purchaseLines: 1500,
    invoices: 400,
    allocations: 7000,
    saleLines: 2500,
    sales: 900,
    deaths: 800,
    samplings: 2000,
  },
  large: {
    years: 5,
    items: 200,
    vendors: 100,
    ponds: 40,
    customers: 1000,
    products: 600,
    purchaseLines: 20000,
    invoices: 5400,
    allocations: 75000,
    saleLines: 25000,
    sales: 9000,
    deaths: 8000,
    samplings: 20000,
  },
};

export interface BranchData {
  settings: Setting[];
  items: Item[];
  vendors: Vendor[];
  ponds: Pond[];
  customers: Customer[];
  products: Product[];
  purchases: Purchase[];
  feed: FeedAllocation[];
  sales: Sale[];
  deaths: Death[];
  samplings: Sampling[];
}

/** The stores a generated branch fills, in the order they are written. */
export const GENERATED_STORES = [
  'items',
  'vendors',
  'ponds',
  'customers',
  'products',
  'purchases',
  'feed',
  'sales',
  'deaths',
  'samplings',
] as const satisfies readonly StoreName[];

/** mulberry32: small, fast and good enough to spread test data. */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const DAY = 86_400_000;
const OTHER_CURRENCIES = ['NGN', 'EUR', 'GBP', 'KES', 'GHS', 'ZAR'];
const ITEM_UNITS = ['Kg', 'Kg', 'Kg', 'g', 'Liters'];
const FISH = ['Tilapia', 'Catfish', 'Carp', 'Trout', 'Salmon', 'Perch'];

export function generateBranch(scale: Scale, seed = 1, start = Date.UTC(2021, 0, 1)): BranchData {
  const size = SCALES[scale];
  const random = seededRandom(seed);
  const int = (below: number) => Math.floor(random() * below);
  const pick = <T>(list: readonly T[]): T => list[int(list.length)];
  const days = size.years * 365;
  // Busier in the warm half of the year: accept a day with probability 0.5 + 0.5·sin.
  const seasonalDay = (): number => {
    for (;;) {
      const day = int(days);
      if (random() < 0.5 + 0.5 * Math.sin((2 * Math.PI * (day % 365)) / 365)) return start + day * DAY;
    }
  };
  const currency = () => (random() < 0.12 ? pick(OTHER_CURRENCIES) : 'USD');
  // About 2 % of references name a record that has since been deleted (an id past the last one).
  const ref = (count: number) => (random() < 0.02 ? count + 1 + int(5) : 1 + int(count));

  const items: Item[] = Array.from({ length: size.items }, (_, i) => ({
    id: i + 1,
    name: `Feed ${String(i + 1).padStart(3, '0')}`,
    weight: pick([1, 10, 20, 25, 50]),
    unit: pick(ITEM_UNITS),
    createdAt: start + int(30) * DAY,
  }));
  const vendors: Vendor[] = Array.from({ length: size.vendors }, (_, i) => ({
    id: i + 1,
    name: `Vendor ${i + 1}`,
    address: `${1 + int(400)} Market Road`,
    phoneCode: pick(['+1', '+234', '+254', '+233']),
    phone: String(5_550_000 + int(10_000)),
    email: `vendor${i + 1}@example.com`,
    createdAt: start + int(30) * DAY,
  }));
  const ponds: Pond[] = Array.from({ length: size.ponds }, (_, i) => ({
    id: i + 1,
    name: `Pond ${i + 1}`,
    length: 20 + int(80),
    width: 10 + int(40),
    unit: 'Feet',
    createdAt: start + int(30) * DAY,
  }));
  const customers: Customer[] = Array.from({ length: size.customers }, (_, i) => ({
    id: i + 1,
    name: `Customer ${i + 1}`,
    address: random() < 0.5 ? '' : `${1 + int(900)} Harbour Street`,
    phone: String(7_000_000 + int(1_000_000)),
    email: random() < 0.5 ? '' : `customer${i + 1}@example.com`,
    createdAt: seasonalDay(),
  }));
  const products: Product[] = Array.from({ length: size.products }, (_, i) => {
    const pondId = ref(size.ponds);
    return {
      id: i + 1,
      name: `${pick(FISH)} batch ${i + 1}`,
      quantity: 500 + int(5000),
      pondId,
      pondName: `Pond ${pondId}`,
      createdAt: seasonalDay(),
    };
  });

  const purchases: Purchase[] = [];
  for (let invoice = 0; invoice < size.invoices && purchases.length < size.purchaseLines; invoice++) {
    const remainingInvoices = size.invoices - invoice;
    const lines = Math.max(1, Math.round((size.purchaseLines - purchases.length) / remainingInvoices + (random() - 0.5) * 4));
    const date = seasonalDay();
    const vendorId = random() < 0.9 ? ref(size.vendors) : undefined;
    for (let position = 0; position < lines && purchases.length < size.purchaseLines; position++) {
      const itemId = ref(size.items);
      const item = items[itemId - 1];
      const weight = item?.weight ?? 25;
      const cost = 5 + int(9500) / 100;
      const quantity = 1 + int(40);
      purchases.push({
        id: purchases.length + 1,
        invoiceNumber: `INV-${String(invoice + 1).padStart(5, '0')}`,
        itemId,
        itemName: item?.name ?? `Feed ${itemId}`,
        ...(vendorId === undefined ? {} : { vendorId, vendorName: `Vendor ${vendorId}` }),
        unit: item?.unit ?? 'Kg',
        weight,
        currency: currency(),
        cost,
        quantity,
        sumCost: cost * quantity,
        sumWeight: weight * quantity,
        createdAt: date + position,
      });
    }
  }

  const feed: FeedAllocation[] = Array.from({ length: size.allocations }, (_, i) => {
    const pondId = ref(size.ponds);
    const createdAt = seasonalDay();
    if (random() < 0.05) {
      // Older records name only the purchase line the feed came from.
      return { id: i + 1, quantityUsed: 1 + int(50), pondId, pondName: `Pond ${pondId}`, createdAt, purchaseId: ref(purchases.length) };
    }
    const itemId = ref(size.items);
    return {
      id: i + 1,
      itemId,
      itemName: items[itemId - 1]?.name ?? `Feed ${itemId}`,
      unit: items[itemId - 1]?.unit ?? 'Kg',
      quantityUsed: 1 + int(50),
      pondId,
      pondName: `Pond ${pondId}`,
      createdAt,
    };
  });

  const sales: Sale[] = [];
  for (let sale = 0; sale < size.sales && sales.length < size.saleLines; sale++) {
    const remainingSales = size.sales - sale;
    const lines = Math.max(1, Math.round((size.saleLines - sales.length) / remainingSales + (random() - 0.5) * 2));
    const customerId = ref(size.customers);
    const saleCurrency = currency();
    const createdAt = seasonalDay();
    for (let position = 0; position < lines && sales.length < size.saleLines; position++) {
      const productId = ref(size.products);
      const product = products[productId - 1];
      sales.push({
        id: sales.length + 1,
        salesId: `S-${String(sale + 1).padStart(5, '0')}`,
        customerId,
        customerName: `Customer ${customerId}`,
        pondId: product?.pondId ?? 0,
        pondName: product?.pondName ?? '',
        productId,
        productName: product?.name ?? '',
        quantitySold: 1 + int(60),
        salesPrice: 1 + int(2000) / 100,
        currency: saleCurrency,
        createdAt,
      });
    }
  }

  const deaths: Death[] = Array.from({ length: size.deaths }, (_, i) => {
    const productId = ref(size.products);
    return {
      id: i + 1,
      productId,
      productName: products[productId - 1]?.name ?? `Batch ${productId}`,
      quantity: 1 + int(20),
      createdAt: seasonalDay() + int(DAY),
    };
  });

  // Weights and samplings draw from their own sequence, so the records above stay as they were.
  const growth = seededRandom(seed ^ 0x5eed5);
  for (const product of products) if (growth() < 0.8) product.stockingWeight = 2 + Math.floor(growth() * 19);
  const end = start + days * DAY;
  const samplings: Sampling[] = Array.from({ length: size.samplings }, (_, i) => {
    const productId = growth() < 0.02 ? size.products + 1 + Math.floor(growth() * 5) : 1 + Math.floor(growth() * size.products);
    const product = products[productId - 1];
    const from = product?.createdAt ?? start;
    const createdAt = from + Math.floor(growth() * (end - from));
    // About 2.5 g a day from stocking, levelling off near a kilogram, give or take a tenth.
    const grams = Math.min(1000, (product?.stockingWeight ?? 5) + (2.5 * (createdAt - from)) / DAY) * (0.9 + growth() * 0.2);
    const fishCount = 10 + Math.floor(growth() * 50);
    const inKg = growth() < 0.5;
    return {
      id: i + 1,
      productId,
      productName: product?.name ?? `Batch ${productId}`,
      fishCount,
      totalWeight: inKg ? Math.round(fishCount * grams) / 1000 : Math.round(fishCount * grams),
      unit: inKg ? 'Kg' : 'g',
      note: '',
      createdAt,
    };
  });

  const settings: Setting[] = [{ id: 1, companyName: 'Lakeside Fish Farm', address: '1 Lake Road', phone: '5550100', email: 'office@example.com' }];
  return { settings, items, vendors, ponds, customers, products, purchases, feed, sales, deaths, samplings };
}

function withoutId<T extends { id: number }>(record: T): Omit<T, 'id'> {
  const { id: _id, ...rest } = record;
  return rest;
}

export type BranchInserts = { settings: NewSetting } & { [S in (typeof GENERATED_STORES)[number]]: NewRecord<StoreRecords[S]>[] };

/** The generated records as the store's add operations take them: without their ids. */
export function branchInserts(data: BranchData): BranchInserts {
  const inserts = { settings: withoutId(data.settings[0]) } as BranchInserts;
  for (const store of GENERATED_STORES) (inserts as Record<string, unknown>)[store] = (data[store] as { id: number }[]).map(withoutId);
  return inserts;
}

/**
 * Writes a generated branch into an empty business store through its own bulk writes, one
 * transaction per store. Fails when the store assigns other ids than the generated references
 * expect (the store was not empty).
 */
export async function writeInserts(database: BusinessStore, inserts: BranchInserts): Promise<void> {
  await writeSetting(inserts.settings, database);
  for (const store of GENERATED_STORES) {
    const records = inserts[store];
    const ids = await addRecords(store, records as never, database);
    if (ids.length && ids[0] !== 1) throw new Error(`${store} was not empty: ids start at ${ids[0]}`);
  }
}

export function fillBranch(database: BusinessStore, data: BranchData): Promise<void> {
  return writeInserts(database, branchInserts(data));
}

export function recordCount(data: BranchData): number {
  return Object.values(data).reduce((sum, records) => sum + records.length, 0);
}
