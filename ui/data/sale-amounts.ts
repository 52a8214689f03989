// What a sales line earned and weighed. A line is sold either by count (its price is per fish) or
// by weight (its price is per kilogram of `weightSold`); every total, report and figure reads a
// line's money and weight through here so the two kinds never get mixed up.

import type { Sale } from './records';

const num = (value: number | undefined): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

const GRAMS_PER_UNIT: Readonly<Record<string, number>> = { kg: 1000, g: 1 };

/** Whether the line was priced per kilogram rather than per fish. */
export function soldByWeight(line: Pick<Sale, 'weightSold'>): boolean {
  return typeof line.weightSold === 'number' && Number.isFinite(line.weightSold) && line.weightSold > 0;
}

/** The weighed kilograms of a line sold by weight; undefined for a line sold by count or in an unknown unit. */
export function saleWeightKg(line: Pick<Sale, 'weightSold' | 'weightUnit'>): number | undefined {
  if (!soldByWeight(line)) return undefined;
  const grams = GRAMS_PER_UNIT[(line.weightUnit ?? 'Kg').trim().toLowerCase()];
  return grams === undefined ? undefined : (line.weightSold! * grams) / 1000;
}

/** The line's money: kilograms × price per kilogram when sold by weight, fish × price per fish otherwise. */
export function saleRevenue(line: Pick<Sale, 'salesPrice' | 'quantitySold' | 'weightSold' | 'weightUnit'>): number {
  if (soldByWeight(line)) return (saleWeightKg(line) ?? 0) * num(line.salesPrice);
  return num(line.salesPrice) * num(line.quantitySold);
}
