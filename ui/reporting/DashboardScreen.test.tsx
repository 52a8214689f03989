// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import { freshEnvironment } from '@/data/test-support';

// The first read and the lazy modules take a while on a busy machine.
const slow = { timeout: 15_000 };

beforeEach(() => {
  freshEnvironment();
  // The carousel and the charts measure the page; jsdom has nothing to measure.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  globalThis.IntersectionObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
    takeRecords() {
      return [];
    }
  } as unknown as typeof IntersectionObserver;
  window.matchMedia ??= ((query: string) => ({
    matches: false,
    media: query,
    addEventListener() {},
    removeEventListener() {},
    addListener() {},
    removeListener() {},
  })) as unknown as typeof window.matchMedia;
  vi.resetModules();
});
afterEach(cleanup);

const figure = (label: string) => screen.getByText(label).nextElementSibling?.textContent;

it('follows every write at once: figures, the fourteen-day result and the insight texts', async () => {
  const { DashboardScreen } = await import('./DashboardScreen');
  const { db } = await import('@/data/db');
  const { addRecord, addRecords, deleteRecord } = await import('@/data/commands');
  render(<DashboardScreen />);

  await screen.findByText('Profit: 0', {}, slow);
  expect(['Items', 'Total Purchase Cost', 'Feed Records', 'Ponds', 'Remaining Weight (KG)'].map(figure)).toEqual(['0', '0', '0', '0', '0']);
  expect(screen.getByText(/^Revenue 0 versus expenses 0/)).toBeTruthy();

  const now = Date.now();
  await act(async () => {
    await addRecord('ponds', { name: 'North', length: 10, width: 5, unit: 'Feet', createdAt: now }, db);
    await addRecords(
      'purchases',
      [
        { invoiceNumber: 'A1', itemId: 1, itemName: 'Grower Pellets 4mm', unit: 'Kg', weight: 25, currency: 'USD', cost: 1200.25, quantity: 1, sumCost: 1200.25, sumWeight: 25, createdAt: now },
      ],
      db,
    );
  });
  await waitFor(() => expect(figure('Total Purchase Cost')).toBe('1,200.25'), slow);
  expect(figure('Ponds')).toBe('1');
  expect(figure('Remaining Weight (KG)')).toBe('25');
  expect(screen.getByText('Loss: -1,200.25').className).toMatch(/text-destructive/);
  expect(screen.getByText(/^Revenue \$0 versus expenses \$1,200.25 gives a net loss/)).toBeTruthy();

  let saleId = 0;
  await act(async () => {
    saleId = await addRecord(
      'sales',
      { salesId: 'S1', customerId: 4, customerName: 'Ann', pondId: 1, pondName: 'North', productId: 1, productName: 'Tilapia', quantitySold: 100, salesPrice: 20, currency: 'USD', createdAt: now },
      db,
    );
  });
  await screen.findByText('Profit: 799.75', {}, slow);
  expect(screen.getByText(/^Your top buyer is Ann, contributing \$2,000 across 1 order\./)).toBeTruthy();

  await act(async () => {
    await deleteRecord('sales', saleId, db);
  });
  await screen.findByText('Loss: -1,200.25', {}, slow);
}, 60_000);

it('turns the pond slide red with "Action needed" above 5 % mortality', async () => {
  const { DashboardScreen } = await import('./DashboardScreen');
  const { db } = await import('@/data/db');
  const { addRecord } = await import('@/data/commands');
  const productId = await addRecord('products', { name: 'Tilapia', quantity: 100, pondName: 'North', createdAt: 1 }, db);
  await addRecord('deaths', { productId, productName: 'Tilapia', quantity: 6, createdAt: 2 }, db);
  render(<DashboardScreen />);
  const slide = await screen.findByRole('group', { name: 'Pond Health' }, slow);
  await waitFor(() => expect(within(slide).getByText('Action needed')).toBeTruthy(), slow);
  expect(within(slide).getByText(/^Warning: .* driven by North \(6\.0%\)\./)).toBeTruthy();
  expect(slide.firstElementChild!.className).toMatch(/border-red-500\/40/);
}, 60_000);
