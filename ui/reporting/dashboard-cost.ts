// The dashboard's whole-cost figures: each pond's profit and cost per kilogram this month, and the
// sentence naming the pond whose kilogram cost the most with its largest cost line. Pure: the
// whole-cost rows of the month in, texts out. Costs in different currencies are compared only
// within one currency, the one most ponds' cost per kilogram is in.

import { moneyTextTwoPlaces } from '@/data/money';
import { isMissing, type MoneyFigure } from './economics-kit';
import type { WholeCostRow } from './economics-cost';
import { moneyText } from './economics-report';

export interface PondCostLine {
  pondId: number;
  pondName: string;
  profit: string;
  profitWhy?: string;
  costPerKg: string;
  costPerKgWhy?: string;
}

const why = (figure: MoneyFigure) => (isMissing(figure) ? figure.missing : undefined);

/** The pond totals of the rows, each with its profit and cost per kilogram as the card shows them. */
export function pondCostLines(rows: readonly WholeCostRow[], locale?: string): PondCostLine[] {
  return rows
    .filter((row) => row.kind === 'pond' && row.pondId !== null)
    .map((row) => ({
      pondId: row.pondId!,
      pondName: row.pondName,
      profit: moneyText(row.profit, locale),
      profitWhy: why(row.profit),
      costPerKg: moneyText(row.costPerKg, locale),
      costPerKgWhy: why(row.costPerKg),
    }));
}

const COST_LINES = [
  ['fingerlings', 'fingerlings'],
  ['feed', 'feed'],
  ['direct', 'direct expenses'],
  ['farmShare', "its share of the farm's expenses"],
] as const;

export const NO_COST_PER_KG =
  "No pond's cost per kilogram can be given this month yet: record each stock's fingerlings and the farm's expenses, price the feed, and weigh the fish by sampling or by weighed sales.";

/** "Pond A costs the most per kilogram this month, ₦552.94. Its largest cost is feed: ₦300,000 of ₦470,000 (64%)." */
export function costliestPondInsight(rows: readonly WholeCostRow[], locale?: string): string {
  const ponds = rows.filter((row) => row.kind === 'pond' && row.pondId !== null && !isMissing(row.costPerKg) && !isMissing(row.costs));
  const count = new Map<string, number>();
  for (const row of ponds) {
    if (isMissing(row.costPerKg)) continue;
    for (const a of row.costPerKg.amounts) count.set(a.currency, (count.get(a.currency) ?? 0) + 1);
  }
  const currency = [...count].sort((a, b) => b[1] - a[1])[0]?.[0];
  if (currency === undefined) return NO_COST_PER_KG;
  const amountIn = (figure: MoneyFigure) => (isMissing(figure) ? 0 : (figure.amounts.find((a) => a.currency === currency)?.value ?? 0));
  let costliest = ponds[0];
  for (const row of ponds) if (amountIn(row.costPerKg) > amountIn(costliest.costPerKg)) costliest = row;
  const total = amountIn(costliest.costs);
  const [field, label] = COST_LINES.reduce((best, line) => (amountIn(costliest[line[0]]) > amountIn(costliest[best[0]]) ? line : best), COST_LINES[0]);
  const largest = amountIn(costliest[field]);
  const money = (value: number) => moneyTextTwoPlaces(currency, value, locale);
  const part = total > 0 ? ` (${Math.round((largest / total) * 100)}%)` : '';
  return `${costliest.pondName} costs the most per kilogram this month, ${money(amountIn(costliest.costPerKg))}. Its largest cost is ${label}: ${money(largest)} of ${money(total)}${part}.`;
}
