// Writes of the operation screens, each one named for what it does. Invoices and sales are
// replaced in one transaction, so an edit never leaves half the old lines or half the new ones.

import {
  addRecord,
  addRecords,
  deleteRecord,
  deleteRecords,
  replaceInvoice,
  replaceSale,
  updateRecord,
  type RecordChanges,
} from '@/data/commands';
import { db, type BusinessStore } from '@/data/db';
import { moneyText } from '@/data/money';
import {
  deleteInvoiceProblem,
  keptPaymentsProblem,
  owedInvoices,
  paymentProblem,
  purchaseOwedLine,
  saleOwedLine,
  type OwedInvoice,
} from '@/data/money-owed';
import type { NewExpense, NewFeedAllocation, NewPayment, NewPurchase, NewSale, Payment } from '@/data/records';
import type { DayRecords } from './day-entries';
import type { Wording } from '@/data/wording';
import { formatMessage, formatWording } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';
import { missingItemMessage } from './purchase-invoices';

const m = defineMessages({
  numberKept: { id: 'ops.commands.numberKept', defaultMessage: 'Payments are recorded against {number}: its number cannot change.' },
  expenseGone: { id: 'ops.commands.expenseGone', defaultMessage: 'This expense no longer exists; it was deleted meanwhile.' },
  itemGone: { id: 'ops.commands.itemGone', defaultMessage: '{name} no longer exists; nothing was saved.' },
  feedItemGone: { id: 'ops.commands.feedItemGone', defaultMessage: 'A feed item no longer exists; nothing was saved.' },
});

type Side = 'received' | 'paid';

/** A refusal thrown in the language in force: the failed save's notice shows the error's message. */
const refusal = (problem: Wording) => new Error(formatWording(problem));

/** The stored invoice of a number on one side with its payments, read inside the caller's transaction. */
async function storedOwedInvoice(side: Side, number: string, database: BusinessStore = db): Promise<OwedInvoice | undefined> {
  if (!number) return undefined;
  const payments = await paymentsOf(side, number, database);
  const lines =
    side === 'received'
      ? (await database.sales.where('salesId').equals(number).toArray()).map(saleOwedLine)
      : (await database.purchases.where('invoiceNumber').equals(number).toArray()).map(purchaseOwedLine);
  return owedInvoices(lines, payments, Date.now())[0];
}

function paymentsOf(side: Side, number: string, database: BusinessStore = db): Promise<Payment[]> {
  return database.payments.where(side === 'received' ? 'salesId' : 'invoiceNumber').equals(number).filter((p) => p.kind === side).toArray();
}

/**
 * Checks, in the transaction that replaces an invoice's lines, that the payments recorded against
 * it still fit: an invoice with payments keeps its number, its currencies and at least the total
 * already paid, so no payment is left over or pointing at nothing.
 */
async function checkKeptPayments(side: Side, oldNumber: string, newNumber: string, database: BusinessStore = db): Promise<void> {
  const payments = oldNumber ? await paymentsOf(side, oldNumber, database) : [];
  if (payments.length > 0 && oldNumber !== newNumber) {
    throw new Error(formatMessage(m.numberKept, { number: oldNumber }));
  }
  const invoice = await storedOwedInvoice(side, newNumber, database);
  const problem = invoice ? keptPaymentsProblem(invoice, moneyText) : null;
  if (problem) throw refusal(problem);
}

async function refuseDeleteWithPayments(side: Side, number: string): Promise<void> {
  const problem = number ? deleteInvoiceProblem(number, (await paymentsOf(side, number)).length) : null;
  if (problem) throw refusal(problem);
}

/**
 * Records a payment after checking it against its invoice in the same transaction: above 0, in
 * the invoice's currency and no more than is still due, whatever was recorded meanwhile.
 */
export function recordPayment(payment: NewPayment): Promise<number> {
  return db.transaction('rw', db.sales, db.purchases, db.payments, async () => {
    const number = (payment.kind === 'paid' ? payment.invoiceNumber : payment.salesId) ?? '';
    const problem = paymentProblem(await storedOwedInvoice(payment.kind, number), payment.amount, payment.currency, moneyText);
    if (problem) throw refusal(problem);
    return addRecord('payments', payment);
  });
}

export function deletePayment(id: number): Promise<void> {
  return deleteRecord('payments', id);
}

/**
 * Adds a new invoice's lines, or replaces the stored lines `oldIds` of an edited one. The items
 * are looked up in the same transaction, so when any line's item has been deleted meanwhile the
 * whole invoice fails with that line's message and nothing is written.
 */
export function saveInvoice(oldIds: readonly number[] | null, lines: readonly NewPurchase[], paidNow: NewPayment | null = null): Promise<number[]> {
  return db.transaction('rw', [db.items, db.sales, db.purchases, db.payments], async () => {
    const items = await db.items.bulkGet(lines.map((line) => line.itemId));
    const missing = items.findIndex((item) => item === undefined);
    if (missing !== -1) throw new Error(missingItemMessage(missing));
    const old = oldIds === null ? [] : await db.purchases.bulkGet([...oldIds]);
    const ids = oldIds === null ? await addRecords('purchases', lines) : await replaceInvoice(oldIds, lines);
    await checkKeptPayments('paid', old.find((line) => line?.invoiceNumber)?.invoiceNumber ?? '', lines[0]?.invoiceNumber ?? '');
    if (paidNow) await recordPayment(paidNow);
    return ids;
  });
}

/** Deletes an invoice's lines; an invoice with payments recorded against it is kept, with the reason. */
export function deleteInvoice(ids: readonly number[]): Promise<void> {
  return db.transaction('rw', db.purchases, db.payments, async () => {
    const lines = await db.purchases.bulkGet([...ids]);
    await refuseDeleteWithPayments('paid', lines.find((line) => line?.invoiceNumber)?.invoiceNumber ?? '');
    await deleteRecords('purchases', ids);
  });
}

export function addAllocation(allocation: NewFeedAllocation): Promise<number> {
  return addRecord('feed', allocation);
}

/** Changes the fields the form writes; a field given as undefined (the pond) is removed. */
export function updateAllocation(id: number, changes: RecordChanges<'feed'>): Promise<void> {
  return updateRecord('feed', id, changes);
}

export function deleteAllocation(id: number): Promise<void> {
  return deleteRecord('feed', id);
}

/**
 * Adds a new sale's lines, or replaces the stored lines `oldIds` of an edited one, with the part
 * paid at once when the sale is on credit; all in one transaction.
 */
export function saveSale(oldIds: readonly number[] | null, lines: readonly NewSale[], paidNow: NewPayment | null = null): Promise<number[]> {
  return db.transaction('rw', db.sales, db.purchases, db.payments, async () => {
    const old = oldIds === null ? [] : await db.sales.bulkGet([...oldIds]);
    const ids = oldIds === null ? await addRecords('sales', lines) : await replaceSale(oldIds, lines);
    await checkKeptPayments('received', old.find((line) => line?.salesId)?.salesId ?? '', lines[0]?.salesId ?? '');
    if (paidNow) await recordPayment(paidNow);
    return ids;
  });
}

/** Deletes a sale's lines; a sale with payments recorded against it is kept, with the reason. */
export function deleteSale(ids: readonly number[]): Promise<void> {
  return db.transaction('rw', db.sales, db.payments, async () => {
    const lines = await db.sales.bulkGet([...ids]);
    await refuseDeleteWithPayments('received', lines.find((line) => line?.salesId)?.salesId ?? '');
    await deleteRecords('sales', ids);
  });
}

/** Fields given as undefined (an expense for the whole farm has no pond) are left out of a new record. */
export function addExpense(expense: NewExpense): Promise<number> {
  return addRecord('expenses', Object.fromEntries(Object.entries(expense).filter(([, value]) => value !== undefined)) as NewExpense);
}

/** Replaces an expense's fields, removing those given as undefined; fails in the user's words when it was deleted meanwhile. */
export function updateExpense(id: number, expense: NewExpense): Promise<void> {
  return updateRecord('expenses', id, expense, undefined, formatMessage(m.expenseGone));
}

export function deleteExpense(id: number): Promise<void> {
  return deleteRecord('expenses', id);
}

/**
 * Writes a day's entries for every pond in one transaction, so they are journalled as one group
 * that one undo takes back whole. The items and stocks are looked up in the same transaction: when
 * one was deleted meanwhile, nothing is written.
 */
export function saveDayEntries(records: DayRecords, database: BusinessStore = db): Promise<void> {
  return database.transaction('rw', [database.items, database.products, database.feed, database.deaths, database.waterReadings], async () => {
    const items = await database.items.bulkGet(records.feed.map((f) => f.itemId!));
    const products = await database.products.bulkGet(records.deaths.map((d) => d.productId));
    const goneItem = items.findIndex((item) => item === undefined);
    if (goneItem !== -1) {
      const name = records.feed[goneItem]!.itemName;
      throw new Error(name === undefined ? formatMessage(m.feedItemGone) : formatMessage(m.itemGone, { name }));
    }
    const goneProduct = products.findIndex((product) => product === undefined);
    if (goneProduct !== -1) throw new Error(formatMessage(m.itemGone, { name: records.deaths[goneProduct]!.productName }));
    await database.feed.bulkAdd(records.feed);
    await database.deaths.bulkAdd(records.deaths);
    await database.waterReadings.bulkAdd(records.readings);
  });
}
