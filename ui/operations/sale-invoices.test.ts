import { describe, expect, it } from 'vitest';
import type { Customer, Death, Pond, Product, Sale } from '@/data/records';
import { newestFirst } from './entries';
import {
  blankSaleForm,
  deleteSaleQuestion,
  productsForPond,
  saleFormComplete,
  saleFormFrom,
  saleFormTotal,
  saleGroups,
  saleRecords,
  saleSavedMessage,
  saleStockProblem,
  stockCheckBase,
  stockColumnText,
  type SaleForm,
  type SaleFormLine,
} from './sale-invoices';

function sale(id: number, salesId: string, createdAt: number, extra: Partial<Sale> = {}): Sale {
  return {
    id,
    salesId,
    customerId: 1,
    customerName: 'Ada',
    pondId: 1,
    pondName: 'North',
    productId: 1,
    productName: 'Tilapia',
    quantitySold: 10,
    salesPrice: 2,
    currency: 'USD',
    createdAt,
    ...extra,
  };
}

const products = new Map<number, Product>([
  [1, { id: 1, name: 'Tilapia', quantity: 1000, pondId: 1, createdAt: 0 }],
  [2, { id: 2, name: 'Catfish', quantity: 50, pondId: 2, createdAt: 0 }],
]);
const deaths: Death[] = [{ id: 1, productId: 2, productName: 'Catfish', quantity: 5, createdAt: 0 }];
const formLine = (productId: string, quantity: string, unitPrice = '1', pondId = '1'): SaleFormLine => ({
  key: `k${productId}${quantity}${Math.random()}`,
  pondId,
  productId,
  quantity,
  unitPrice,
  byWeight: false,
  weight: '',
  weightUnit: 'Kg',
});
/** A line sold by weight: `weight` in `unit` at `perKg` a kilogram, `quantity` fish. */
const weighedLine = (productId: string, quantity: string, weight: string, perKg: string, unit: 'Kg' | 'g' = 'Kg'): SaleFormLine => ({
  ...formLine(productId, quantity, perKg),
  byWeight: true,
  weight,
  weightUnit: unit,
});

describe('sale list', () => {
  it('groups by sale key, newest sale first, lines by id descending within a shared time', () => {
    const lines = [sale(1, 'S-1', 100), sale(2, 'S-1', 100), sale(3, '', 200), sale(4, 'S-2', 150), sale(5, '', 50)];
    const groups = saleGroups(newestFirst(lines));
    expect(groups.map((g) => [g.key, g.lines.map((l) => l.id)])).toEqual([
      ['(no-id)-3', [3]],
      ['S-2', [4]],
      ['S-1', [2, 1]],
      ['(no-id)-5', [5]],
    ]);
  });

  it('totals price × quantity per currency in order of appearance', () => {
    const [group] = saleGroups(newestFirst([sale(1, 'S', 5, { salesPrice: 1.5, quantitySold: 4 }), sale(2, 'S', 5, { currency: 'NGN', salesPrice: 100 })]));
    expect(group.totals).toEqual([
      { currency: 'NGN', sum: 1000 },
      { currency: 'USD', sum: 6 },
    ]);
  });

  it.each([
    [[sale(1, 'S-9', 1)], 'Delete entire sale S-9 (1 item)?'],
    [[sale(1, 'S-9', 1), sale(2, 'S-9', 1)], 'Delete entire sale S-9 (2 items)?'],
    [[sale(1, '', 1)], 'Delete entire sale  (1 item)?'],
  ])('asks before deleting %#', (lines, question) => {
    expect(deleteSaleQuestion(saleGroups(newestFirst(lines))[0])).toBe(question);
  });

  it('fills the form from a listed sale, lines in listed order', () => {
    const [group] = saleGroups(newestFirst([sale(1, 'S-3', 70, { productId: 1 }), sale(2, 'S-3', 70, { productId: 2, pondId: 2, currency: 'GHS', quantitySold: 3, salesPrice: 0 })]));
    const form = saleFormFrom(group);
    expect(form).toMatchObject({ editingKey: 'S-3', salesId: 'S-3', customerId: '1', currency: 'GHS', date: 70 });
    expect(form.lines.map(({ pondId, productId, quantity, unitPrice }) => [pondId, productId, quantity, unitPrice])).toEqual([
      ['2', '2', '3', '0'],
      ['1', '1', '10', '2'],
    ]);
    expect(saleFormFrom(saleGroups([sale(8, '', 1)])[0])).toMatchObject({ editingKey: '(no-id)-8', salesId: '' });
  });
});

describe('sale form', () => {
  const base = (lines: SaleFormLine[], extra: Partial<SaleForm> = {}): SaleForm => ({ ...blankSaleForm(0), salesId: 'S-1', customerId: '1', lines, ...extra });

  it.each([
    ['complete', base([formLine('1', '2')]), true],
    ['price 0 is fine', base([formLine('1', '2', '0')]), true],
    ['quantity 0', base([formLine('1', '0')]), false],
    ['empty price', base([formLine('1', '2', '')]), false],
    ['negative price', base([formLine('1', '2', '-1')]), false],
    ['no pond', base([formLine('1', '2', '1', '')]), false],
    ['no product', base([formLine('', '2')]), false],
    ['blank Sales ID', base([formLine('1', '2')], { salesId: '  ' }), false],
    ['no customer', base([formLine('1', '2')], { customerId: '' }), false],
    ['by weight, complete', base([weighedLine('1', '2', '1.5', '2200')]), true],
    ['by weight without a weight', base([weighedLine('1', '2', '', '2200')]), false],
    ['by weight, weight 0', base([weighedLine('1', '2', '0', '2200')]), false],
    ['by weight without the fish count', base([weighedLine('1', '', '3', '2200')]), false],
  ])('%s → can submit: %s', (_, form, expected) => {
    expect(saleFormComplete(form)).toBe(expected);
  });

  it('totals the lines, an unreadable entry counting as 0', () => {
    expect(saleFormTotal([formLine('1', '3', '2.5'), formLine('1', 'x', '9'), formLine('1', '2', '')])).toBe(7.5);
  });

  it('totals a sale of lines by count and by weight: 850 kg at 2,200/kg and 10 fish at 1,500', () => {
    expect(saleFormTotal([weighedLine('1', '1700', '850', '2200'), formLine('2', '10', '1500', '2')])).toBe(1_870_000 + 15_000);
    expect(saleFormTotal([weighedLine('1', '3', '1500', '2000', 'g')])).toBe(3000);
  });

  it('writes the weight of a weighed line, keeps it on an edit and drops it when the line goes back to count', () => {
    const customer: Customer = { id: 1, name: 'Ada Farms', address: '', phone: '1', email: '', createdAt: 0 };
    const form = base([weighedLine('1', '1700', '850', '2200'), formLine('2', '10', '1500', '2')], { currency: 'NGN', date: 9 });
    const records = saleRecords(form, customer, new Map(), products);
    expect(records.map(({ quantitySold, salesPrice, weightSold, weightUnit }) => ({ quantitySold, salesPrice, weightSold, weightUnit }))).toEqual([
      { quantitySold: 1700, salesPrice: 2200, weightSold: 850, weightUnit: 'Kg' },
      { quantitySold: 10, salesPrice: 1500, weightSold: undefined, weightUnit: undefined },
    ]);
    expect(Object.keys(records[1]!)).not.toContain('weightSold');
    const stored = records.map((r, i) => ({ ...r, id: i + 1 }) as Sale);
    const [group] = saleGroups(newestFirst(stored));
    expect(group.totals).toEqual([{ currency: 'NGN', sum: 1_885_000 }]);
    const again = saleFormFrom(group);
    expect(again.lines.map(({ byWeight, weight, weightUnit, quantity, unitPrice }) => [byWeight, weight, weightUnit, quantity, unitPrice])).toEqual([
      [false, '', 'Kg', '10', '1500'],
      [true, '850', 'Kg', '1700', '2200'],
    ]);
    const backToCount = { ...again, lines: again.lines.map((l) => ({ ...l, byWeight: false })) };
    expect(saleRecords(backToCount, customer, new Map(), products).every((r) => r.weightSold === undefined)).toBe(true);
  });

  it('offers the products of the chosen pond, or all without a pond', () => {
    const all = [...products.values()];
    expect(productsForPond(all, '2').map((p) => p.id)).toEqual([2]);
    expect(productsForPond(all, '').map((p) => p.id)).toEqual([1, 2]);
  });

  it('writes one record per line at the form date with names as they are now', () => {
    const customer: Customer = { id: 1, name: 'Ada Farms', address: '', phone: '1', email: '', createdAt: 0 };
    const ponds = new Map<number, Pond>([[1, { id: 1, name: 'North', length: 1, width: 1, unit: 'Feet', createdAt: 0 }]]);
    const form = base([formLine('1', '4', '2.5'), formLine('2', '1', '3', '2')], { salesId: ' S-7 ', currency: 'NGN', date: 1234 });
    expect(saleRecords(form, customer, ponds, products)).toEqual([
      { salesId: 'S-7', customerId: 1, customerName: 'Ada Farms', pondId: 1, pondName: 'North', productId: 1, productName: 'Tilapia', quantitySold: 4, salesPrice: 2.5, currency: 'NGN', createdAt: 1234 },
      { salesId: 'S-7', customerId: 1, customerName: 'Ada Farms', pondId: 2, pondName: '', productId: 2, productName: 'Catfish', quantitySold: 1, salesPrice: 3, currency: 'NGN', createdAt: 1234 },
    ]);
  });

  it.each([
    ['S-1', 1, false, 'S-1 recorded (1 item)'],
    [' S-1 ', 3, true, 'S-1 updated (3 items)'],
  ])('announces %j', (id, count, editing, message) => {
    expect(saleSavedMessage(id, count, editing)).toBe(message);
  });
});

describe('stock check', () => {
  const sold = [sale(1, 'OLD', 1, { quantitySold: 400 }), sale(2, 'EDIT', 2, { quantitySold: 600 })];

  it.each([
    // Tilapia: 1000 bought, 400 + 600 sold; editing EDIT frees its 600.
    ['a new sale of 1 with nothing left', null, [formLine('1', '1')], 'Insufficient stock for Tilapia (remaining 0)'],
    ['the edited sale resaved unchanged', 'EDIT', [formLine('1', '600')], null],
    ['the edited sale one over', 'EDIT', [formLine('1', '601')], 'Insufficient stock for Tilapia (remaining 600)'],
    // Each line alone fits the 600, together they do not.
    ['two lines of one product added up', 'EDIT', [formLine('1', '300'), formLine('1', '301')], 'Insufficient stock for Tilapia (remaining 600)'],
    ['two lines of one product exactly using it', 'EDIT', [formLine('1', '300'), formLine('1', '300')], null],
    ['deaths count: catfish 50 − 5', null, [formLine('2', '46', '1', '2')], 'Insufficient stock for Catfish (remaining 45)'],
    ['lines of other products are checked alone', 'EDIT', [formLine('1', '600'), formLine('2', '45', '1', '2')], null],
    ['a product that is gone', null, [formLine('9', '1')], 'Insufficient stock for product (remaining 0)'],
  ])('%s', (_, editingKey, lines, problem) => {
    expect(saleStockProblem(lines, products, stockCheckBase(sold, editingKey), deaths)).toBe(problem);
  });

  it('names the first line whose product falls short', () => {
    const lines = [formLine('2', '30', '1', '2'), formLine('1', '1'), formLine('2', '30', '1', '2')];
    expect(saleStockProblem(lines, products, [], deaths)).toBe('Insufficient stock for Catfish (remaining 45)');
  });

  it('shows remaining over total in the Stock column', () => {
    expect(stockColumnText({ total: 1000, sold: 400, dead: 0, remaining: 600 })).toBe('600/1000');
    expect(stockColumnText(undefined)).toBe('—');
  });
});
