import { describe, expect, it } from 'vitest';
import type { Item, Pond, Purchase } from '@/data/records';
import { itemFigures } from '@/data/stock';
import { canSaveCustomer, clearCustomerForm, customerToWrite, pickCustomerDay } from './customers';
import { canSaveItem, grandTotal, itemFigureTexts, itemFormOf, itemToWrite } from './items';
import { canSavePond, pondAreaText, pondSizeText, pondToWrite } from './ponds';
import {
  invalidDeathText,
  canSaveDeath,
  closeProblem,
  closedText,
  canSaveProduct,
  deathDescription,
  deathRecordedText,
  deathToWrite,
  isLowStock,
  productToWrite,
} from './products';
import { newestFirst, unitChoices } from './register-rows';
import { averagePreview, averageWeightText, canSaveSampling, clearSamplingForm, samplingFormOf, samplingToWrite, type SamplingForm } from './samplings';
import { canSaveVendor, clearVendorForm, vendorPhoneText, vendorToWrite } from './vendors';

const sampling = (fields: Partial<SamplingForm>): SamplingForm => ({ ...clearSamplingForm(new Date(2025, 2, 5).getTime()), fishCount: '12', totalWeight: '1.8', ...fields });

describe('enabling rules of the register forms', () => {
  const item = (name: string, weight: string) => canSaveItem({ name, weight, unit: 'Kg' });
  const pond = (name: string, length: string, width: string) => canSavePond({ name, length, width, unit: 'Feet' });
  const product = (name: string, quantity: string, stockingWeight = '') => canSaveProduct({ name, quantity, pondId: '', stockingWeight });
  const vendor = (fields: Partial<ReturnType<typeof clearVendorForm>>) =>
    canSaveVendor({ ...clearVendorForm(), name: 'Aqua Feeds', address: '1 Dock Rd', phone: '8012345678', email: 'a@b.example', ...fields });
  const customer = (fields: Partial<ReturnType<typeof clearCustomerForm>>) =>
    canSaveCustomer({ ...clearCustomerForm(0), name: 'Ada', phone: '555', ...fields });

  it.each([
    ['item with a weight of 2.5', item('Feed', '2.5'), true],
    ['item with weight "0"', item('Feed', '0'), false],
    ['item with an empty weight', item('Feed', ''), false],
    ['item with a weight of blanks', item('Feed', '  '), false],
    ['item with an unreadable weight', item('Feed', 'abc'), false],
    ['item with a negative weight', item('Feed', '-2'), false],
    ['item with a name of blanks', item('   ', '2'), false],
    ['pond 12.5 by 4', pond('North', '12.5', '4'), true],
    ['pond with length "0"', pond('North', '0', '4'), false],
    ['pond with an empty width', pond('North', '4', ''), false],
    ['pond with a width of blanks', pond('North', '4', '  '), false],
    ['pond with an unreadable length', pond('North', 'x', '4'), false],
    ['pond without a name', pond(' ', '4', '4'), false],
    ['product of 1000 fish', product('Catfish', '1000'), true],
    ['product of 0 fish', product('Catfish', '0'), false],
    ['product with an empty quantity', product('Catfish', ''), false],
    ['product with a quantity of blanks', product('Catfish', '  '), false],
    ['product with an unreadable quantity', product('Catfish', 'many'), false],
    ['product without a name', product('', '10'), false],
    ['product stocked at 12.5 g', product('Catfish', '10', '12.5'), true],
    ['product with a stocking weight of 0', product('Catfish', '10', '0'), false],
    ['product with an unreadable stocking weight', product('Catfish', '10', 'small'), false],
    ['sampling of 12 fish weighing 1.8 Kg', canSaveSampling(sampling({})), true],
    ['sampling without a day', canSaveSampling(sampling({ date: '' })), false],
    ['sampling of 0 fish', canSaveSampling(sampling({ fishCount: '0' })), false],
    ['sampling without a weight', canSaveSampling(sampling({ totalWeight: ' ' })), false],
    ['vendor with all four texts', vendor({}), true],
    ['vendor with an empty e-mail', vendor({ email: '' }), false],
    ['vendor with an address of blanks', vendor({ address: '  ' }), false],
    ['vendor without a phone', vendor({ phone: '' }), false],
    ['customer with empty e-mail and address', customer({ email: '', address: '' }), true],
    ['customer without a phone', customer({ phone: ' ' }), false],
    ['customer without a name', customer({ name: '' }), false],
    ['death of 2.5 fish', canSaveDeath('2.5'), true],
    ['death of "0"', canSaveDeath('0'), false],
    ['death of ""', canSaveDeath(''), false],
    ['death of "  "', canSaveDeath('  '), false],
    ['death of an unreadable number', canSaveDeath('five'), false],
  ])('%s → %s', (_case, allowed, expected) => {
    expect(allowed).toBe(expected);
  });
});

describe('what the register forms write', () => {
  it('trims texts, reads numbers and keeps the given createdAt', () => {
    expect(itemToWrite({ name: '  Catfish Feed ', weight: ' 2.5', unit: 'g' }, 42)).toEqual({ name: 'Catfish Feed', weight: 2.5, unit: 'g', createdAt: 42 });
    expect(pondToWrite({ name: ' P1 ', length: '12.5', width: '4', unit: 'm' }, 7)).toEqual({ name: 'P1', length: 12.5, width: 4, unit: 'm', createdAt: 7 });
    expect(vendorToWrite({ name: ' V ', address: ' A ', phoneCode: '+234', phone: ' 8012345678 ', email: ' v@x.example ' }, 9)).toEqual({
      name: 'V',
      address: 'A',
      phoneCode: '+234',
      phone: '8012345678',
      email: 'v@x.example',
      createdAt: 9,
    });
    expect(customerToWrite({ name: ' C ', address: ' ', phone: ' 555 ', email: '', date: 1234 })).toEqual({
      name: 'C',
      address: '',
      phone: '555',
      email: '',
      createdAt: 1234,
    });
  });

  it('fills an edit form from the record so that saving unchanged writes the same values', () => {
    const item: Item = { id: 3, name: 'Feed', weight: 0.1 + 0.2, unit: 'Liters', createdAt: 100 };
    expect(itemToWrite(itemFormOf(item), item.createdAt)).toEqual({ name: 'Feed', weight: 0.1 + 0.2, unit: 'Liters', createdAt: 100 });
  });

  it('copies the chosen pond into a product, and removes it when none is chosen or it is gone', () => {
    const ponds: Pick<Pond, 'id' | 'name'>[] = [{ id: 4, name: 'North' }];
    expect(productToWrite({ name: ' Tilapia ', quantity: '500', pondId: '4', stockingWeight: '5' }, ponds, 5)).toEqual({
      name: 'Tilapia',
      quantity: 500,
      pondId: 4,
      pondName: 'North',
      stockingWeight: 5,
      createdAt: 5,
    });
    for (const pondId of ['', '9']) {
      const written = productToWrite({ name: 'Tilapia', quantity: '500', pondId, stockingWeight: '' }, ponds, 5);
      expect(written.pondId).toBeUndefined();
      expect(written.pondName).toBeUndefined();
      expect('pondId' in written).toBe(true);
      expect(written.stockingWeight).toBeUndefined();
    }
  });

  it('sets a picked customer day to its start, and leaves the date alone for the chosen day', () => {
    const chosen = new Date(2026, 4, 10, 14, 35).getTime();
    expect(pickCustomerDay(chosen, new Date(2026, 4, 3, 12))).toBe(new Date(2026, 4, 3).getTime());
    expect(pickCustomerDay(chosen, new Date(2026, 4, 10, 0))).toBe(chosen);
    expect(pickCustomerDay(chosen, undefined)).toBe(chosen);
  });
});

describe('deaths', () => {
  const product = { id: 8, name: 'Catfish' };
  it('writes the product and the number, and refuses what the dialog must not save', () => {
    expect(deathToWrite(product, '2.5', 77)).toEqual({ productId: 8, productName: 'Catfish', quantity: 2.5, createdAt: 77 });
    expect(deathToWrite(product, '4', 77, { cause: 'lowOxygen', note: ' at dawn ' })).toEqual({ productId: 8, productName: 'Catfish', quantity: 4, cause: 'lowOxygen', note: 'at dawn', createdAt: 77 });
    expect(deathToWrite(product, '4', 77, { cause: '', note: '  ' })).toEqual({ productId: 8, productName: 'Catfish', quantity: 4, createdAt: 77 });
    expect(() => deathToWrite(null, '3', 77)).toThrow(invalidDeathText());
    expect(() => deathToWrite(product, '0', 77)).toThrow(invalidDeathText());
    expect(() => deathToWrite(product, 'x', 77)).toThrow(invalidDeathText());
  });

  it('says what was recorded and for which product', () => {
    expect(deathRecordedText({ quantity: 2.5, productName: 'Catfish' })).toBe('Recorded 2.5 dead fish for Catfish');
    expect(deathDescription(product)).toBe('Enter the number of dead fish for "Catfish".');
    expect(deathDescription(null)).toBe('Enter the number of dead fish.');
  });

  it.each([
    [1000, 250, false],
    [1000, 200, true],
    [1000, -5, true],
    [0, -3, false],
  ])('a stock of %d with %d left is low: %s', (total, remaining, low) => {
    expect(isLowStock({ total, remaining })).toBe(low);
  });
});

describe('items figures', () => {
  const line = (id: number, itemId: number, createdAt: number, fields: Partial<Purchase> = {}): Purchase => ({
    id,
    invoiceNumber: `INV-${id}`,
    itemId,
    itemName: '',
    unit: 'Kg',
    weight: 2.5,
    currency: 'USD',
    cost: 1,
    quantity: 1,
    sumCost: 1,
    sumWeight: 2.5,
    createdAt,
    ...fields,
  });

  it('shows the worked example: 100 bought, 40 allocated, unit weight 2.5 → 60 Kg and 24 units left', () => {
    const item: Item = { id: 1, name: 'Feed', weight: 2.5, unit: 'Kg', createdAt: 0 };
    const purchases = [line(1, 1, 10, { quantity: 30, sumWeight: 75, sumCost: 300 }), line(2, 1, 20, { quantity: 10, sumWeight: 25, sumCost: 150 })];
    const figures = itemFigures([item], purchases, [{ itemId: 1, quantityUsed: 15 }, { purchaseId: 2, quantityUsed: 25 }]);
    expect(itemFigureTexts(item, figures.totals.get(1), figures.stocks.get(1))).toEqual({
      quantity: '40',
      remainingQty: '24',
      remainingWeight: '60 Kg',
      avgCost: '$11.25',
      totalCost: '$450',
    });
  });

  it('shows dashes and zeros for an item without purchase lines, and negative stock when over-allocated', () => {
    const item: Item = { id: 2, name: 'Lime', weight: 3, unit: 'g', createdAt: 0 };
    expect(itemFigureTexts(item, undefined, undefined)).toEqual({ quantity: '0', remainingQty: '0', remainingWeight: '0 g', avgCost: '—', totalCost: '—' });
    const figures = itemFigures([item], [], [{ itemId: 2, quantityUsed: 10 }]);
    expect(itemFigureTexts(item, undefined, figures.stocks.get(2))).toMatchObject({ remainingWeight: '-10 g', remainingQty: '-3.33' });
  });

  it('totals every line per entry currency, in the order items first appear by date', () => {
    // Item 7 (deleted, in EUR) was bought first, though its line was stored last.
    const purchases = [
      line(1, 3, 200, { currency: 'NGN', sumCost: 1000 }),
      line(2, 5, 300, { currency: 'USD', sumCost: 40 }),
      line(3, 3, 400, { currency: 'USD', sumCost: 60 }),
      line(4, 7, 100, { currency: 'EUR', sumCost: 5 }),
    ];
    const { totals } = itemFigures([], purchases, []);
    // Item 3's entry takes USD from its latest line and adds the NGN cost into it.
    expect(grandTotal(purchases, totals)).toEqual([
      { currency: 'EUR', sum: 5 },
      { currency: 'USD', sum: 1100 },
    ]);
  });
});

describe('register helpers', () => {
  it('lists newest first, the higher id first on equal times', () => {
    const rows = [
      { id: 1, createdAt: 5 },
      { id: 2, createdAt: 9 },
      { id: 3, createdAt: 5 },
    ];
    expect(newestFirst(rows).map((r) => r.id)).toEqual([2, 3, 1]);
  });

  it('shows size and area as plain figures with the unit', () => {
    const pond = { length: 12.5, width: 4, unit: 'm' };
    expect(pondSizeText(pond)).toBe('12.5 × 4 m');
    expect(pondAreaText(pond)).toBe('50 m²');
  });

  it('lists a vendor phone with its calling code', () => {
    expect(vendorPhoneText({ phoneCode: '+234', phone: '8012345678' })).toBe('+234 8012345678');
  });

  it('keeps a stored unit outside the list among the choices', () => {
    expect(unitChoices(['Kg', 'g'], 'lb').map((c) => c.value)).toEqual(['Kg', 'g', 'lb']);
    expect(unitChoices(['Kg', 'g'], 'g').map((c) => c.value)).toEqual(['Kg', 'g']);
  });
});

describe('growth samplings', () => {
  it('writes the picked day, the fish and their weight, and reads back into the same form', () => {
    const form = sampling({ note: ' pond 3 net ' });
    const written = samplingToWrite(form, { id: 7, name: 'Tilapia' });
    expect(written).toEqual({
      productId: 7,
      productName: 'Tilapia',
      fishCount: 12,
      totalWeight: 1.8,
      unit: 'Kg',
      note: 'pond 3 net',
      createdAt: new Date(2025, 2, 5).getTime(),
    });
    expect(samplingFormOf({ id: 1, ...written })).toEqual({ ...form, note: 'pond 3 net' });
  });

  it.each([
    [{ fishCount: 12, totalWeight: 1.8, unit: 'Kg' }, '150 g'],
    [{ fishCount: 40, totalWeight: 6100, unit: 'g' }, '152.5 g'],
    [{ fishCount: 0, totalWeight: 1.8, unit: 'Kg' }, '—'],
    [{ fishCount: 3, totalWeight: 1.8, unit: 'Liters' }, '—'],
  ])('shows %j as %s a fish', (weighed, text) => {
    expect(averageWeightText(weighed)).toBe(text);
  });

  it('previews the average only once both figures are typed', () => {
    expect(averagePreview(sampling({ totalWeight: '' }))).toBeNull();
    expect(averagePreview(sampling({ unit: 'g', totalWeight: '1800' }))).toBe('150 g');
  });
});

describe('closing a stocking', () => {
  const stocked = { createdAt: new Date(2026, 2, 5, 15, 30).getTime() };

  it.each<[string, number, string | null]>([
    ['the day it was stocked, at midnight', new Date(2026, 2, 5).getTime(), null],
    ['months later', new Date(2026, 7, 1).getTime(), null],
    ['the day before', new Date(2026, 2, 4).getTime(), 'The harvest date cannot be before the stock was registered (Mar 5, 2026)'],
  ])('harvested %s', (_, closedAt, problem) => {
    expect(closeProblem(stocked, closedAt)).toBe(problem);
  });

  it('says whether the cycle is open or when it closed', () => {
    expect([closedText({}), closedText({ closedAt: new Date(2026, 7, 1).getTime() })]).toEqual(['Open', 'Harvested Aug 1, 2026']);
  });
});
