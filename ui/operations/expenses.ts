// Expenses: what the list shows of each (what it is for, its money), the rows a search and period
// keep, the form's rules and the record it writes. An expense is for the whole farm, one pond or
// one fish stock; a stock's expense names the stock only, its pond following from the stock.

import { emptyProblem, entryText, isFilled, isPositiveEntry, notAboveZeroProblem, readDecimal } from '@/components/decimal-entry';
import type { Expense, NewExpense, Pond, Product, Vendor } from '@/data/records';
import { CURRENCIES, DEFAULT_CURRENCY } from '@/data/units';

export type ExpenseTarget = 'farm' | 'pond' | 'stock';

export const WHOLE_FARM = 'Whole farm';

/** The choices of the form's "For". */
export const TARGET_OPTIONS: readonly { value: ExpenseTarget; label: string }[] = [
  { value: 'farm', label: WHOLE_FARM },
  { value: 'pond', label: 'A pond' },
  { value: 'stock', label: 'A fish stock' },
];

const hasId = (id: number | undefined | null): id is number => typeof id === 'number';

export function expenseTarget(expense: Pick<Expense, 'pondId' | 'productId'>): ExpenseTarget {
  if (hasId(expense.productId)) return 'stock';
  if (hasId(expense.pondId)) return 'pond';
  return 'farm';
}

/** "Whole farm", "Pond: North", "Stock: Catfish" — what the list and the spreadsheet say it is for. */
export function expenseForText(expense: Pick<Expense, 'pondId' | 'pondName' | 'productId' | 'productName'>): string {
  switch (expenseTarget(expense)) {
    case 'stock':
      return `Stock: ${expense.productName || `#${expense.productId}`}`;
    case 'pond':
      return `Pond: ${expense.pondName || `#${expense.pondId}`}`;
    default:
      return WHOLE_FARM;
  }
}

const num = (value: number | undefined): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export const expenseAmount = (expense: Pick<Expense, 'amount'>): number => num(expense.amount);

/** Whether an expense matches the search: category, what it is for, vendor, reference or note. */
export function matchesExpenseSearch(expense: Expense, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  if (!wanted) return true;
  const texts = [expense.category, expenseForText(expense), expense.vendorName, expense.reference, expense.note];
  return texts.some((text) => typeof text === 'string' && text.toLowerCase().includes(wanted));
}

export interface ExpenseForm {
  date: number;
  category: string;
  /** True while the category is typed as a new one rather than picked. */
  newCategory: boolean;
  amount: string;
  currency: string;
  /** Ids as text; empty while nothing is chosen. */
  vendorId: string;
  target: ExpenseTarget;
  pondId: string;
  productId: string;
  reference: string;
  note: string;
}

export const clearExpenseForm = (now: number): ExpenseForm => ({
  date: now,
  category: '',
  newCategory: false,
  amount: '',
  currency: DEFAULT_CURRENCY,
  vendorId: '',
  target: 'farm',
  pondId: '',
  productId: '',
  reference: '',
  note: '',
});

const idText = (id: number | undefined | null): string => (hasId(id) ? String(id) : '');

export function expenseFormOf(expense: Expense): ExpenseForm {
  return {
    date: expense.createdAt,
    category: expense.category ?? '',
    newCategory: false,
    amount: entryText(expense.amount),
    currency: expense.currency || DEFAULT_CURRENCY,
    vendorId: idText(expense.vendorId),
    target: expenseTarget(expense),
    pondId: idText(expense.pondId),
    productId: idText(expense.productId),
    reference: expense.reference ?? '',
    note: expense.note ?? '',
  };
}

const CURRENCY_CODES = new Set(CURRENCIES.map((c) => c.code));

/** What keeps the form from being saved; the save button is enabled only without any. */
export function expenseProblems(form: ExpenseForm): string[] {
  const problems: string[] = [];
  if (!isFilled(form.category)) problems.push(emptyProblem('Category'));
  if (!isPositiveEntry(form.amount)) problems.push(notAboveZeroProblem('Amount'));
  if (!isFilled(form.currency)) problems.push(emptyProblem('Currency'));
  else if (!CURRENCY_CODES.has(form.currency)) problems.push(`Currency "${form.currency}" is not one of ${[...CURRENCY_CODES].join(', ')}`);
  if (form.target === 'pond' && form.pondId === '') problems.push('Choose the pond the expense is for');
  if (form.target === 'stock' && form.productId === '') problems.push('Choose the fish stock the expense is for');
  return problems;
}

export interface ExpenseLookups {
  ponds: readonly Pick<Pond, 'id' | 'name'>[];
  products: readonly Pick<Product, 'id' | 'name'>[];
  vendors: readonly Pick<Vendor, 'id' | 'name'>[];
}

const chosen = <R extends { id: number }>(rows: readonly R[], id: string): R | undefined => (id === '' ? undefined : rows.find((r) => String(r.id) === id));

/**
 * The fields written for an expense. What it is not for is given as undefined (so an edit that
 * moves an expense from a pond to the whole farm removes the pond), as is a vendor not chosen or
 * no longer registered; a pond or stock deleted meanwhile fails with the user's words.
 */
export function expenseToWrite(form: ExpenseForm, lookups: ExpenseLookups): NewExpense {
  const vendor = chosen(lookups.vendors, form.vendorId);
  const pond = form.target === 'pond' ? chosen(lookups.ponds, form.pondId) : undefined;
  const product = form.target === 'stock' ? chosen(lookups.products, form.productId) : undefined;
  if (form.target === 'pond' && !pond) throw new Error('The chosen pond no longer exists; nothing was saved.');
  if (form.target === 'stock' && !product) throw new Error('The chosen fish stock no longer exists; nothing was saved.');
  return {
    category: form.category.trim(),
    amount: readDecimal(form.amount),
    currency: form.currency,
    vendorId: vendor?.id,
    vendorName: vendor?.name,
    pondId: pond?.id,
    pondName: pond?.name,
    productId: product?.id,
    productName: product?.name,
    reference: form.reference.trim(),
    note: form.note.trim(),
    createdAt: form.date,
  };
}

export const emptyExpensesText = (search: string): string => (search.trim() ? 'No expenses match your search.' : 'No expenses recorded yet.');

/** For the "For" column of an import: "Whole farm", "Pond: North", "Stock: Catfish", or a bare pond or stock name. */
export function readExpenseFor(
  text: string,
  lookups: Pick<ExpenseLookups, 'ponds' | 'products'>,
): { pond?: Pick<Pond, 'id' | 'name'>; product?: Pick<Product, 'id' | 'name'>; problem?: string } {
  const trimmed = text.trim();
  if (!trimmed || /^(whole\s+)?farm$/i.test(trimmed)) return {};
  const named = <R extends { name: string }>(rows: readonly R[], name: string) => rows.find((r) => r.name.trim().toLowerCase() === name.trim().toLowerCase());
  const pondMatch = /^pond\s*:\s*(.+)$/i.exec(trimmed);
  const stockMatch = /^stock\s*:\s*(.+)$/i.exec(trimmed);
  if (pondMatch) {
    const pond = named(lookups.ponds, pondMatch[1]!);
    return pond ? { pond } : { problem: `No pond is named "${pondMatch[1]!.trim()}"` };
  }
  if (stockMatch) {
    const product = named(lookups.products, stockMatch[1]!);
    return product ? { product } : { problem: `No fish stock is named "${stockMatch[1]!.trim()}"` };
  }
  const pond = named(lookups.ponds, trimmed);
  if (pond) return { pond };
  const product = named(lookups.products, trimmed);
  if (product) return { product };
  return { problem: `No pond or fish stock is named "${trimmed}"` };
}
