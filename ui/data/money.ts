// Money texts and per-currency totals. Amounts in different currencies are never added together.

import { signedGroupedAmount } from './number-format';
import { currencySign } from './units';

/**
 * The currency sign directly followed by the grouped amount: "KSh1,250.5". Below zero the locale's
 * minus sign leads, as in "-$132": the sign is part of the amount, not of its digits.
 */
export function moneyText(code: string, amount: number, locale?: string): string {
  return signedMoney(code, amount, locale, 3);
}

/** As moneyText, with the amount to two places at most. */
export function moneyTextTwoPlaces(code: string, amount: number, locale?: string): string {
  return signedMoney(code, amount, locale, 2);
}

function signedMoney(code: string, amount: number, locale: string | undefined, places: 2 | 3): string {
  const { sign, digits } = signedGroupedAmount(amount, locale, places);
  return `${sign}${currencySign(code)}${digits}`;
}

export interface CurrencyTotal {
  currency: string;
  sum: number;
}

/** One sum per currency, in the order each currency first appears among the records. */
export function currencyTotals<R extends { currency: string }>(
  records: readonly R[],
  amountOf: (record: R) => number,
): CurrencyTotal[] {
  const totals: CurrencyTotal[] = [];
  const byCurrency = new Map<string, CurrencyTotal>();
  for (const record of records) {
    let entry = byCurrency.get(record.currency);
    if (!entry) {
      entry = { currency: record.currency, sum: 0 };
      byCurrency.set(record.currency, entry);
      totals.push(entry);
    }
    entry.sum += amountOf(record);
  }
  return totals;
}
