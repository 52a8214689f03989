// @vitest-environment jsdom
// The reports screen opened in the pseudo-language, each tab with rows and its totals (harness in
// pseudo-sweep-kit.tsx). The records' names and the dates they carry are the only English left.
import type * as React from 'react';
import { beforeAll, describe, expect } from 'vitest';
import { screen, waitFor } from '@testing-library/react';
import { mediumDate } from '@/data/date-format';
import { freshEnvironment } from '@/data/test-support';
import { sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

const at = Date.now() - 60_000;
// An all-time period starts at the epoch, which the whole-cost table shows as its first day.
const RECORDS = ['Ada Obi', 'Floating Feed', 'North Pond', 'Tilapia A', 'INV-1', 'S-1', 'Kg', 'USD', mediumDate(at), mediumDate(0)];

// The data modules open their database when loaded, so they load after the fake one is in place.
let ReportScreen: () => React.ReactElement;
let OwedSummaryCard: () => React.ReactElement | null;

beforeAll(async () => {
  freshEnvironment();
  ({ ReportScreen } = await import('@/reporting/ReportScreen'));
  ({ OwedSummaryCard } = await import('@/reporting/OwedSummaryCard'));
  const { addRecords } = await import('@/data/commands');
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  // The tables draw only the rows that fit their scroller, and jsdom lays nothing out: give every
  // element a window's size, or no body row is ever drawn and the sweep never sees one.
  Object.defineProperty(HTMLElement.prototype, 'clientWidth', { configurable: true, get: () => 1280 });
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 800 });
  await addRecords('items', [{ name: 'Floating Feed', weight: 25, unit: 'Kg', createdAt: at }]);
  await addRecords('ponds', [{ name: 'North Pond', length: 30, width: 20, unit: 'm', createdAt: at }]);
  await addRecords('customers', [{ name: 'Ada Obi', address: '', phone: '0801', email: '', createdAt: at }]);
  await addRecords('products', [{ name: 'Tilapia A', quantity: 100, pondId: 1, pondName: 'North Pond', createdAt: at }]);
  const purchase = { vendorId: 1, vendorName: 'Ada Obi', invoiceNumber: 'INV-1', itemId: 1, itemName: 'Floating Feed', unit: 'Kg', weight: 25 };
  await addRecords('purchases', [{ ...purchase, currency: 'USD', cost: 10, quantity: 4, sumCost: 40, sumWeight: 100, createdAt: at }]);
  await addRecords('feed', [{ itemId: 1, itemName: 'Floating Feed', unit: 'Kg', quantityUsed: 20, pondId: 1, pondName: 'North Pond', createdAt: at }]);
  const sale = { pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia A', customerId: 1, customerName: 'Ada Obi' };
  await addRecords('sales', [{ ...sale, salesId: 'S-1', quantitySold: 30, salesPrice: 2, currency: 'USD', createdAt: at }]);
});

/** The report of the n-th tab (and of the n-th economics view), once its rows are read. */
const tab = (index: number, view?: number): SweptScreen => ({
  name: `reports screen, tab ${index + 1}${view === undefined ? '' : `, view ${view + 1}`}`,
  render: () => <ReportScreen />,
  records: RECORDS,
  before: async (user) => {
    await user.click(screen.getAllByRole('tab')[index]!);
    if (view !== undefined) await user.click(screen.getAllByRole('tab')[8 + view]!);
    await screen.findAllByRole('row', {}, { timeout: 15_000 });
    // Rows arrive after the stores are read. The footer's cells are there before any row, so wait
    // for a body row: the cells' tooltips (the reasons behind a "—") are only in the rows.
    await waitFor(() => expect(document.querySelector('tbody tr[data-index]')).not.toBeNull(), { timeout: 15_000 });
  },
});

describe('the pseudo-language on the reports screen', () => {
  usePseudoLanguage();
  sweepEach([tab(0), tab(1), tab(2), tab(3), tab(4), tab(5), tab(6, 0), tab(6, 1), tab(7)]);
  // The dashboard's money-owed card, with nothing owed either way (no invoices in the fixture).
  sweepEach([
    {
      name: 'dashboard, money owed',
      render: () => <OwedSummaryCard />,
      before: async () => void (await screen.findByTestId('money-owed-summary', {}, { timeout: 15_000 })),
    },
  ]);
});
