import { describe, expect, it } from 'vitest';
import type { Item, Purchase, Vendor } from '@/data/records';
import { newestFirst } from './entries';
import {
  blankInvoiceForm,
  deleteInvoiceQuestion,
  emptyInvoicesText,
  invoiceFormComplete,
  invoiceFormFrom,
  invoiceFormTotals,
  invoiceGroups,
  invoiceKey,
  invoicePurchases,
  invoiceSavedMessage,
  storedInvoice,
  type InvoiceForm,
  type InvoiceFormLine,
  type InvoiceQuery,
} from './purchase-invoices';

function line(id: number, invoiceNumber: string, createdAt: number, sumCost = 10, currency = 'USD'): Purchase {
  return {
    id,
    invoiceNumber,
    itemId: 1,
    itemName: 'Feed',
    unit: 'Kg',
    weight: 25,
    currency,
    cost: sumCost,
    quantity: 1,
    sumCost,
    sumWeight: 25,
    createdAt,
  };
}

const everything: InvoiceQuery = { search: '', inPeriod: () => true };
const keysOf = (lines: Purchase[], query = everything) => invoiceGroups(newestFirst(lines), query).map((g) => g.key);

describe('invoice list', () => {
  it.each([
    ['newest first line first', [line(1, 'A', 100), line(2, 'B', 300), line(3, 'C', 200)], ['B', 'C', 'A']],
    // Equal times: the newest-first list puts the higher id first, and groups keep that order.
    ['equal times by id, descending', [line(1, 'A', 100), line(2, 'B', 100)], ['B', 'A']],
    ['a group is placed by its newest line', [line(1, 'A', 100), line(2, 'B', 200), line(3, 'A', 300)], ['A', 'B']],
    ['lines without a number are groups of their own', [line(4, '', 100), line(5, '', 100)], ['(no-invoice)-5', '(no-invoice)-4']],
  ])('%s', (_, lines, keys) => {
    expect(keysOf(lines)).toEqual(keys);
  });

  it('keeps the lines of a group newest first and totals each currency in the order shown', () => {
    const lines = [line(1, 'INV-1', 1000, 5000, 'NGN'), line(2, 'INV-1', 1001, 20, 'USD'), line(3, 'INV-1', 1002, 7.5, 'USD')];
    const [group] = invoiceGroups(newestFirst(lines), everything);
    expect(group.lines.map((l) => l.id)).toEqual([3, 2, 1]);
    expect(group.createdAt).toBe(1002);
    expect(group.totals).toEqual([
      { currency: 'USD', sum: 27.5 },
      { currency: 'NGN', sum: 5000 },
    ]);
  });

  it('filters by number without regard to case, ignores surrounding blanks, and by period', () => {
    const lines = [line(1, 'INV-2026-0001', 100), line(2, 'PO-7', 200), line(3, '', 300)];
    expect(keysOf(lines, { search: '  inv ', inPeriod: () => true })).toEqual(['INV-2026-0001']);
    expect(keysOf(lines, { search: '   ', inPeriod: () => true })).toEqual(['(no-invoice)-3', 'PO-7', 'INV-2026-0001']);
    expect(keysOf(lines, { search: '', inPeriod: (t) => t >= 200 })).toEqual(['(no-invoice)-3', 'PO-7']);
  });

  it('says why the list is empty: any text in the search box, blanks included, is a search', () => {
    expect(emptyInvoicesText('')).toBe('No purchases recorded yet.');
    expect(emptyInvoicesText('  ')).toBe('No invoices match your search.');
    expect(emptyInvoicesText('x')).toBe('No invoices match your search.');
  });

  it('edits and deletes the whole stored invoice, also lines the period hides', () => {
    const lines = newestFirst([line(1, 'INV-9', 100), line(2, 'INV-9', 5000), line(3, 'X', 5000)]);
    const shown = invoiceGroups(lines, { search: '', inPeriod: (t) => t >= 1000 });
    expect(shown[1].lines.map((l) => l.id)).toEqual([2]);
    expect(storedInvoice(lines, 'INV-9')!.lines.map((l) => l.id)).toEqual([2, 1]);
    expect(storedInvoice(lines, 'gone')).toBeUndefined();
  });

  it.each([
    [1, 'Delete entire invoice INV-1 (1 line)? Related feed allocations may become orphaned.'],
    [2, 'Delete entire invoice INV-1 (2 lines)? Related feed allocations may become orphaned.'],
  ])('asks before deleting %i line(s)', (count, question) => {
    expect(deleteInvoiceQuestion({ invoiceNumber: 'INV-1', lines: Array.from({ length: count }, (_, i) => line(i, 'INV-1', 1)) })).toBe(question);
  });

  it('keys lines by number, or "(no-invoice)-" and the id', () => {
    expect(invoiceKey({ id: 7, invoiceNumber: 'INV-1' })).toBe('INV-1');
    expect(invoiceKey({ id: 7, invoiceNumber: '' })).toBe('(no-invoice)-7');
    expect(invoiceKey({ id: 8 } as Purchase)).toBe('(no-invoice)-8');
  });
});

const items = new Map<number, Item>([
  [1, { id: 1, name: 'Grower Feed', weight: 25, unit: 'Kg', createdAt: 0 }],
  [2, { id: 2, name: 'Net', weight: 2, unit: 'm', createdAt: 0 }],
]);
const vendors = new Map<number, Vendor>([[5, { id: 5, name: 'Aqua Supply', address: '', phoneCode: '+1', phone: '', email: '', createdAt: 0 }]]);
const formLine = (itemId: number | null, cost: string, quantity: string, currency = 'USD'): InvoiceFormLine => ({
  key: `k${Math.random()}`,
  itemId,
  currency,
  cost,
  quantity,
});
const form = (lines: InvoiceFormLine[], extra: Partial<InvoiceForm> = {}): InvoiceForm => ({
  ...blankInvoiceForm(0),
  invoiceNumber: ' INV-7 ',
  lines,
  ...extra,
});

describe('invoice form', () => {
  it.each([
    ['complete', form([formLine(1, '2.5', '4')]), true],
    ['blank number', form([formLine(1, '2', '4')], { invoiceNumber: '   ' }), false],
    ['no item', form([formLine(null, '2', '4')]), false],
    ['cost 0', form([formLine(1, '0', '4')]), false],
    ['empty quantity', form([formLine(1, '2', '')]), false],
    ['negative quantity', form([formLine(1, '2', '-1')]), false],
    ['unreadable cost', form([formLine(1, 'abc', '1')]), false],
    ['second line incomplete', form([formLine(1, '2', '4'), formLine(2, '1', '')]), false],
  ])('%s → can save: %s', (_, f, expected) => {
    expect(invoiceFormComplete(f)).toBe(expected);
  });

  it('totals the lines above 0 per currency; a negative or unreadable line counts for nothing', () => {
    expect(invoiceFormTotals([formLine(1, '2', '3'), formLine(1, '-5', '2'), formLine(1, 'x', '2'), formLine(2, '100', '2', 'NGN'), formLine(2, '1', '1')])).toEqual([
      { currency: 'USD', sum: 7 },
      { currency: 'NGN', sum: 200 },
    ]);
    expect(invoiceFormTotals([formLine(1, '', '')])).toEqual([]);
  });

  it('writes one line per form line at D, D+1, D+2 with copies of item and vendor', () => {
    const D = new Date(2026, 2, 3).getTime();
    const result = invoicePurchases(
      form([formLine(1, '10', '3'), formLine(2, '4.5', '2', 'NGN'), formLine(1, '1', '1')], { date: D, vendorId: 5 }),
      items,
      vendors,
    );
    if (!result.ok) throw new Error('expected lines');
    expect(result.lines.map((l) => l.createdAt)).toEqual([D, D + 1, D + 2]);
    expect(result.lines[1]).toEqual({
      invoiceNumber: 'INV-7',
      itemId: 2,
      itemName: 'Net',
      vendorId: 5,
      vendorName: 'Aqua Supply',
      unit: 'm',
      weight: 2,
      currency: 'NGN',
      cost: 4.5,
      quantity: 2,
      sumCost: 9,
      sumWeight: 4,
      createdAt: D + 1,
    });
    // Listed newest first, the last form line comes first.
    const stored = result.lines.map((l, i) => ({ ...l, id: 10 + i }));
    expect(invoiceGroups(newestFirst(stored), everything)[0].lines.map((l) => l.id)).toEqual([12, 11, 10]);
  });

  it('writes no vendor fields without a vendor, and nothing when an item has gone', () => {
    const result = invoicePurchases(form([formLine(1, '1', '1')]), items, vendors);
    expect(result.ok && 'vendorId' in result.lines[0]).toBe(false);
    expect(invoicePurchases(form([formLine(1, '1', '1'), formLine(3, '1', '1')]), items, vendors)).toEqual({ ok: false, line: 1 });
  });

  it('fills the form from a listed invoice in the order shown', () => {
    const [group] = invoiceGroups(newestFirst([{ ...line(1, 'INV-3', 50, 8, 'NGN'), vendorId: 5 }, line(2, 'INV-3', 51)]), everything);
    const filled = invoiceFormFrom(group);
    expect(filled).toMatchObject({ editingKey: 'INV-3', invoiceNumber: 'INV-3', vendorId: null, date: 51 });
    expect(filled.lines.map(({ itemId, currency, cost, quantity }) => [itemId, currency, cost, quantity])).toEqual([
      [1, 'USD', '10', '1'],
      [1, 'NGN', '8', '1'],
    ]);
    expect(new Set(filled.lines.map((l) => l.key)).size).toBe(2);
  });

  it.each([
    ['INV-1', 1, false, 'Invoice INV-1 saved (1 item)'],
    [' INV-1 ', 3, true, 'Invoice INV-1 updated (3 items)'],
  ])('announces %j with %i line(s)', (number, count, editing, message) => {
    expect(invoiceSavedMessage(number, count, editing)).toBe(message);
  });
});
