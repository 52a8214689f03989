// Open and closed stockings. A fish stock is closed once harvested (`closedAt`); closed stocks
// leave the pick lists of everyday work (sales, deaths, samplings, expenses) unless asked for,
// and a stock a record already names stays pickable so editing that record keeps it.

import type { Product } from './records';

export function isClosed(product: Pick<Product, 'closedAt'>): boolean {
  return typeof product.closedAt === 'number' && Number.isFinite(product.closedAt);
}

/** The stocks a pick list offers: the open ones, all with `showClosed`, and always the one `keepId` names. */
export function pickableStocks<P extends Pick<Product, 'id' | 'closedAt'>>(products: readonly P[], showClosed: boolean, keepId?: number | string): P[] {
  if (showClosed) return [...products];
  const keep = keepId === undefined || keepId === '' ? null : Number(keepId);
  return products.filter((product) => !isClosed(product) || product.id === keep);
}
