import { describe, expect, it } from 'vitest';
import type { Customer, FeedAllocation, Pond, Purchase, Sale } from '@/data/records';
import { salesSheet } from './report-sheets';
import {
  customerOptions,
  feedAllocationReport,
  feedUsedText,
  invoiceOptions,
  purchaseCells,
  purchaseReport,
  salesCells,
  salesReport,
} from './transaction-reports';

const DAY = 86_400_000;
const period = { start: 10 * DAY, end: 20 * DAY };

function line(id: number, invoiceNumber: string, over: Partial<Purchase> = {}): Purchase {
  const quantity = over.quantity ?? 2;
  const cost = over.cost ?? 5;
  return {
    id,
    invoiceNumber,
    itemId: 1,
    itemName: 'Floating feed',
    vendorName: 'Agro Ltd',
    unit: 'Kg',
    weight: 25,
    currency: 'USD',
    cost,
    quantity,
    sumCost: cost * quantity,
    sumWeight: 25 * quantity,
    createdAt: 12 * DAY,
    ...over,
  };
}

describe('purchaseReport', () => {
  const purchases = [
    line(1, 'B-2', { currency: 'NGN', cost: 1000 }),
    line(2, 'a-1'),
    line(3, 'A-9', { createdAt: 25 * DAY }),
    line(4, 'B-2', { currency: 'NGN', cost: 500, quantity: 1 }),
    line(5, '', { vendorName: undefined, quantity: 0.1 }),
    line(6, 'C-3', { quantity: 0.2, createdAt: period.end }),
    line(7, 'A-9', { createdAt: period.start - 1 }),
  ];

  it('offers every invoice number once, in code-unit order, whatever its date', () => {
    expect(invoiceOptions(purchases)).toEqual(['A-9', 'B-2', 'C-3', 'a-1']);
  });

  it('keeps the period lines in store order and totals money per currency', () => {
    const report = purchaseReport(purchases, { invoices: [] }, period);
    expect(report.rows.map((row) => row.id)).toEqual([1, 2, 4, 5, 6]);
    expect(report.totals.costs).toEqual([
      { currency: 'NGN', sum: 2500 },
      { currency: 'USD', sum: 10 + 0.5 + 1 },
    ]);
    expect(purchaseCells(report.rows[3])).toEqual(['Jan 13, 1970', '—', 'Floating feed', '—', '$5', '0.1', '$0.5', '2.5 Kg']);
    const document = report.document('Farm');
    expect(document.orientation).toBe('landscape');
    expect(document.rows[0]).toEqual(['Jan 13, 1970', 'B-2', 'Floating feed', 'Agro Ltd', '₦1,000', 2, '₦2,000', '50 Kg']);
    expect(document.totals).toEqual(['', '', 'Totals', '', '', 5.3, '₦2,500 + $11.5', 132.5]);
    expect(document.summary).toEqual([
      'Total purchase lines: 5',
      'Total quantity: 5.3',
      'Total cost: ₦2,500, $11.5',
      'Invoices: all',
    ]);
  });

  it('keeps only the selected invoices and names them in the order they were ticked', () => {
    const report = purchaseReport(purchases, { invoices: ['C-3', 'B-2'] }, period);
    expect(report.rows.map((row) => row.id)).toEqual([1, 4, 6]);
    expect(report.document('Farm').summary?.[3]).toBe('Invoices: C-3, B-2');
    // An invoice whose lines all lie outside the period leaves nothing.
    const outside = purchaseReport(purchases, { invoices: ['A-9'] }, period);
    expect(outside.rows).toEqual([]);
    expect(outside.document('Farm').summary?.[2]).toBe('Total cost: —');
  });

  it('prints fractional sums in full', () => {
    const report = purchaseReport([line(1, 'X', { quantity: 0.1 }), line(2, 'X', { quantity: 0.2 })], { invoices: [] }, period);
    expect(report.document('Farm').summary?.[1]).toBe('Total quantity: 0.30000000000000004');
  });
});

describe('feedAllocationReport', () => {
  const ponds: Pond[] = [
    { id: 1, name: 'North', length: 1, width: 1, unit: 'm', createdAt: 0 },
    { id: 2, name: 'South', length: 1, width: 1, unit: 'm', createdAt: 0 },
  ];
  const purchases = [line(10, 'INV-1'), line(11, 'INV-2'), line(12, 'INV-3')];
  const allocation = (id: number, over: Partial<FeedAllocation>): FeedAllocation => ({
    id,
    itemId: 1,
    itemName: 'Floating feed',
    unit: 'Kg',
    quantityUsed: 1,
    pondId: 1,
    pondName: 'North',
    createdAt: 12 * DAY,
    ...over,
  });
  const feed = [
    allocation(1, { quantityUsed: 0.1 }),
    allocation(2, { itemId: undefined, itemName: 'Sinking feed', purchaseId: 11, quantityUsed: 0.2, pondId: 2, pondName: 'South' }),
    allocation(3, { itemId: undefined, itemName: 'Sinking feed', purchaseId: 10, quantityUsed: 3, pondId: undefined, pondName: undefined }),
    allocation(4, { itemName: 'Floating feed', unit: 'g', quantityUsed: 500 }),
    allocation(5, { itemId: undefined, purchaseId: 99, quantityUsed: 2 }), // its line is gone
    allocation(6, { quantityUsed: 7, createdAt: 21 * DAY }),
  ];

  it('groups the period rows by product and unit, marking mixed units', () => {
    const report = feedAllocationReport({ feed, purchases, ponds }, { invoices: [], pond: 'all' }, period);
    expect(report.rows.map((row) => row.id)).toEqual([1, 2, 3, 4, 5]);
    expect(report.totals.groups).toEqual([
      { name: 'Floating feed', unit: 'Kg', total: 0.1 + 2 },
      { name: 'Sinking feed', unit: 'Kg', total: 0.2 + 3 },
      { name: 'Floating feed', unit: 'g', total: 500 },
    ]);
    expect(report.totals.unitsAgree).toBe(false);
    expect(feedUsedText(report.totals)).toBe(`${0.1 + 2 + (0.2 + 3) + 500} (mixed units)`);
    const document = report.document('Farm');
    // The PDF totals row gives the bare sum when units differ.
    expect(document.totals).toEqual(['', '', 'Overall Used', '505.3', 0.1 + 2 + (0.2 + 3) + 500]);
    expect(document.summary).toEqual([
      'Total allocations: 5',
      'Overall qty used: 505.3',
      `Overall quantity used: ${0.1 + 2 + (0.2 + 3) + 500} (mixed units)`,
      '  • Floating feed: 2.1 Kg',
      '  • Sinking feed: 3.2 Kg',
      '  • Floating feed: 500 g',
      'Invoices: all',
      'Pond: all',
    ]);
    expect(document.rows[0]).toEqual(['Jan 13, 1970', 'Floating feed', 'North', '0.1', '0.1 Kg']);
    expect(document.rows[2][2]).toBe('—');
  });

  it('drops allocations without an existing purchase line as soon as an invoice is selected', () => {
    const report = feedAllocationReport({ feed, purchases, ponds }, { invoices: ['INV-2', 'INV-1'], pond: 'all' }, period);
    expect(report.rows.map((row) => row.id)).toEqual([2, 3]);
    expect(report.document('Farm').summary?.slice(-2)).toEqual(['Invoices: INV-2, INV-1', 'Pond: all']);
  });

  it('filters by pond id, dropping allocations without a pond, and labels the pond', () => {
    const south = feedAllocationReport({ feed, purchases, ponds }, { invoices: [], pond: '2' }, period);
    expect(south.rows.map((row) => row.id)).toEqual([2]);
    expect(feedUsedText(south.totals)).toBe('0.2 Kg');
    expect(south.document('Farm').totals).toEqual(['', '', 'Overall Used', '0.2', '0.2 Kg']);
    expect(south.totals.pondLabel).toBe('South');
    // A pond deleted since keeps its id as the label.
    expect(feedAllocationReport({ feed, purchases, ponds }, { invoices: [], pond: '7' }, period).totals.pondLabel).toBe('7');
  });
});

describe('salesReport', () => {
  const sale = (id: number, over: Partial<Sale>): Sale => ({
    id,
    salesId: 'S-1',
    customerId: 1,
    customerName: 'Ade',
    pondId: 1,
    pondName: 'North',
    productId: 1,
    productName: 'Tilapia',
    quantitySold: 2,
    salesPrice: 3,
    currency: 'USD',
    createdAt: 12 * DAY,
    ...over,
  });
  const sales = [
    sale(1, { createdAt: 11 * DAY }),
    sale(2, { createdAt: 15 * DAY, customerId: 2, customerName: 'Bola (renamed)', currency: 'GHS', salesPrice: 1.5 }),
    sale(3, { createdAt: 15 * DAY, customerId: 2, customerName: 'Bola', currency: 'GHS', quantitySold: undefined }),
    sale(4, { createdAt: 15 * DAY, salesId: '' }),
    sale(5, { createdAt: 21 * DAY }),
    sale(6, { createdAt: 9 * DAY }),
  ];

  it('lists sale lines newest first, ascending id on equal times, with per-currency totals', () => {
    const report = salesReport(sales, { customer: 'all' }, period);
    expect(report.rows.map((row) => row.id)).toEqual([2, 3, 4, 1]);
    expect(report.totals).toEqual({
      quantity: 6,
      sales: [
        { currency: 'GHS', sum: 3 },
        { currency: 'USD', sum: 12 },
      ],
    });
    expect(salesCells(report.rows[2])).toEqual(['Jan 16, 1970', '', 'Ade', 'Tilapia', '$3', '2', '$6']);
    const document = report.document('Farm');
    expect(document.rows[1]).toEqual(['Jan 16, 1970', 'S-1', 'Bola', 'Tilapia', '₵3', 0, '₵0']);
    expect(document.totals).toEqual(['', '', '', 'Overall', '', 6, '₵3 + $12']);
    expect(document.summary).toEqual(['Total sales lines: 4', 'Overall quantity: 6', 'Overall total: ₵3, $12']);
    expect(document.orientation).toBe('landscape');
  });

  it('reckons a weighed line by its kilograms and says so in the price and quantity cells', () => {
    const lines = [sale(1, { currency: 'NGN', quantitySold: 1700, salesPrice: 2200, weightSold: 850, weightUnit: 'Kg' }), sale(2, { currency: 'NGN', quantitySold: 10, salesPrice: 1500 })];
    const report = salesReport(lines, { customer: 'all' }, period);
    expect(report.totals).toEqual({ quantity: 1710, sales: [{ currency: 'NGN', sum: 1_885_000 }] });
    expect(report.rows.map((line) => salesCells(line).slice(4))).toEqual([
      ['₦2,200/kg', '1700 · 850 kg', '₦1,870,000'],
      ['₦1,500', '10', '₦15,000'],
    ]);
    const table = salesSheet(report);
    expect(table.rows.map((row) => row.slice(5))).toEqual([
      [{ value: 2200, format: '#,##0.00', text: undefined }, 1700, { value: 1_870_000, format: '#,##0.00', text: undefined }, 'kg', 850, 'Kg'],
      [{ value: 1500, format: '#,##0.00', text: undefined }, 10, { value: 15_000, format: '#,##0.00', text: undefined }, 'fish', '', ''],
    ]);
  });

  it('filters by the stored customer id, whatever the name', () => {
    expect(salesReport(sales, { customer: '2' }, period).rows.map((row) => row.id)).toEqual([2, 3]);
    const none = salesReport(sales, { customer: '9' }, period);
    expect(none.rows).toEqual([]);
    expect(none.document('Farm').summary?.[2]).toBe('Overall total: —');
  });

  it('offers customers by name in code-unit order', () => {
    const customer = (id: number, name: string): Customer => ({ id, name, address: '', phone: '1', email: '', createdAt: 0 });
    expect(customerOptions([customer(1, 'bola'), customer(2, 'Zed'), customer(3, 'Ade')])).toEqual([
      { value: '3', label: 'Ade' },
      { value: '2', label: 'Zed' },
      { value: '1', label: 'bola' },
    ]);
  });
});
