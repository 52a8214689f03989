import { describe, expect, it } from 'vitest';
import { guessMapping, previewImport, type ImportContext, type RegisterImport } from '@/components/import/import-kit';
import { CUSTOMERS_IMPORT, ITEMS_IMPORT, PONDS_IMPORT, PRODUCTS_IMPORT, VENDORS_IMPORT } from './import-rules';
import type { RegisterStore } from './commands';

const NOW = new Date(2025, 5, 1, 9, 30).getTime();
const context: ImportContext = { now: NOW, ponds: [{ id: 7, name: 'North Pond' }] };

/** The guessed column's header for each field. */
function guessed(headers: string[], definition: RegisterImport<RegisterStore>) {
  const mapping = guessMapping(headers, definition.fields);
  return Object.fromEntries(Object.entries(mapping).map(([field, column]) => [field, column === null ? null : headers[column]]));
}

describe('guessing the column of each field from the headers', () => {
  it.each([
    [
      'dialog labels, any case and spacing',
      CUSTOMERS_IMPORT,
      ['NAME', 'address', 'Phone', 'E-mail', 'date'],
      { name: 'NAME', address: 'address', phone: 'Phone', email: 'E-mail', date: 'date' },
    ],
    [
      'longer headers holding a name; "Email address" is the e-mail, not the address',
      CUSTOMERS_IMPORT,
      ['Customer name', 'Email address', 'Mobile phone', 'Notes'],
      { name: 'Customer name', address: null, phone: 'Mobile phone', email: 'Email address', date: null },
    ],
    [
      'a phone code column is not taken for the number',
      VENDORS_IMPORT,
      ['Supplier', 'Phone code', 'Phone', 'Address', 'Email'],
      { name: 'Supplier', address: 'Address', phoneCode: 'Phone code', phone: 'Phone', email: 'Email' },
    ],
    ['no header matches', ITEMS_IMPORT, ['A', 'B'], { name: null, weight: null, unit: null }],
    [
      'each column feeds one field',
      PRODUCTS_IMPORT,
      ['Fish', 'Pond name', 'Qty', 'Weight'],
      { name: 'Fish', quantity: 'Qty', pond: 'Pond name', stockingWeight: 'Weight' },
    ],
  ])('%s', (_, definition, headers, expected) => {
    expect(guessed(headers, definition as RegisterImport<RegisterStore>)).toEqual(expected);
  });
});

/** Checks one row whose cells are given by header. */
function checkRow(definition: RegisterImport<RegisterStore>, row: Record<string, string>) {
  const headers = Object.keys(row);
  const preview = previewImport(definition, [Object.values(row)], guessMapping(headers, definition.fields), context);
  return preview.rows[0]!;
}

describe('each row checked by the dialog rules, in the dialog words', () => {
  it.each([
    ['item without a name', ITEMS_IMPORT, { Name: ' ', Weight: '25' }, ['Item Name is empty']],
    ['item with weight 0 and an unknown unit', ITEMS_IMPORT, { Name: 'Feed', Weight: '0', Unit: 'lbs' }, ['Weight must be a number above 0', 'Unit "lbs" is not one of Kg, g, Inches, Cm, m, Feet, Liters']],
    ['item weight written with a thousands comma', ITEMS_IMPORT, { Name: 'Feed', Weight: '1,200' }, ['Weight must be a number above 0']],
    ['pond with an empty width', PONDS_IMPORT, { Name: 'North', Length: '10', Width: '' }, ['Width must be a number above 0']],
    ['vendor missing address and e-mail', VENDORS_IMPORT, { Name: 'Aqua', Phone: '801' }, ['Address is empty', 'Email is empty']],
    ['vendor with a calling code not in the list', VENDORS_IMPORT, { Name: 'Aqua', Address: 'x', Code: '+999', Phone: '801', Email: 'a@b' }, ['Calling code "+999" is not one of +1, +234, +44, +27, +233, +254, +91, +86, +81, +49, +33']],
    ['customer without a phone', CUSTOMERS_IMPORT, { Name: 'Ada', Phone: '' }, ['Phone is empty']],
    ['customer with a day-first date', CUSTOMERS_IMPORT, { Name: 'Ada', Phone: '1', Date: '05/03/2025' }, ['Date "05/03/2025" is not a date; write it as 2025-03-05']],
    ['product of a pond that does not exist', PRODUCTS_IMPORT, { Name: 'Tilapia', Quantity: '500', Pond: 'South' }, ['No pond is named "South"']],
    ['product with a stocking weight of 0', PRODUCTS_IMPORT, { Name: 'Tilapia', Quantity: '500', 'Stocking weight': '0' }, ['Stocking weight must be a number above 0']],
  ])('%s', (_, definition, row, problems) => {
    const checked = checkRow(definition as RegisterImport<RegisterStore>, row);
    expect(checked.problems).toEqual(problems);
    expect(checked.record).toBeUndefined();
  });

  it.each([
    ['item, unit in any case', ITEMS_IMPORT, { Name: ' Feed ', Weight: '2.5', Unit: 'kg' }, { name: 'Feed', weight: 2.5, unit: 'Kg', createdAt: NOW }],
    ['item without a unit takes the dialog default', ITEMS_IMPORT, { Name: 'Feed', Weight: '25' }, { name: 'Feed', weight: 25, unit: 'Kg', createdAt: NOW }],
    ['pond', PONDS_IMPORT, { Name: 'North', Length: '12.5', Width: '4', Unit: 'M' }, { name: 'North', length: 12.5, width: 4, unit: 'm', createdAt: NOW }],
    [
      'vendor with its code written before the number',
      VENDORS_IMPORT,
      { Name: 'Aqua', Address: '1 Dock', Phone: '+234 8012345678', Email: 'a@b' },
      { name: 'Aqua', address: '1 Dock', phoneCode: '+234', phone: '8012345678', email: 'a@b', createdAt: NOW },
    ],
    [
      'vendor code without the plus',
      VENDORS_IMPORT,
      { Name: 'Aqua', Address: '1 Dock', 'Phone code': '44', Phone: '207', Email: 'a@b' },
      { name: 'Aqua', address: '1 Dock', phoneCode: '+44', phone: '207', email: 'a@b', createdAt: NOW },
    ],
    ['customer with an ISO date is that day at 00:00', CUSTOMERS_IMPORT, { Name: 'Ada', Phone: '1', Date: '2025-03-05' }, { name: 'Ada', address: '', phone: '1', email: '', createdAt: new Date(2025, 2, 5).getTime() }],
    ['customer with the date as the register shows it', CUSTOMERS_IMPORT, { Name: 'Ada', Phone: '1', Date: 'Mar 5, 2025' }, { name: 'Ada', address: '', phone: '1', email: '', createdAt: new Date(2025, 2, 5).getTime() }],
    ['customer without a date gets the import moment', CUSTOMERS_IMPORT, { Name: 'Ada', Phone: '1' }, { name: 'Ada', address: '', phone: '1', email: '', createdAt: NOW }],
    [
      'product names its pond in any case',
      PRODUCTS_IMPORT,
      { Name: 'Tilapia', Quantity: '500', Pond: 'north pond' },
      { name: 'Tilapia', quantity: 500, pondId: 7, pondName: 'North Pond', stockingWeight: undefined, createdAt: NOW },
    ],
  ])('%s', (_, definition, row, record) => {
    const checked = checkRow(definition as RegisterImport<RegisterStore>, row);
    expect(checked.problems).toEqual([]);
    expect(checked.record).toEqual(record);
  });

  it('imports only the rows without problems, and nothing while a required field has no column', () => {
    const rows = [
      ['Ada', '555'],
      ['', '556'],
      ['Bo', '557'],
    ];
    const preview = previewImport(CUSTOMERS_IMPORT, rows, guessMapping(['Name', 'Phone'], CUSTOMERS_IMPORT.fields), context);
    expect(preview.records.map((r) => r.name)).toEqual(['Ada', 'Bo']);
    expect(preview.failing).toBe(1);
    expect(preview.rows.map((r) => [r.line, r.problems])).toEqual([
      [2, []],
      [3, ['Name is empty']],
      [4, []],
    ]);
    expect(preview.unmapped).toEqual([]);

    const withoutPhone = previewImport(CUSTOMERS_IMPORT, rows, { name: 0, address: null, phone: null, email: null, date: null }, context);
    expect(withoutPhone.unmapped).toEqual(['Phone']);
  });
});
