// Payments against sales and purchase invoices on fake-indexeddb, through the screens' own
// commands: each payment is checked against what is still due in the same transaction, an invoice
// keeps the payments recorded against it through edits, one with payments is never deleted, and
// the journal names and undoes payments like any other record.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { setChangeAuthor } from '@/data/change-capture';
import { journalLines } from '@/data/journal-lines';
import { dayAfter, owedInvoices, saleOwedLine } from '@/data/money-owed';
import type { NewPayment, NewPurchase, NewSale } from '@/data/records';
import { freshEnvironment } from '@/data/test-support';

// The page's own store is opened when its module loads, so it loads once an IndexedDB is in place.
let db: typeof import('@/data/db').db;
let journal: typeof import('@/data/journal');
let commands: typeof import('@/operations/commands');

const AT = new Date(2026, 4, 2, 10).getTime();
const DUE = dayAfter(AT, 14);

let feedId = 0;

// The commands write to the page's own store, so every case starts from it emptied.
beforeAll(async () => {
  freshEnvironment();
  ({ db } = await import('@/data/db'));
  journal = await import('@/data/journal');
  commands = await import('@/operations/commands');
});
afterAll(() => db.close());
beforeEach(async () => {
  for (const table of db.tables) await table.clear();
  setChangeAuthor(() => ({ who: 'owner@farm.test', branch: '1' }));
  feedId = await db.items.add({ name: 'Feed', weight: 25, unit: 'Kg', createdAt: 1 });
});
afterEach(() => setChangeAuthor(() => ({ who: '', branch: '' })));

function sale(salesId: string, price: number, fields: Partial<NewSale> = {}): NewSale {
  return { salesId, customerId: 1, customerName: 'Ann', pondId: 1, pondName: 'North', productId: 1, productName: 'Tilapia', quantitySold: 10, salesPrice: price, currency: 'NGN', createdAt: AT, dueDate: DUE, ...fields };
}

function received(salesId: string, amount: number, fields: Partial<NewPayment> = {}): NewPayment {
  return { kind: 'received', salesId, amount, currency: 'NGN', method: 'Cash', reference: '', note: '', createdAt: AT, ...fields };
}

function purchase(invoiceNumber: string, fields: Partial<NewPurchase> = {}): NewPurchase {
  return { invoiceNumber, itemId: feedId, itemName: 'Feed', vendorId: 1, vendorName: 'Mill', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 10, sumCost: 200, sumWeight: 250, createdAt: AT, dueDate: DUE, ...fields };
}

const paidOn = async (salesId: string) => (await db.payments.where('salesId').equals(salesId).toArray()).map((p) => p.amount);
const stateOf = async (salesId: string) => owedInvoices((await db.sales.toArray()).map(saleOwedLine), await db.payments.toArray(), AT).find((i) => i.number === salesId)!.state;

describe('a sale on credit', () => {
  it('writes the part paid now with the sale, then takes payments up to what is due and no further', async () => {
    await commands.saveSale(null, [sale('S-1', 50), sale('S-1', 30)], received('S-1', 300));
    expect(await paidOn('S-1')).toEqual([300]);
    expect(await stateOf('S-1')).toBe('part-paid');
    await commands.recordPayment(received('S-1', 200));
    await expect(commands.recordPayment(received('S-1', 300.5))).rejects.toThrow('Only ₦300 is still due on S-1: a payment cannot be larger.');
    await expect(commands.recordPayment(received('S-1', 10, { currency: 'USD' }))).rejects.toThrow('S-1 is in NGN: a payment in USD cannot be recorded against it.');
    await commands.recordPayment(received('S-1', 300));
    expect(await stateOf('S-1')).toBe('paid');
    await expect(commands.recordPayment(received('S-1', 1))).rejects.toThrow('S-1 is paid in full: nothing is due on it.');
    expect(await paidOn('S-1')).toEqual([300, 200, 300]);
  });

  it('writes nothing at all when the part paid now is more than the sale', async () => {
    await expect(commands.saveSale(null, [sale('S-1', 50)], received('S-1', 501))).rejects.toThrow('Only ₦500 is still due on S-1');
    expect(await db.sales.count()).toBe(0);
    expect(await db.payments.count()).toBe(0);
  });

  it('is kept when deleted with payments, and goes once they are deleted', async () => {
    const ids = await commands.saveSale(null, [sale('S-1', 50)], received('S-1', 100));
    await expect(commands.deleteSale(ids)).rejects.toThrow('A payment is recorded against S-1. Delete it first; the invoice was kept.');
    expect(await db.sales.count()).toBe(1);
    await commands.deletePayment((await db.payments.toArray())[0]!.id);
    await commands.deleteSale(ids);
    expect(await db.sales.count()).toBe(0);
  });

  it.each<[string, NewSale[], string]>([
    ['a new number', [sale('S-2', 50)], 'Payments are recorded against S-1: its number cannot change.'],
    ['a total below what was paid', [sale('S-1', 5)], '₦100 was already paid on S-1: its total cannot fall below that.'],
    ['another currency', [sale('S-1', 50, { currency: 'USD' })], 'Payments in NGN are recorded against S-1: its lines must stay in NGN.'],
    ['no due date', [sale('S-1', 50, { dueDate: undefined })], 'Payments are recorded against S-1: it keeps a due date until they are deleted.'],
  ])('refuses an edit that leaves its payments without a place: %s', async (_name, lines, message) => {
    const ids = await commands.saveSale(null, [sale('S-1', 50)], received('S-1', 100));
    await expect(commands.saveSale(ids, lines)).rejects.toThrow(message);
    expect((await db.sales.toArray()).map((s) => [s.salesId, s.salesPrice])).toEqual([['S-1', 50]]);
  });

  it('is journalled by its invoice, and an undo takes the payment back', async () => {
    await commands.saveSale(null, [sale('S-1', 50)]);
    await commands.recordPayment(received('S-1', 100));
    const group = (await journal.lastGroup())!;
    const entry = (await db.journal.toArray()).find((e) => e.group === group)!;
    expect(journalLines(entry)[0]!.text).toMatch(/^Payment received for S-1 added by owner@farm\.test/);
    await journal.undoGroup(group);
    expect(await db.payments.count()).toBe(0);
  });
});

describe('a purchase invoice on credit', () => {
  it('is paid to its vendor in its own currency, never beyond its total, and kept while paid', async () => {
    const paid = (amount: number, currency = 'USD'): NewPayment => ({ kind: 'paid', invoiceNumber: 'INV-1', amount, currency, method: 'Bank transfer', reference: 'TR-9', note: '', createdAt: AT });
    const ids = await commands.saveInvoice(null, [purchase('INV-1')], paid(50));
    await expect(commands.recordPayment(paid(150.01))).rejects.toThrow('Only $150 is still due on INV-1');
    await expect(commands.recordPayment(paid(5, 'NGN'))).rejects.toThrow('INV-1 is in USD');
    // A sale of the same number is another invoice altogether.
    await expect(commands.recordPayment(received('INV-1', 5))).rejects.toThrow('That invoice no longer exists.');
    await commands.recordPayment(paid(150));
    await expect(commands.deleteInvoice(ids)).rejects.toThrow('2 payments are recorded against INV-1. Delete them first');
    expect(await db.purchases.count()).toBe(1);
  });
});
