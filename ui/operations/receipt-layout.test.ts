import { afterEach, describe, expect, it } from 'vitest';
import type { Sale } from '@/data/records';
import { activateCatalogue } from '@/i18n/catalogue';
import arabic from '@/i18n/catalogues/ar.json';
import { receiptFileName, receiptLayout } from './receipt-layout';

const line = (id: number, extra: Partial<Sale> = {}): Sale => ({
  id,
  salesId: 'SALE-1001',
  customerId: 1,
  customerName: 'Ada Farms',
  pondId: 1,
  pondName: 'North',
  productId: 1,
  productName: 'Tilapia',
  quantitySold: 3,
  salesPrice: 1250.5,
  currency: 'NGN',
  createdAt: new Date(2025, 0, 5, 14, 30).getTime(),
  ...extra,
});
const jan5 = new Date(2025, 0, 5, 9);

describe('receipt layout', () => {
  it('prints a weighed line with its price per kg and its weight beside the fish, in the same columns', () => {
    const layout = receiptLayout([line(2, { quantitySold: 1700, salesPrice: 2200, weightSold: 850, weightUnit: 'Kg' }), line(1, { quantitySold: 10, salesPrice: 1500 })], '', jan5, 'en-US');
    expect(layout.table.head).toEqual(['Product', 'Unit Price', 'Qty', 'Total']);
    expect(layout.table.body).toEqual([
      ['Tilapia', '₦2,200/kg', '850 kg (1700 fish)', '₦1,870,000'],
      ['Tilapia', '₦1,500', '10', '₦15,000'],
    ]);
    expect(layout.table.foot).toEqual(['', '', 'Grand Total', '₦1,885,000']);
  });

  it('places the title and detail lines, and starts the table 4 mm under them', () => {
    const layout = receiptLayout([line(2), line(1, { productName: 'Catfish', quantitySold: 2, salesPrice: 10 })], 'Blue Lagoon', jan5, 'en-US');
    expect(layout.page).toEqual({ format: 'a4', orientation: 'portrait', unit: 'mm', width: 210, height: 297 });
    expect(layout.title).toEqual({ text: 'Sales Receipt', x: 14, y: 18, fontSize: 18 });
    expect(layout.details.map(({ text, x, y, fontSize }) => [text, x, y, fontSize])).toEqual([
      ['Company: Blue Lagoon', 14, 28, 10],
      ['Sales ID: SALE-1001', 14, 34, 10],
      ['Date: Jan 5, 2025', 14, 40, 10],
      ['Customer: Ada Farms', 14, 46, 10],
    ]);
    expect(layout.table.startY).toBe(56);
    expect(layout.table.head).toEqual(['Product', 'Unit Price', 'Qty', 'Total']);
    expect(layout.table.body).toEqual([
      ['Tilapia', '₦1,250.5', '3', '₦3,751.5'],
      ['Catfish', '₦10', '2', '₦20'],
    ]);
    expect(layout.table.foot).toEqual(['', '', 'Grand Total', '₦3,771.5']);
    expect(layout.fileName).toBe('Receipt_SALE-1001_20250105.pdf');
  });

  it.each<[string, { paid: number; due: number } | undefined, string[]]>([
    ['a sale paid at its date', undefined, []],
    ['a sale on credit settled since', { paid: 3751.5, due: 0 }, []],
    ['a sale part paid', { paid: 1000, due: 2751.5 }, ['Paid: ₦1,000', 'Balance due: ₦2,751.5']],
    ['a sale nothing paid yet', { paid: 0, due: 3751.5 }, ['Paid: ₦0', 'Balance due: ₦3,751.5']],
  ])('adds Paid and Balance due below the total only when not paid in full: %s', (_name, settlement, lines) => {
    const plain = receiptLayout([line(1)], 'Blue Lagoon', jan5, 'en-US');
    const layout = receiptLayout([line(1)], 'Blue Lagoon', jan5, 'en-US', settlement);
    expect(layout.settlement).toEqual(lines);
    expect({ ...layout, settlement: [] }).toEqual(plain);
  });

  it('drops the company line when the name is empty, moving the table up to 50 mm', () => {
    const layout = receiptLayout([line(1)], '', jan5, 'en-US');
    expect(layout.details.map((d) => [d.text, d.y])).toEqual([
      ['Sales ID: SALE-1001', 28],
      ['Date: Jan 5, 2025', 34],
      ['Customer: Ada Farms', 40],
    ]);
    expect(layout.table.startY).toBe(50);
  });

  it('has the colours, fills, type and margins of the receipt', () => {
    const { table } = receiptLayout([line(1)], '', jan5);
    expect(table).toMatchObject({
      fontSize: 10,
      cellPadding: 2,
      headStyle: { fillColor: [37, 99, 235], textColor: [255, 255, 255], fontStyle: 'bold' },
      bodyTextColor: [80, 80, 80],
      oddRowFill: [245, 245, 245],
      evenRowFill: [255, 255, 255],
      footStyle: { fillColor: [219, 234, 254], textColor: [20, 20, 20], fontStyle: 'bold' },
    });
    expect(table.margin.left).toBe(14);
    expect(table.margin.right).toBe(14);
    // 40 points.
    expect(table.margin.top).toBeCloseTo(14.111, 3);
    expect(table.margin.bottom).toBeCloseTo(14.111, 3);
  });

  it('uses the first line’s currency for every amount, USD without one, and "receipt" without an ID', () => {
    const layout = receiptLayout([line(1, { salesId: '', currency: '' }), line(2, { currency: 'GHS' })], '', jan5, 'en-US');
    expect(layout.details[0].text).toBe('Sales ID: receipt');
    expect(layout.table.body.map((row) => row[1])).toEqual(['$1,250.5', '$1,250.5']);
    expect(layout.fileName).toBe('Receipt_receipt_20250105.pdf');
  });

  it('writes a line below zero and a total below zero with the minus sign first', () => {
    const layout = receiptLayout([line(1, { currency: 'NGN', salesPrice: -132, quantitySold: 1 })], '', jan5, 'en-US');
    expect(layout.table.body[0]).toEqual(['Tilapia', '-₦132', '1', '-₦132']);
    expect(layout.table.foot.at(-1)).toBe('-₦132');
  });

  it.each([
    ['SALE-1001', 'Receipt_SALE-1001_20250105.pdf'],
    ['../../etc/x', 'Receipt_.._.._etc_x_20250105.pdf'],
    ['A\\B:C*?"<>|', 'Receipt_A_B_C_______20250105.pdf'],
  ])('names the file of %j safely', (id, name) => {
    expect(receiptFileName(id, jan5)).toBe(name);
  });
});

describe('a receipt in the interface language', () => {
  afterEach(() => activateCatalogue('en', {}));

  it('prints Arabic labels against the right margin, and English ones at the left', () => {
    activateCatalogue('ar', arabic as Record<string, string>);
    const ar = receiptLayout([line(1)], 'Farm', jan5, undefined, { paid: 20, due: 80 });
    expect(ar.rightToLeft).toBe(true);
    expect(ar.title).toEqual({ text: 'إيصال بيع', x: 196, y: 18, fontSize: 18, align: 'right' });
    expect(ar.details.every((detail) => detail.x === 196 && detail.align === 'right')).toBe(true);
    expect(ar.table.head).toEqual(['المنتج', 'سعر الوحدة', 'الكمية', 'المجموع']);
    expect(ar.details[1]!.text).toBe('رقم البيع: SALE-1001');
    expect(ar.settlement[1]).toMatch(/^الرصيد المستحق: /);
    expect(ar.fileName).toBe('Receipt_SALE-1001_20250105.pdf');
    activateCatalogue('en', {});
    const en = receiptLayout([line(1)], 'Farm', jan5);
    expect([en.rightToLeft, en.title.x, en.title.align]).toEqual([false, 14, undefined]);
  });
});
