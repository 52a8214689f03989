import { describe, expect, it } from 'vitest';
import type { Death, FeedAllocation, Item, Pond, Product, Purchase, Sale } from '@/data/records';
import { fishInventoryReport, inventoryCells, inventoryReport, pondCells, pondFooterText, pondReport } from './stock-reports';

const DAY = 86_400_000;
const period = { start: 10 * DAY, end: 20 * DAY };

const item = (id: number, over: Partial<Item> = {}): Item => ({ id, name: `Feed ${id}`, weight: 10, unit: 'Kg', createdAt: 12 * DAY, ...over });

function line(id: number, itemId: number, quantity: number, cost: number, currency = 'USD', createdAt = 0): Purchase {
  return {
    id,
    invoiceNumber: `INV-${id}`,
    itemId,
    itemName: `Feed ${itemId}`,
    unit: 'Kg',
    weight: 10,
    currency,
    cost,
    quantity,
    sumCost: cost * quantity,
    sumWeight: 10 * quantity,
    createdAt,
  };
}

const allocation = (id: number, quantityUsed: number, ref: Partial<FeedAllocation>): FeedAllocation => ({ id, quantityUsed, createdAt: 0, ...ref });

describe('inventoryReport', () => {
  it('values what remains at the average unit cost in the currency of the highest-id line', () => {
    // Line 2 is the newest by date, line 3 the highest id: the report follows the id.
    const purchases = [line(1, 1, 10, 2, 'USD', 5 * DAY), line(3, 1, 10, 100, 'NGN', 1 * DAY), line(2, 1, 20, 1, 'EUR', 30 * DAY)];
    const feed = [allocation(1, 100, { itemId: 1 }), allocation(2, 50, { purchaseId: 2 })];
    const { rows, totals } = inventoryReport({ items: [item(1)], purchases, feed }, period);
    // Bought 40 units (400 Kg) for 1040: 26 a unit; 150 Kg allocated leaves 250 Kg, 25 units.
    expect(rows).toEqual([
      expect.objectContaining({ remainingWeight: 250, remainingQty: 25, remainingCost: 650, currency: 'NGN', lowStock: false }),
    ]);
    expect(totals.costs).toEqual([{ currency: 'NGN', sum: 650 }]);
    expect(inventoryCells(rows[0])).toEqual(['Jan 13, 1970', 'Feed 1', 'Kg', '25', '250 Kg', '₦650']);
  });

  it.each([
    // bought weight 100 (10 units of 10 Kg)
    ['at exactly a fifth left', 80, 20, true],
    ['just above a fifth', 79.99, 20.01, false],
    ['allocated beyond what was bought, clamped to 0', 130, 0, true],
  ])('marks low stock %s', (_name, used, remaining, low) => {
    const { rows } = inventoryReport({ items: [item(1)], purchases: [line(1, 1, 10, 3)], feed: [allocation(1, used, { itemId: 1 })] }, period);
    expect(rows[0].remainingWeight).toBeCloseTo(remaining, 10);
    expect(rows[0].remainingWeight).toBeGreaterThanOrEqual(0);
    expect(rows[0].lowStock).toBe(low);
  });

  it('shows an item without lines as nothing left, in NGN, and not low', () => {
    const { rows, totals } = inventoryReport({ items: [item(1), item(2)], purchases: [line(1, 2, 1, 5, 'USD')], feed: [] }, period);
    expect(inventoryCells(rows[0]).slice(3)).toEqual(['0', '0 Kg', '₦0']);
    expect(rows[0].lowStock).toBe(false);
    // Both currencies appear in the totals, in row order.
    expect(totals.costs).toEqual([
      { currency: 'NGN', sum: 0 },
      { currency: 'USD', sum: 5 },
    ]);
  });

  it('chooses items registered in the period, the end excluded, oldest first, whatever the dates of their lines', () => {
    const items = [
      item(1, { createdAt: 9 * DAY }), // before the period, though bought inside it
      item(2, { createdAt: 15 * DAY }),
      item(3, { createdAt: 10 * DAY }), // at the start
      item(4, { createdAt: 20 * DAY }), // at the end: excluded
      item(5, { createdAt: 15 * DAY }),
    ];
    const { rows } = inventoryReport({ items, purchases: [line(1, 1, 5, 1, 'USD', 15 * DAY)], feed: [] }, period);
    expect(rows.map((row) => row.item.id)).toEqual([3, 2, 5]);
    expect(inventoryReport({ items, purchases: [], feed: [] }, null).rows).toEqual([]);
  });

  it('builds a portrait document with the totals row and summary', () => {
    const items = [item(1, { weight: 1 }), item(2, { weight: 1, unit: 'g' })];
    const purchases = [line(1, 1, 1, 2, 'USD'), line(2, 2, 1, 3, 'GBP')];
    // Remaining weights 10 - 9.9 and 10 - 9.8 (lines of 10 Kg a unit): fractional sums print in full.
    const feed = [allocation(1, 9.9, { itemId: 1 }), allocation(2, 9.8, { itemId: 2 })];
    const report = inventoryReport({ items, purchases, feed }, period);
    const weight = (10 - 9.9) + (10 - 9.8);
    expect(report.document('Blue Lagoon')).toEqual({
      company: 'Blue Lagoon',
      title: 'Inventory Report',
      orientation: 'portrait',
      headers: ['Date', 'Item', 'Unit', 'Remaining Qty', 'Remaining Weight', 'Remaining Cost'],
      rows: [inventoryCells(report.rows[0]), inventoryCells(report.rows[1])],
      totals: ['', 'Totals', '', '0.3', String(weight), '$0.2 + £0.6'],
      summary: ['Total items: 2', 'Total remaining qty: 0.3', `Total remaining weight: ${String(weight)}`],
    });
    expect(String(weight)).not.toBe('0.3');
  });
});

describe('pondReport', () => {
  const pond = (id: number, length: number, width: number, unit: string, createdAt = 12 * DAY): Pond => ({
    id,
    name: `Pond ${id}`,
    length,
    width,
    unit,
    createdAt,
  });

  it('totals areas in a common unit and names the count', () => {
    const { rows, totals } = pondReport([pond(1, 0.1, 1, 'm'), pond(2, 0.2, 1, 'm')], period);
    expect(pondCells(rows[0])).toEqual(['Jan 13, 1970', 'Pond 1', '0.1 × 1 m', '0.1 m²']);
    expect(pondFooterText(totals)).toBe('2 ponds · 0.30000000000000004 m²');
    expect(pondFooterText(pondReport([pond(1, 30, 40, 'Feet')], period).totals)).toBe('1 pond · 1200 Feet²');
  });

  it('marks mixed units in the footer, the PDF totals and the PDF summary', () => {
    const report = pondReport([pond(1, 10, 20, 'Feet', 11 * DAY), pond(2, 5, 4, 'm', 10 * DAY), pond(3, 1, 1, 'Feet', 20 * DAY)], period);
    expect(report.rows.map((row) => row.pond.id)).toEqual([2, 1]);
    expect(pondFooterText(report.totals)).toBe('2 ponds · 220 (mixed)');
    expect(report.document('F')).toEqual({
      company: 'F',
      title: 'Pond Report',
      orientation: 'portrait',
      headers: ['Date', 'Name', 'Length', 'Width', 'Unit', 'Area'],
      rows: [
        ['Jan 11, 1970', 'Pond 2', 5, 4, 'm', '20 m²'],
        ['Jan 12, 1970', 'Pond 1', 10, 20, 'Feet', '200 Feet²'],
      ],
      totals: ['', 'Total Ponds: 2', '', '', '', '220 (mixed)'],
      summary: ['Total ponds: 2', 'Total area: 220 (mixed units)'],
    });
  });
});

describe('fishInventoryReport', () => {
  const product = (id: number, quantity: number | undefined, createdAt = 12 * DAY, pondName = 'Pond A'): Product => ({
    id,
    name: `Tilapia ${id}`,
    quantity,
    pondId: 1,
    pondName,
    createdAt,
  });
  const sale = (id: number, productId: number, quantitySold: number | undefined, createdAt: number): Sale => ({
    id,
    salesId: `S-${id}`,
    customerId: 1,
    customerName: 'Ade',
    pondId: 1,
    pondName: 'Pond A',
    productId,
    productName: '',
    quantitySold,
    salesPrice: 1,
    currency: 'USD',
    createdAt,
  });
  const death = (id: number, productId: number, quantity: number | undefined, createdAt: number): Death => ({
    id,
    productId,
    productName: '',
    quantity,
    createdAt,
  });

  it('counts only the sales and deaths of the period', () => {
    const products = [product(1, 100)];
    const sales = [sale(1, 1, 10, 5 * DAY), sale(2, 1, 30, 15 * DAY), sale(3, 1, undefined, 16 * DAY), sale(4, 1, 7, 21 * DAY)];
    const deaths = [death(1, 1, 4, period.end), death(2, 1, 2, period.end + 1), death(3, 1, undefined, 12 * DAY)];
    const { rows, totals } = fishInventoryReport({ products, sales, deaths }, period);
    expect(rows[0].stock).toEqual({ total: 100, sold: 30, dead: 4, remaining: 66 });
    expect(totals).toEqual({ total: 100, sold: 30, dead: 4, remaining: 66 });
  });

  it('counts the dead of the period by cause, in the document too', () => {
    const products = [product(1, 100), product(2, 50, 40 * DAY)];
    const deaths = [
      { ...death(1, 1, 4, 13 * DAY), cause: 'lowOxygen' as const },
      death(2, 1, 1, 13 * DAY),
      { ...death(3, 1, 6, 13 * DAY), cause: 'disease' as const },
      { ...death(4, 1, 9, period.end + 1), cause: 'theft' as const },
      { ...death(5, 2, 9, 13 * DAY), cause: 'theft' as const },
    ];
    const report = fishInventoryReport({ products, sales: [], deaths }, period);
    expect(report.causes.map((c) => ({ label: c.label.defaultMessage, dead: c.dead }))).toEqual([
      { label: 'Disease', dead: 6 },
      { label: 'Low oxygen', dead: 4 },
      { label: 'Not given', dead: 1 },
    ]);
    expect(report.document('F').summary?.at(-1)).toBe('Deaths by cause: Disease 6, Low oxygen 4, Not given 1');
  });

  it('lists the period products newest first and builds the document', () => {
    const products = [
      product(1, 50, 12 * DAY),
      product(2, 20, 14 * DAY, ''),
      product(3, undefined, 12 * DAY),
      product(4, 5, 9 * DAY),
      product(5, 5, period.end),
    ];
    const report = fishInventoryReport({ products, sales: [sale(1, 2, 5, 14 * DAY)], deaths: [] }, period);
    expect(report.rows.map((row) => row.product.id)).toEqual([5, 2, 3, 1]);
    expect(report.document('F')).toEqual({
      company: 'F',
      title: 'Fish Inventory Report',
      orientation: 'portrait',
      headers: ['Product', 'Pond', 'Total Fish', 'Sold', 'Dead', 'Remaining'],
      rows: [
        ['Tilapia 5', 'Pond A', 5, 0, 0, 5],
        ['Tilapia 2', '—', 20, 5, 0, 15],
        ['Tilapia 3', 'Pond A', 0, 0, 0, 0],
        ['Tilapia 1', 'Pond A', 50, 0, 0, 50],
      ],
      totals: ['Overall', '', 75, 5, 0, 70],
      summary: ['Products: 4', 'Overall Total: 75', 'Overall Remaining: 70'],
    });
  });
});
