// Importing expenses from a spreadsheet, through the registers' import: each row is checked by the
// expense form's own rules and becomes the record the dialog would write. The rules added are
// those the dialog's pick lists make impossible to break: a currency, vendor, pond or fish stock
// that does not exist, and a date written as text.

import { EXPENSE_CATEGORIES } from '@/data/expense-categories';
import { importFields } from '@/data/stores';
import { CURRENCIES } from '@/data/units';
import { done, importDate, type RegisterImport } from '@/components/import/import-kit';
import { clearExpenseForm, expenseProblems, expenseToWrite, readExpenseFor, type ExpenseForm } from './expenses';

const CODES = CURRENCIES.map((c) => c.code);

/** A fixed category in its own spelling whatever the case it is written in; another kept as written. */
function categoryOf(text: string): string {
  const trimmed = text.trim();
  return EXPENSE_CATEGORIES.find((c) => c.toLowerCase() === trimmed.toLowerCase()) ?? trimmed;
}

export const EXPENSES_IMPORT: RegisterImport<'expenses'> = {
  store: 'expenses',
  plural: 'expenses',
  fields: importFields('expenses'),
  check(values, { now, ponds, products = [], vendors = [] }) {
    const problems: string[] = [];
    const dateText = (values.date ?? '').trim();
    const date = dateText ? importDate(dateText) : now;
    if (date === null) problems.push(`Date "${dateText}" is not a date; write it as 2025-03-05`);

    const currencyText = (values.currency ?? '').trim();
    const currency = CODES.find((code) => code === currencyText.toUpperCase()) ?? currencyText;

    const vendorText = (values.vendor ?? '').trim();
    const vendor = vendorText ? vendors.find((v) => v.name.trim().toLowerCase() === vendorText.toLowerCase()) : undefined;
    if (vendorText && !vendor) problems.push(`No vendor is named "${vendorText}"`);

    const target = readExpenseFor(values.for ?? '', { ponds, products });
    if (target.problem) problems.push(target.problem);

    const form: ExpenseForm = {
      ...clearExpenseForm(date ?? now),
      category: categoryOf(values.category ?? ''),
      amount: values.amount ?? '',
      currency,
      vendorId: vendor ? String(vendor.id) : '',
      target: target.product ? 'stock' : target.pond ? 'pond' : 'farm',
      pondId: target.pond ? String(target.pond.id) : '',
      productId: target.product ? String(target.product.id) : '',
      reference: values.reference ?? '',
      note: values.note ?? '',
    };
    return done([...expenseProblems(form), ...problems], () => expenseToWrite(form, { ponds, products, vendors }));
  },
};
