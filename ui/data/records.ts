// Record types of the business store. Every record gets its integer `id` from its store; the
// `New*` forms are what callers pass when adding. Readers tolerate absent fields, so the
// optional markers follow what older records and partial imports may really lack.

export interface Item {
  id: number;
  name: string;
  /** Weight (or size) of ONE unit, in `unit`. */
  weight: number;
  unit: string;
  createdAt: number;
}

export interface Vendor {
  id: number;
  name: string;
  address: string;
  phoneCode: string;
  phone: string;
  email: string;
  createdAt: number;
}

export interface Pond {
  id: number;
  name: string;
  length: number;
  width: number;
  unit: string;
  createdAt: number;
}

/** One line of a vendor invoice. */
export interface Purchase {
  id: number;
  invoiceNumber: string;
  itemId: number;
  itemName: string;
  vendorId?: number;
  vendorName?: string;
  unit: string;
  weight: number;
  currency: string;
  cost: number;
  quantity: number;
  sumCost: number;
  sumWeight: number;
  createdAt: number;
  /**
   * When the rest of an invoice bought on credit falls due (start of that day). Only invoices
   * bought on credit carry it; an invoice without it was paid in full at its date.
   */
  dueDate?: number;
}

export interface FeedAllocation {
  id: number;
  /** Absent on older records that name their item only through `purchaseId`. */
  itemId?: number;
  itemName?: string;
  unit?: string;
  quantityUsed: number;
  pondId?: number;
  pondName?: string;
  createdAt: number;
  purchaseId?: number;
}

export interface Setting {
  id: number;
  companyName: string;
  address: string;
  phone: string;
  email: string;
  /** Days from an invoice on credit to its due date, offered by the invoice dialogs; 14 when absent. */
  dueDays?: number;
  /** The farm's own safe water ranges by parameter; absent: the defaults (water.ts). */
  waterRanges?: Partial<Record<WaterParameter, SafeRange>>;
  /** The farm's own feeding-rate table; absent: the defaults (feeding-guide.ts). */
  feedingRates?: FeedingRateTable;
}

/** The water-quality figures a reading may carry, each in its own unit (water.ts). */
export type WaterParameter = 'temperature' | 'oxygen' | 'ph' | 'ammonia' | 'nitrite' | 'transparency' | 'salinity';

/** Where a parameter is safe; a missing bound is no limit on that side. */
export interface SafeRange {
  min?: number;
  max?: number;
}

/**
 * Daily feeding rates in % of body weight: `rates[w][t]` for the fish whose average weight lies in
 * class `w` and the water whose temperature lies in band `t`. A class or band runs from its lower
 * bound (included) to the next one's.
 */
export interface FeedingRateTable {
  /** Lower bounds of the average-weight classes, in g, rising from 0. */
  weightFrom: number[];
  /** Lower bounds of the temperature bands, in °C, rising; the first band also takes anything colder. */
  temperatureFrom: number[];
  rates: number[][];
}

/** One look at a pond's water: any of the figures, measured at `createdAt`. */
export type WaterReading = { id: number; pondId: number; pondName: string; note: string; createdAt: number } & Partial<Record<WaterParameter, number>>;

export interface Customer {
  id: number;
  name: string;
  address: string;
  phone: string;
  email: string;
  createdAt: number;
}

/** A stock of live fish in a pond. */
export interface Product {
  id: number;
  name: string;
  quantity?: number;
  pondId?: number;
  pondName?: string;
  /** Average weight of one fish when stocked, in grams; absent on older records. */
  stockingWeight?: number;
  /** When the stock was harvested and its cycle closed; absent while it is still in the pond. */
  closedAt?: number;
  createdAt: number;
}

/** A growth sampling: some fish of a product caught, counted and weighed together. */
export interface Sampling {
  id: number;
  productId: number;
  productName: string;
  fishCount: number;
  /** Weight of all the fish weighed, in `unit`. */
  totalWeight: number;
  /** `g` or `Kg`, the weights of the item unit list. */
  unit: string;
  note: string;
  createdAt: number;
}

/** One line of a sales invoice. */
export interface Sale {
  id: number;
  salesId: string;
  customerId: number;
  customerName: string;
  pondId: number;
  pondName: string;
  productId: number;
  productName: string;
  quantitySold?: number;
  /**
   * Price of one fish, or of one kilogram when the line was sold by weight (`weightSold` given).
   * Lines written before weighed sales existed are all priced per fish.
   */
  salesPrice: number;
  /** Weight sold, in `weightUnit`, on a line sold by the kilogram; absent on a line sold by count. */
  weightSold?: number;
  /** `Kg` or `g`, the weights of the item unit list. */
  weightUnit?: string;
  currency: string;
  createdAt: number;
  /** As `Purchase.dueDate`: only sales on credit carry it; one without it was paid in full at its date. */
  dueDate?: number;
}

/** What killed fish, as the death dialog offers it (see deaths.ts); absent on older records. */
export type DeathCause = 'lowOxygen' | 'poorWater' | 'disease' | 'handling' | 'predators' | 'theft' | 'unknown' | 'other';

export interface Death {
  id: number;
  productId: number;
  productName: string;
  quantity?: number;
  cause?: DeathCause;
  note?: string;
  createdAt: number;
}

export interface AiChat {
  id: number;
  role: string;
  content?: string;
  createdAt: number;
  [field: string]: unknown;
}

/**
 * A cost that is not feed bought through a purchase: fingerlings, labour, power, medicine, rent...
 * It is for one pond (`pondId`), one fish stock (`productId`, whose pond it then falls on), or,
 * with neither, the whole farm. Fingerlings are recorded this way too, as a Fingerlings expense
 * for their stock.
 */
export interface Expense {
  id: number;
  /** One of the fixed categories or one the owner added. */
  category: string;
  amount: number;
  currency: string;
  vendorId?: number;
  vendorName?: string;
  pondId?: number;
  pondName?: string;
  productId?: number;
  productName?: string;
  reference: string;
  note: string;
  /** The expense's date, as the other operation records carry theirs. */
  createdAt: number;
}

export const PAYMENT_METHODS = ['Cash', 'Bank transfer', 'Mobile money', 'Cheque', 'Other'] as const;
export type PaymentMethod = (typeof PAYMENT_METHODS)[number];

/**
 * Money received from a customer against a sale (`salesId`), or paid to a vendor against a
 * purchase invoice (`invoiceNumber`), in that invoice's currency. `createdAt` is its date.
 */
export interface Payment {
  id: number;
  kind: 'received' | 'paid';
  /** Set on a payment received: the Sales ID of its sale. */
  salesId?: string;
  /** Set on a payment made: the number of its purchase invoice. */
  invoiceNumber?: string;
  amount: number;
  currency: string;
  method: string;
  reference: string;
  note: string;
  createdAt: number;
}

/** Record type of every store, by store name. */
export interface StoreRecords {
  items: Item;
  vendors: Vendor;
  ponds: Pond;
  purchases: Purchase;
  feed: FeedAllocation;
  settings: Setting;
  customers: Customer;
  products: Product;
  sales: Sale;
  deaths: Death;
  aiChats: AiChat;
  samplings: Sampling;
  expenses: Expense;
  payments: Payment;
  waterReadings: WaterReading;
}

export type StoreName = keyof StoreRecords;

/** A record as added: the store assigns `id`. */
export type NewRecord<T> = Omit<T, 'id'>;

export type NewItem = NewRecord<Item>;
export type NewVendor = NewRecord<Vendor>;
export type NewPond = NewRecord<Pond>;
export type NewPurchase = NewRecord<Purchase>;
export type NewFeedAllocation = NewRecord<FeedAllocation>;
export type NewSetting = NewRecord<Setting>;
export type NewCustomer = NewRecord<Customer>;
export type NewProduct = NewRecord<Product>;
export type NewSale = NewRecord<Sale>;
export type NewDeath = NewRecord<Death>;
export type NewSampling = NewRecord<Sampling>;
export type NewExpense = NewRecord<Expense>;
export type NewPayment = NewRecord<Payment>;
export type NewWaterReading = NewRecord<WaterReading>;
