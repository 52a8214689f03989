// Today's suggested ration of every pond, from the live rows of the stores the feeding guide reads;
// recomputed when one of them changes. Empty while they are first read.

import * as React from 'react';
import { useStoreRows } from '@/data/rows';
import { feedingRatesOf, suggestedRations, type PondSuggestion } from '@/reporting/feeding-guide';

export function useSuggestedRations(): { suggestions: ReadonlyMap<number, PondSuggestion>; loading: boolean } {
  const ponds = useStoreRows('ponds');
  const products = useStoreRows('products');
  const sales = useStoreRows('sales');
  const deaths = useStoreRows('deaths');
  const samplings = useStoreRows('samplings');
  const waterReadings = useStoreRows('waterReadings');
  const settings = useStoreRows('settings');
  const loading = [ponds, products, sales, deaths, samplings, waterReadings, settings].some((s) => s.loading);
  const suggestions = React.useMemo(
    () =>
      loading
        ? new Map<number, PondSuggestion>()
        : suggestedRations(
            { ponds: ponds.rows, products: products.rows, sales: sales.rows, deaths: deaths.rows, samplings: samplings.rows, waterReadings: waterReadings.rows },
            feedingRatesOf(settings.rows[0]),
            Date.now(),
          ),
    [loading, ponds.rows, products.rows, sales.rows, deaths.rows, samplings.rows, waterReadings.rows, settings.rows],
  );
  return { suggestions, loading };
}
