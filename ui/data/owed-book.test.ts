import { describe, expect, it } from 'vitest';
import { ageingRows, dayAfter, owedInvoices, owedKey, partyBalances, SALE_FIELDS, saleOwedLine } from './money-owed';
import { OwedBook } from './owed-book';
import type { Payment, Sale } from './records';

const DAY = 86_400_000;
const TODAY = new Date(2026, 5, 30, 15, 0).getTime();
const NAMES = ['Ada', 'Bola', 'Chidi', 'Ada'];

/** A branch's records as the row cache holds them: id order, unchanged records kept as they are. */
interface Records {
  sales: Sale[];
  payments: Payment[];
}

function sale(id: number, salesId: string, customerId: number, amount: number, fields: Partial<Sale> = {}): Sale {
  return {
    id,
    salesId,
    customerId,
    customerName: NAMES[customerId % NAMES.length],
    pondId: 1,
    pondName: 'North',
    productId: 1,
    productName: 'Catfish',
    quantitySold: 1,
    salesPrice: amount,
    currency: 'NGN',
    createdAt: dayAfter(TODAY, -(id % 120)),
    dueDate: id % 3 === 0 ? undefined : dayAfter(TODAY, 14 - (id % 120)),
    ...fields,
  };
}

function payment(id: number, salesId: string, amount: number, fields: Partial<Payment> = {}): Payment {
  return { id, kind: 'received', salesId, amount, currency: 'NGN', method: 'Cash', reference: '', note: '', createdAt: dayAfter(TODAY, -(id % 30)), ...fields };
}

function seed(): Records {
  const sales: Sale[] = [];
  for (let id = 1; id <= 60; id++) sales.push(sale(id, `S${Math.ceil(id / 2)}`, id % 7, 100 + id, id % 11 === 0 ? { currency: 'GHS' } : {}));
  const payments: Payment[] = [];
  for (let id = 1; id <= 20; id++) payments.push(payment(1000 + id, `S${id}`, 10 + id));
  payments.push({ ...payment(1100, 'S5', 5), kind: 'paid', salesId: undefined, invoiceNumber: 'S5' });
  return { sales, payments };
}

const byId = <T extends { id: number }>(rows: T[]) => [...rows].sort((a, b) => a.id - b.id);
const replace = <T extends { id: number }>(rows: T[], id: number, change: (row: T) => T) => rows.map((row) => (row.id === id ? change(row) : row));
const remove = <T extends { id: number }>(rows: T[], id: number) => rows.filter((row) => row.id !== id);

type Write = [string, (records: Records, history: Records[]) => Records, { today?: number; branchCount?: number }?];

const writes: Write[] = [
  ['a payment', (r) => ({ ...r, payments: [...r.payments, payment(2000, 'S3', 12.5)] })],
  ['a payment settling an invoice in full', (r) => ({ ...r, payments: [...r.payments, payment(2001, 'S4', 10_000)] })],
  ['a payment edited to another invoice', (r) => ({ ...r, payments: replace(r.payments, 1002, (p) => ({ ...p, salesId: 'S9', amount: 1 })) })],
  ['a payment deleted', (r) => ({ ...r, payments: remove(r.payments, 1003) })],
  ['a payment made to a vendor', (r) => ({ ...r, payments: [...r.payments, { ...payment(2002, '', 7), kind: 'paid', salesId: undefined, invoiceNumber: 'S6' }] })],
  ['a payment for a number no sale has yet, then its sale', (r) => ({ sales: [...r.sales, sale(3000, 'S-late', 2, 80)], payments: [...r.payments, payment(2003, 'S-late', 30)] })],
  ['a credit sale added', (r) => ({ ...r, sales: [...r.sales, sale(3001, 'S-new', 3, 400, { dueDate: dayAfter(TODAY, -45) })] })],
  ['a line added to an open invoice in another currency', (r) => ({ ...r, sales: [...r.sales, sale(3002, 'S7', 0, 55, { currency: 'USD' })] })],
  ['a line moved to another customer and renamed', (r) => ({ ...r, sales: replace(r.sales, 20, (s) => ({ ...s, customerId: 6, customerName: 'Zed' })) })],
  ['a line moved to another invoice number', (r) => ({ ...r, sales: replace(r.sales, 21, (s) => ({ ...s, salesId: 'S2' })) })],
  ['an invoice dated earlier', (r) => ({ ...r, sales: replace(r.sales, 30, (s) => ({ ...s, createdAt: dayAfter(TODAY, -400) })) })],
  ['a due date moved into the past', (r) => ({ ...r, sales: replace(r.sales, 31, (s) => ({ ...s, dueDate: dayAfter(TODAY, -95) })) })],
  ['terms taken off (paid now)', (r) => ({ ...r, sales: replace(r.sales, 32, (s) => ({ ...s, dueDate: undefined })) })],
  ['a whole invoice deleted with a payment left behind', (r) => ({ ...r, sales: remove(remove(r.sales, 7), 8) })],
  ['a line without a Sales ID', (r) => ({ ...r, sales: [...r.sales, sale(3003, '', 1, 20)] })],
  ['undo: the records of three writes ago', (_r, history) => history[history.length - 3]!],
  ['an import of 400 sales and 300 payments', (r) => ({
    sales: [...r.sales, ...Array.from({ length: 400 }, (_, i) => sale(5000 + i, `I${i % 150}`, i % 9, 20 + i))],
    payments: [...r.payments, ...Array.from({ length: 300 }, (_, i) => payment(6000 + i, `I${i % 150}`, 3))],
  })],
  ['a payment after the import', (r) => ({ ...r, payments: [...r.payments, payment(7000, 'I4', 1)] })],
  ['the next day', (r) => r, { today: TODAY + DAY }],
  ['a payment on the next day', (r) => ({ ...r, payments: [...r.payments, payment(7001, 'S12', 2)] }), { today: TODAY + DAY }],
  ['a branch switch: other records altogether', () => ({ sales: seed().sales.map((s) => ({ ...s, customerId: (s.customerId ?? 0) + 1 })), payments: [] })],
  ['a restore: the first records back, as new objects', () => structuredClone(seed())],
  ['"All branches": ids joined over two branches', (r) => r, { branchCount: 2 }],
  ['a payment under "All branches"', (r) => ({ ...r, payments: [...r.payments, payment(7003, 'S1', 4)] }), { branchCount: 2 }],
  ['rows out of id order', (r) => ({ ...r, payments: [payment(9000, 'S2', 1), ...r.payments] })],
];

describe('the book of money owed follows every kind of write', () => {
  it('gives after each write exactly the invoices, balances and ageing worked out from scratch', () => {
    const book = new OwedBook(SALE_FIELDS);
    let records = seed();
    const history: Records[] = [records];
    book.update(records.sales, records.payments, TODAY);
    // Read once so the balances and ageing are kept from then on rather than built on demand.
    void book.balances;
    for (const [name, write, at = {}] of writes) {
      records = write(records, history);
      history.push(records);
      const today = at.today ?? TODAY;
      const branchCount = at.branchCount ?? 1;
      const invoices = book.update(records.sales, records.payments, today, branchCount);
      const expected = owedInvoices(
        byId(records.sales).map(saleOwedLine),
        records.payments.filter((p) => p.kind === 'received'),
        today,
        branchCount,
      );
      expect(invoices, name).toEqual(expected);
      expect([...book.balances].sort(([a], [b]) => a - b), name).toEqual([...partyBalances(expected)].sort(([a], [b]) => a - b));
      expect(book.ageing, name).toEqual(ageingRows(expected));
      for (const line of records.sales) {
        const number = line.salesId ?? '';
        expect(book.invoiceOf(line.id, number), name).toEqual(number ? expected.find((i) => i.key === owedKey(line.id, number, branchCount)) : undefined);
      }
    }
  });

  it('keeps the invoices and their list as they were when nothing of its side changed', () => {
    const book = new OwedBook(SALE_FIELDS);
    const { sales, payments } = seed();
    const first = book.update(sales, payments, TODAY);
    const vendorPayment: Payment = { ...payment(2002, '', 7), kind: 'paid', salesId: undefined, invoiceNumber: 'S6' };
    expect(book.update(sales, [...payments, vendorPayment], TODAY)).toBe(first);
    const after = book.update(sales, [...payments, vendorPayment, payment(2003, 'S2', 1)], TODAY);
    expect(after).not.toBe(first);
    expect(after.filter((invoice, i) => invoice !== first[i]).map((invoice) => invoice.number)).toEqual(['S2']);
  });
});
