import { describe, expect, it } from 'vitest';
import { dayAfter, dueDays } from '@/data/money-owed';
import { blankTerms, invoiceTerms, termsProblem, type TermsForm } from './payment-terms';

const DATE = new Date(2026, 2, 10, 11, 30).getTime();
const SALE = { kind: 'received' as const, number: 'S-9', currency: 'GHS', date: DATE };

describe('the terms of a new invoice', () => {
  it('start as paid in full, due after the days the owner chose or 14', () => {
    expect(blankTerms(DATE, dueDays({ dueDays: 30 }))).toEqual({ paidNow: null, dueDate: new Date(2026, 3, 9).getTime() });
    expect(dueDays(undefined)).toBe(14);
    expect(dueDays({ dueDays: -2 })).toBe(14);
    expect(dueDays({ dueDays: 0 })).toBe(0);
  });

  it.each<[string, TermsForm, { dueDate: number | undefined; amount: number | null } | string]>([
    ['untouched: paid in full, written as before', blankTerms(DATE, 14), { dueDate: undefined, amount: null }],
    ['the whole total typed', { paidNow: '250', dueDate: dayAfter(DATE, 14) }, { dueDate: undefined, amount: null }],
    ['part paid now', { paidNow: '100.5', dueDate: dayAfter(DATE, 14) }, { dueDate: dayAfter(DATE, 14), amount: 100.5 }],
    ['nothing paid now', { paidNow: '0', dueDate: dayAfter(DATE, 7) }, { dueDate: dayAfter(DATE, 7), amount: null }],
    ['due on the invoice day', { paidNow: '0', dueDate: dayAfter(DATE, 0) }, { dueDate: dayAfter(DATE, 0), amount: null }],
    ['more than the total', { paidNow: '250.01', dueDate: dayAfter(DATE, 14) }, 'Paid now cannot be more than the total.'],
    ['below zero', { paidNow: '-1', dueDate: dayAfter(DATE, 14) }, 'Enter what is paid now: 0 or more.'],
    ['no number', { paidNow: '', dueDate: dayAfter(DATE, 14) }, 'Enter what is paid now: 0 or more.'],
    ['due before the invoice', { paidNow: '10', dueDate: dayAfter(DATE, -1) }, 'The due date cannot be before the invoice date.'],
  ])('%s', (_name, terms, expected) => {
    const problem = termsProblem(terms, 250, DATE);
    if (typeof expected === 'string') {
      expect(problem).toBe(expected);
      return;
    }
    expect(problem).toBeNull();
    const { dueDate, paidNow } = invoiceTerms(terms, 250, SALE);
    expect(dueDate).toBe(expected.dueDate);
    expect(paidNow?.amount ?? null).toBe(expected.amount);
    if (paidNow) expect(paidNow).toMatchObject({ kind: 'received', salesId: 'S-9', currency: 'GHS', createdAt: DATE });
  });
});
