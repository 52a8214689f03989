import { describe, expect, it } from 'vitest';
import type { Expense } from '@/data/records';
import { guessMapping, previewImport } from '@/components/import/import-kit';
import { EXPENSES_IMPORT } from './expense-import';
import { clearExpenseForm, expenseForText, expenseFormOf, expenseProblems, expenseToWrite, matchesExpenseSearch, readExpenseFor, type ExpenseForm } from './expenses';

const DAY = new Date(2026, 2, 5).getTime();
const LOOKUPS = {
  ponds: [{ id: 1, name: 'North' }, { id: 2, name: 'South' }],
  products: [{ id: 7, name: 'Catfish' }, { id: 8, name: 'South' }],
  vendors: [{ id: 3, name: 'Power Co' }],
};
const form = (change: Partial<ExpenseForm>): ExpenseForm => ({ ...clearExpenseForm(DAY), category: 'Labour', amount: '60000', currency: 'NGN', ...change });

describe('what an expense is for', () => {
  it.each<[Partial<Expense>, string]>([
    [{}, 'Whole farm'],
    [{ pondId: 1, pondName: 'North' }, 'Pond: North'],
    [{ productId: 7, productName: 'Catfish' }, 'Stock: Catfish'],
    // A stock's expense may also carry its pond; the stock is what it is for.
    [{ pondId: 1, pondName: 'North', productId: 7, productName: 'Catfish' }, 'Stock: Catfish'],
    [{ pondId: 4 }, 'Pond: #4'],
  ])('%o reads %s', (expense, text) => {
    expect(expenseForText(expense)).toBe(text);
  });

  it.each<[string, ReturnType<typeof readExpenseFor>]>([
    ['', {}],
    ['Whole farm', {}],
    ['farm', {}],
    ['Pond: north', { pond: LOOKUPS.ponds[0] }],
    ['Stock: Catfish', { product: LOOKUPS.products[0] }],
    // A bare name is a pond first, then a stock.
    ['South', { pond: LOOKUPS.ponds[1] }],
    ['catfish', { product: LOOKUPS.products[0] }],
    ['Pond: Catfish', { problem: 'No pond is named "Catfish"' }],
    ['Lake', { problem: 'No pond or fish stock is named "Lake"' }],
  ])('the import reads "%s"', (text, read) => {
    expect(readExpenseFor(text, LOOKUPS)).toEqual(read);
  });
});

describe('the expense form', () => {
  it.each<[Partial<ExpenseForm>, string[]]>([
    [{}, []],
    [{ category: ' ', amount: '0' }, ['Category is empty', 'Amount must be a number above 0']],
    [{ amount: 'abc', currency: '' }, ['Amount must be a number above 0', 'Currency is empty']],
    [{ currency: 'XYZ' }, ['Currency "XYZ" is not one of NGN, USD, EUR, GBP, JPY, INR, CNY, ZAR, GHS, KES']],
    [{ target: 'pond' }, ['Choose the pond the expense is for']],
    [{ target: 'stock', pondId: '1' }, ['Choose the fish stock the expense is for']],
    [{ target: 'stock', productId: '7' }, []],
  ])('%o has problems %o', (change, problems) => {
    expect(expenseProblems(form(change))).toEqual(problems);
  });

  it('writes only what the expense is for, and removes the rest on an edit', () => {
    const farm = expenseToWrite(form({ vendorId: '3', reference: ' W-3 ', pondId: '1' }), LOOKUPS);
    expect(farm).toEqual({
      category: 'Labour', amount: 60000, currency: 'NGN', vendorId: 3, vendorName: 'Power Co', pondId: undefined, pondName: undefined,
      productId: undefined, productName: undefined, reference: 'W-3', note: '', createdAt: DAY,
    });
    expect(expenseToWrite(form({ target: 'pond', pondId: '2', productId: '7' }), LOOKUPS)).toMatchObject({ pondId: 2, pondName: 'South', productId: undefined });
    expect(expenseToWrite(form({ target: 'stock', productId: '7' }), LOOKUPS)).toMatchObject({ pondId: undefined, productId: 7, productName: 'Catfish' });
    expect(() => expenseToWrite(form({ target: 'pond', pondId: '9' }), LOOKUPS)).toThrow('The chosen pond no longer exists; nothing was saved.');
  });

  it('fills the form back from a stored expense, which writes the same record again', () => {
    const stored: Expense = { id: 5, ...expenseToWrite(form({ target: 'stock', productId: '7', vendorId: '3', note: 'spring' }), LOOKUPS) } as Expense;
    expect(expenseToWrite(expenseFormOf(stored), LOOKUPS)).toEqual(expenseToWrite(form({ target: 'stock', productId: '7', vendorId: '3', note: 'spring' }), LOOKUPS));
  });

  it('searches category, what it is for, vendor, reference and note', () => {
    const expense = { id: 1, category: 'Power and fuel', amount: 1, currency: 'NGN', pondName: 'North', pondId: 1, vendorName: 'Power Co', reference: 'BILL-9', note: 'aerators', createdAt: DAY };
    expect(['fuel', 'north', 'power co', 'bill-9', 'AERATOR', ' '].map((s) => matchesExpenseSearch(expense, s))).toEqual([true, true, true, true, true, true]);
    expect(matchesExpenseSearch(expense, 'rent')).toBe(false);
  });
});

describe('importing expenses', () => {
  const HEADERS = ['Date', 'Category', 'For', 'Vendor', 'Amount', 'Currency', 'Reference', 'Note'];
  const NOW = new Date(2026, 5, 1).getTime();

  it('reads the exported columns back and reports each row in the form’s words', () => {
    const rows = [
      ['2026-03-05', 'labour', 'Pond: North', '', '60000', 'ngn', 'W-3', ''],
      ['Mar 5, 2026', 'Security', 'Whole farm', 'Power Co', '90000', 'NGN', '', 'night guard'],
      ['', 'Fingerlings', 'Stock: Catfish', '', '80000', 'NGN', '', ''],
      ['yesterday', 'Rent', 'Lake', 'Nobody', '0', 'XYZ', '', ''],
    ];
    const mapping = guessMapping(HEADERS, EXPENSES_IMPORT.fields);
    expect(Object.values(mapping)).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    const preview = previewImport(EXPENSES_IMPORT, rows, mapping, { now: NOW, ...LOOKUPS });
    expect(preview.rows.map((r) => r.problems)).toEqual([
      [],
      [],
      [],
      [
        'Amount must be a number above 0',
        'Currency "XYZ" is not one of NGN, USD, EUR, GBP, JPY, INR, CNY, ZAR, GHS, KES',
        'Date "yesterday" is not a date; write it as 2025-03-05',
        'No vendor is named "Nobody"',
        'No pond or fish stock is named "Lake"',
      ],
    ]);
    expect(preview.records.map((r) => [r.createdAt, r.category, r.currency, expenseForText(r), r.vendorName, r.note])).toEqual([
      [DAY, 'Labour', 'NGN', 'Pond: North', undefined, ''],
      [DAY, 'Security', 'NGN', 'Whole farm', 'Power Co', 'night guard'],
      [NOW, 'Fingerlings', 'NGN', 'Stock: Catfish', undefined, ''],
    ]);
  });
});
