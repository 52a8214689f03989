// The rows of every store the dashboard reads, kept in memory and patched by each write, so a
// write to one store hands over a new array for that store only.

import { readStoreRows, useStoreRows } from '@/data/rows';
import type { DashboardRecords } from './dashboard-model';

/** Every store the dashboard reads. */
export const DASHBOARD_STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths', 'waterReadings', 'settings'] as const satisfies readonly (keyof DashboardRecords)[];

/** Starts the first read of the dashboard's stores, so a start at the dashboard need not wait for it later. */
export function readDashboardAhead(): void {
  for (const store of DASHBOARD_STORES) readStoreRows(store).catch(() => undefined);
}

export function useDashboardRecords(): { records: DashboardRecords; loading: boolean } {
  // One hook per store of a fixed list, so always the same hooks in the same order.
  const stores = DASHBOARD_STORES.map((store) => useStoreRows(store));
  return {
    records: Object.fromEntries(DASHBOARD_STORES.map((store, i) => [store, stores[i]!.rows])) as unknown as DashboardRecords,
    loading: stores.some((store) => store.loading),
  };
}
