// The rows of every store the dashboard reads, kept in memory and patched by each write, so a
// write to one store hands over a new array for that store only.

import { readStoreRows, useStoreRows } from '@/data/rows';
import type { DashboardRecords } from './dashboard-model';

/** Every store the dashboard reads. */
export const DASHBOARD_STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths'] as const satisfies readonly (keyof DashboardRecords)[];

/** Starts the first read of the dashboard's stores, so a start at the dashboard need not wait for it later. */
export function readDashboardAhead(): void {
  for (const store of DASHBOARD_STORES) readStoreRows(store).catch(() => undefined);
}

export function useDashboardRecords(): { records: DashboardRecords; loading: boolean } {
  const items = useStoreRows('items');
  const ponds = useStoreRows('ponds');
  const purchases = useStoreRows('purchases');
  const feed = useStoreRows('feed');
  const customers = useStoreRows('customers');
  const products = useStoreRows('products');
  const sales = useStoreRows('sales');
  const deaths = useStoreRows('deaths');
  const all = [items, ponds, purchases, feed, customers, products, sales, deaths];
  return {
    records: {
      items: items.rows,
      ponds: ponds.rows,
      purchases: purchases.rows,
      feed: feed.rows,
      customers: customers.rows,
      products: products.rows,
      sales: sales.rows,
      deaths: deaths.rows,
    },
    loading: all.some((store) => store.loading),
  };
}
