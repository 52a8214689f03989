import { describe, expect, it } from 'vitest';
import { moneyText } from './money';
import { englishOf } from './wording';
import {
  ageingRows,
  dayAfter,
  largestOverdue,
  owedInvoices,
  owedTotals,
  partyBalances,
  paymentProblem,
  saleOwedLine,
  statements,
  type OwedInvoice,
} from './money-owed';
import type { Payment, Sale } from './records';

const DAY = 86_400_000;
const TODAY = new Date(2026, 5, 30, 15, 0).getTime();
const daysAgo = (days: number) => dayAfter(TODAY, -days) + 9 * 3_600_000;

let nextId = 1;
function sale(salesId: string, amount: number, fields: Partial<Sale> = {}): Sale {
  return {
    id: nextId++,
    salesId,
    customerId: 1,
    customerName: 'Ada',
    pondId: 1,
    pondName: 'North',
    productId: 1,
    productName: 'Catfish',
    quantitySold: 1,
    salesPrice: amount,
    currency: 'NGN',
    createdAt: daysAgo(100),
    ...fields,
  };
}

function payment(salesId: string, amount: number, fields: Partial<Payment> = {}): Payment {
  return { id: nextId++, kind: 'received', salesId, amount, currency: 'NGN', method: 'Cash', reference: '', note: '', createdAt: daysAgo(1), ...fields };
}

function invoicesOf(sales: Sale[], payments: Payment[] = [], branchCount = 1): OwedInvoice[] {
  return owedInvoices(sales.map(saleOwedLine), payments, TODAY, branchCount);
}

const one = (sales: Sale[], payments: Payment[] = []) => invoicesOf(sales, payments)[0]!;

describe('the state of an invoice', () => {
  it.each<[string, Sale[], Payment[], string, number, number]>([
    // name, lines, payments, state, due, days overdue
    ['an old sale without terms reads as paid at its date', [sale('S1', 500)], [], 'paid', 0, 0],
    ['paid now in full writes no terms and reads as paid', [sale('S1', 500, { createdAt: daysAgo(0) })], [], 'paid', 0, 0],
    ['nothing paid, not yet due', [sale('S1', 500, { dueDate: dayAfter(TODAY, 3) })], [], 'due', 500, 0],
    ['due today is not overdue', [sale('S1', 500, { dueDate: dayAfter(TODAY, 0) })], [], 'due', 500, 0],
    ['part paid, not yet due', [sale('S1', 300, { dueDate: dayAfter(TODAY, 3) }), sale('S1', 200)], [payment('S1', 120.5)], 'part-paid', 379.5, 0],
    ['settled in two payments', [sale('S1', 500, { dueDate: dayAfter(TODAY, -40) })], [payment('S1', 200), payment('S1', 300)], 'paid', 0, 0],
    ['decimals that do not add up exactly still settle', [sale('S1', 0.3, { dueDate: dayAfter(TODAY, -4) })], [payment('S1', 0.1), payment('S1', 0.2)], 'paid', 0, 0],
    ['overdue by 1 day', [sale('S1', 500, { dueDate: dayAfter(TODAY, -1) })], [], 'overdue', 500, 1],
    ['overdue by 31 days, part paid', [sale('S1', 500, { dueDate: dayAfter(TODAY, -31) })], [payment('S1', 100)], 'overdue', 400, 31],
    ['overdue by 61 days', [sale('S1', 500, { dueDate: dayAfter(TODAY, -61) })], [], 'overdue', 500, 61],
    ['overdue by 91 days', [sale('S1', 500, { dueDate: dayAfter(TODAY, -91) })], [], 'overdue', 500, 91],
  ])('%s', (_name, sales, payments, state, due, days) => {
    const invoice = invoicesOf(sales, payments).find((i) => i.number === 'S1')!;
    expect(invoice.state).toBe(state);
    expect(invoice.amounts[0]!.due).toBe(due);
    expect(invoice.daysOverdue).toBe(days);
  });

  it('keeps two branches’ sales of one number apart under "All branches"', () => {
    // Joined ids: id * 2 + branch, so 10 is branch 0 and 11 branch 1.
    const invoices = invoicesOf([sale('S1', 500, { id: 10, dueDate: TODAY }), sale('S1', 70, { id: 11, dueDate: TODAY })], [payment('S1', 70, { id: 21 })], 2);
    expect(invoices.map((i) => [i.amounts[0]!.total, i.state])).toEqual([
      [500, 'due'],
      [70, 'paid'],
    ]);
  });
});

describe('recording a payment', () => {
  const money = (currency: string, amount: number) => moneyText(currency, amount);
  const open = one([sale('S1', 500, { dueDate: TODAY })], [payment('S1', 200)]);

  it.each<[string, OwedInvoice | undefined, number, string, string | null]>([
    ['what is due exactly', open, 300, 'NGN', null],
    ['part of it', open, 0.5, 'NGN', null],
    ['more than is due', open, 300.01, 'NGN', 'Only ₦300 is still due on S1: a payment cannot be larger.'],
    ['another currency', open, 10, 'USD', 'S1 is in NGN: a payment in USD cannot be recorded against it.'],
    ['nothing', open, 0, 'NGN', 'Enter an amount above 0.'],
    ['a sale paid in full', one([sale('S1', 500)]), 1, 'NGN', 'S1 is paid in full: nothing is due on it.'],
    ['a sale that is gone', undefined, 1, 'NGN', 'That invoice no longer exists.'],
  ])('%s', (_name, invoice, amount, currency, problem) => {
    const said = paymentProblem(invoice, amount, currency, money);
    expect(said && englishOf(said)).toBe(problem);
  });
});

describe('balances, ageing and statements', () => {
  const sales = [
    sale('OLD', 1000, { createdAt: daysAgo(200) }),
    sale('A', 500, { createdAt: daysAgo(50), dueDate: dayAfter(TODAY, -36) }),
    sale('B', 40, { currency: 'USD', createdAt: daysAgo(20), dueDate: dayAfter(TODAY, 10) }),
    sale('C', 300, { createdAt: daysAgo(120), dueDate: dayAfter(TODAY, -95) }),
    sale('D', 80, { customerId: 2, customerName: 'Bola', createdAt: daysAgo(3), dueDate: dayAfter(TODAY, 11) }),
  ];
  const payments = [payment('A', 200, { createdAt: daysAgo(30) }), payment('B', 15, { currency: 'USD', createdAt: daysAgo(5) }), payment('C', 300, { createdAt: daysAgo(10) })];
  const invoices = invoicesOf(sales, payments);

  it('gives each customer what is still due per currency, and the totals', () => {
    expect(partyBalances(invoices)).toEqual(
      new Map([
        [
          1,
          [
            { currency: 'USD', sum: 25 },
            { currency: 'NGN', sum: 300 },
          ],
        ],
        [2, [{ currency: 'NGN', sum: 80 }]],
      ]),
    );
    expect(owedTotals(invoices)).toEqual([
      { currency: 'NGN', sum: 380 },
      { currency: 'USD', sum: 25 },
    ]);
  });

  it('ages each customer’s open amounts per currency', () => {
    expect(ageingRows(invoices).map((r) => [r.partyName, r.currency, r.buckets, r.total, r.oldestDays])).toEqual([
      ['Ada', 'NGN', [0, 0, 300, 0, 0], 300, 36],
      ['Ada', 'USD', [25, 0, 0, 0, 0], 25, 0],
      ['Bola', 'NGN', [80, 0, 0, 0, 0], 80, 0],
    ]);
  });

  it('runs a statement from its opening balance to a closing balance equal to the register’s', () => {
    const [ngn, usd] = statements(invoices, 1, daysAgo(60), TODAY + DAY);
    expect(ngn!.currency).toBe('NGN');
    // Before the period: OLD (paid with the invoice) and C, unpaid then.
    expect(ngn!.opening).toBe(300);
    expect(ngn!.rows.map((r) => [r.text, r.change, r.balance])).toEqual([
      ['Invoice A', 500, 800],
      ['Payment · Cash', -200, 600],
      ['Payment · Cash', -300, 300],
    ]);
    expect(ngn!.closing).toBe(partyBalances(invoices).get(1)!.find((t) => t.currency === 'NGN')!.sum);
    expect(usd!.closing).toBe(25);
  });

  it('names the largest overdue customer balance per currency, with its age', () => {
    const late = invoicesOf([...sales, sale('E', 900, { customerId: 2, customerName: 'Bola', createdAt: daysAgo(20), dueDate: dayAfter(TODAY, -6) })], payments);
    expect(largestOverdue(late)).toEqual([{ partyName: 'Bola', currency: 'NGN', amount: 900, days: 6 }]);
    expect(largestOverdue(invoicesOf([sale('F', 5, { dueDate: TODAY })]))).toEqual([]);
  });

  it('shows an invoice paid at its date with its payment on the same day', () => {
    const [ngn] = statements(invoices, 1, daysAgo(300), daysAgo(150));
    expect(ngn!.rows.map((r) => [r.text, r.change, r.balance])).toEqual([
      ['Invoice OLD', 1000, 1000],
      ['Paid with the invoice', -1000, 0],
    ]);
    expect(ngn!.closing).toBe(0);
  });
});

