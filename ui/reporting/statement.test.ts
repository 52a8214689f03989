import { describe, expect, it } from 'vitest';
import { dayAfter, owedInvoices, partyBalances, saleOwedLine } from '@/data/money-owed';
import type { Payment, Sale } from '@/data/records';
import { statementDocument } from './statement';

const TODAY = new Date(2026, 5, 30, 12).getTime();
const sale = (id: number, salesId: string, price: number, createdAt: number, dueDate?: number): Sale => ({
  id, salesId, customerId: 4, customerName: 'Mama Ngozi', pondId: 1, pondName: 'North', productId: 1, productName: 'Catfish', quantitySold: 1, salesPrice: price, currency: 'NGN', createdAt, ...(dueDate === undefined ? {} : { dueDate }),
});
const paid = (id: number, salesId: string, amount: number, createdAt: number): Payment => ({ id, kind: 'received', salesId, amount, currency: 'NGN', method: 'Mobile money', reference: 'MM-1', note: '', createdAt });

describe('a statement', () => {
  const invoices = owedInvoices(
    [sale(1, 'S-1', 5000, dayAfter(TODAY, -90)), sale(2, 'S-2', 8000, dayAfter(TODAY, -40), dayAfter(TODAY, -26)), sale(3, 'S-3', 2000, dayAfter(TODAY, -5), dayAfter(TODAY, 9))].map(saleOwedLine),
    [paid(1, 'S-2', 3000, dayAfter(TODAY, -20)), paid(2, 'S-2', 1000, dayAfter(TODAY, -2))],
    TODAY,
  );

  it('runs from the opening balance through each invoice and payment to the register’s balance', () => {
    const document = statementDocument(invoices, { company: 'Lakeside', side: 'received', partyId: 4, partyName: 'Mama Ngozi', from: dayAfter(TODAY, -30), to: dayAfter(TODAY, 1) });
    expect(document.title).toBe('Statement Mama Ngozi');
    expect(document.summary).toEqual(['Customer: Mama Ngozi', expect.stringMatching(/^Period: /), 'NGN: opening balance ₦8,000, closing balance ₦6,000']);
    expect(document.rows.map((r) => r.slice(2))).toEqual([
      ['Opening balance', '', '', '₦8,000'],
      ['Payment · Mobile money · MM-1', '', '₦3,000', '₦5,000'],
      ['Invoice S-3', '₦2,000', '', '₦7,000'],
      ['Payment · Mobile money · MM-1', '', '₦1,000', '₦6,000'],
      ['Closing balance', '', '', '₦6,000'],
    ]);
    expect(partyBalances(invoices).get(4)).toEqual([{ currency: 'NGN', sum: 6000 }]);
  });

  it('says so when nothing happened', () => {
    const document = statementDocument(invoices, { company: 'Lakeside', side: 'received', partyId: 9, partyName: 'Nobody', from: 0, to: TODAY });
    expect(document.rows).toEqual([]);
    expect(document.summary).toContain('Nothing was invoiced or paid.');
  });
});
