// What a sales line earned and weighed. A line is sold either by count (its price is per fish) or
// by weight (its price is per kilogram of `weightSold`); every total, report and figure reads a
// line's money and weight through here so the two kinds never get mixed up.

import { moneyText } from './money';
import { plainFigure } from './number-format';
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

/** The weight as it was entered, "850 kg" or "1,500 g"; empty for a line sold by count. */
export function saleWeightText(line: Pick<Sale, 'weightSold' | 'weightUnit'>): string {
  if (!soldByWeight(line)) return '';
  return `${plainFigure(line.weightSold!)} ${(line.weightUnit ?? 'Kg').toLowerCase()}`;
}

/** The line's price as sold: "₦2,200/kg" by weight, "₦1,500" per fish. */
export function salePriceText(line: Pick<Sale, 'salesPrice' | 'weightSold' | 'currency'>, locale?: string): string {
  const price = moneyText(line.currency, num(line.salesPrice), locale);
  return soldByWeight(line) ? `${price}/kg` : price;
}

/** How the line's money was reckoned: "850 kg × ₦2,200/kg", or "10 × ₦1,500" by count. */
export function saleReckoningText(line: Pick<Sale, 'salesPrice' | 'quantitySold' | 'weightSold' | 'weightUnit' | 'currency'>, locale?: string): string {
  const amount = soldByWeight(line) ? saleWeightText(line) : plainFigure(num(line.quantitySold));
  return `${amount} × ${salePriceText(line, locale)}`;
}
