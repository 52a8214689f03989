import { moneyText, type CurrencyTotal } from '@/data/money';

/** One bold money text per currency, side by side, in the order given; never added into one figure. */
export function CurrencyTotals({ totals }: { totals: readonly CurrencyTotal[] }) {
  return (
    <span className="flex flex-wrap items-center gap-x-3 font-semibold">
      {totals.map((total) => (
        <span key={total.currency}>{moneyText(total.currency, total.sum)}</span>
      ))}
    </span>
  );
}
