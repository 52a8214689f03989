// The four business insight texts and the mortality alert, written locally by fixed rules and
// sentence templates from the store summaries of dashboard-figures.ts (no network, no model).
// Each rule falls back to a fixed default text when there is too little data. Amounts are written
// with one display currency sign while the records use one currency; the money text gives one
// figure per currency once they use more, since amounts in two currencies do not add up.

import { moneyText, type CurrencyTotal } from '@/data/money';
import { groupedAmount, plainFigure } from '@/data/number-format';
import { formatMessage } from '@/i18n/catalogue';
import { causesText, deathsByCause } from '@/data/death-causes';
import type { Customer, Death, Product } from '@/data/records';
import type { ProductStock } from '@/data/stock';
import { currencySign } from '@/data/units';
import { buyerName, currenciesOf, DAY_MS, type Buyer, type FeedSummary, type PurchaseSummary, type SalesSummary } from './dashboard-figures';

export type InsightKey = 'money' | 'pond' | 'customers' | 'food';

export interface InsightSet {
  money: string;
  pond: string;
  customers: string;
  food: string;
  /** Combined mortality of the stocked products above 5 %. */
  alertHigh: boolean;
}

export const DEFAULT_MONEY =
  'Revenue 0 versus expenses 0 gives a net profit of 0 at a 0.0% margin. No sales recorded yet. Next action: reinvest in stock that turns over fastest and trim the biggest cost line. Open the relevant tab to drill in, log fresh entries, and Pondwise AI will sharpen this insight as more data arrives.';
export const DEFAULT_POND =
  'All ponds are within a healthy mortality range (under 5% combined). Keep up the routine — confirm water parameters weekly, maintain the current feed schedule, log any unusual behaviour, and continue spot-checking the bottom of each pond after morning feeding. Open the relevant tab to drill in, log fresh entries, and Pondwise AI will sharpen this insight as more data arrives.';
export const DEFAULT_CUSTOMERS =
  'No customer sales have been logged yet. Start by registering your three most likely buyers in the Customers tab, attaching them to each sale so this panel can rank spend, recency, and order frequency. Once a few sales are recorded, Pondwise AI will recommend a retention tactic for each top customer and flag anyone going quiet. Open the relevant tab to drill in, log fresh entries.';
export const DEFAULT_FOOD =
  'Not enough feed allocation history yet to forecast a depletion date. Record every feed allocation on the Feed page (item, quantity, pond) for one full week so this card can show real burn rate, days of cover left, and a reorder date. Even a few entries per pond will unlock per-pond feeding recommendations and an early warning before stock runs out.';

export const INSIGHT_MAX_LENGTH = 400;
/** A cut at a blank is taken only when the blank lies after this index, so little text is lost. */
const CUT_AFTER = 360;
/** Above this combined mortality, in percent, the pond rule raises its alert. */
export const MORTALITY_ALERT_PERCENT = 5;
const FALLBACK_CURRENCY = 'NGN';

/**
 * Collapses white space, and shortens a text longer than 400 UTF-16 units: to its first 400,
 * back to the last blank when that lies after index 360, with "…" unless it ends a sentence.
 */
export function shortenInsight(text: string): string {
  const flat = text.replace(/\s+/g, ' ').trim();
  if (flat.length <= INSIGHT_MAX_LENGTH) return flat;
  let cut = flat.slice(0, INSIGHT_MAX_LENGTH);
  const blank = cut.lastIndexOf(' ');
  if (blank > CUT_AFTER) cut = cut.slice(0, blank);
  return /[.!?]$/.test(cut) ? cut : `${cut}…`;
}

/** The sign of the latest sale's currency, else of the latest purchase line's, else of NGN. */
export function displayCurrencySign(latestSaleCurrency: string | undefined, latestPurchaseCurrency: string | undefined): string {
  return currencySign(latestSaleCurrency || latestPurchaseCurrency || FALLBACK_CURRENCY);
}

const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

const sumIn = (totals: readonly CurrencyTotal[], currency: string) => totals.find((total) => total.currency === currency)?.sum ?? 0;

const marginOf = (revenue: number, net: number) => (revenue > 0 ? ((net / revenue) * 100).toFixed(1) : '0.0');

const nextAction = (gain: boolean) =>
  gain
    ? 'reinvest in fast-turning stock and trim the biggest cost line.'
    : 'raise selling price or cut the largest expense before the next purchase cycle.';

export function moneyInsight(purchases: PurchaseSummary, sales: SalesSummary, sign: string, locale?: string): string {
  if (sales.count === 0 && purchases.count === 0) return DEFAULT_MONEY;
  const currencies = currenciesOf(sales, purchases);
  if (currencies.length > 1) return moneyInsightPerCurrency(purchases, sales, currencies, locale);
  const money = (amount: number) => `${sign}${groupedAmount(amount, locale)}`;
  const revenue = sales.revenue;
  const expenses = purchases.totalCost;
  const net = revenue - expenses;
  const margin = marginOf(revenue, net);
  let largest: PurchaseSummary['byName'][number] | undefined;
  for (const group of purchases.byName) if (largest === undefined || group.cost > largest.cost) largest = group;
  const gain = net >= 0;
  const text =
    `Revenue ${money(revenue)} versus expenses ${money(expenses)} gives a ${gain ? 'net profit' : 'net loss'} of ` +
    `${money(Math.abs(net))} at a ${margin}% margin. ` +
    (largest ? `Largest cost line: ${largest.name ?? ''} (${money(largest.cost)}).` : '') +
    ` Sales run rate is ${plural(sales.count, 'order')} logged. Next action: ` +
    nextAction(gain);
  return shortenInsight(text);
}

/**
 * The money text over records in several currencies: revenue, expenses and the net result per
 * currency, and the largest cost line of each currency among the items bought in that one only.
 */
function moneyInsightPerCurrency(purchases: PurchaseSummary, sales: SalesSummary, currencies: readonly string[], locale?: string): string {
  const money = (currency: string, amount: number) => moneyText(currency, amount, locale);
  let gain = true;
  const results = currencies.map((currency) => {
    const revenue = sumIn(sales.revenueByCurrency, currency);
    const net = revenue - sumIn(purchases.costByCurrency, currency);
    if (net < 0) gain = false;
    return (
      `In ${currency}, revenue ${money(currency, revenue)} versus expenses ${money(currency, sumIn(purchases.costByCurrency, currency))} ` +
      `gives a ${net >= 0 ? 'net profit' : 'net loss'} of ${money(currency, Math.abs(net))} at a ${marginOf(revenue, net)}% margin.`
    );
  });
  const largest = currencies.flatMap((currency) => {
    let top: PurchaseSummary['byName'][number] | undefined;
    for (const group of purchases.byName) if (group.currency === currency && (top === undefined || group.cost > top.cost)) top = group;
    return top ? [`${top.name ?? ''} (${money(currency, top.cost)})`] : [];
  });
  const text =
    results.join(' ') +
    (largest.length > 0 ? ` Largest cost ${largest.length === 1 ? 'line' : 'lines'}: ${largest.join(', ')}.` : '') +
    ` Sales run rate is ${plural(sales.count, 'order')} logged. Next action: ${nextAction(gain)}`;
  return shortenInsight(text);
}

interface PondGroup {
  key: string;
  fish: number;
  dead: number;
}

/**
 * The mortality rule over the products that hold fish; deaths of empty products are not counted.
 * Once deaths name their causes, the alert counts the dead by cause as well.
 */
export function pondInsight(
  products: readonly Product[],
  stocks: ReadonlyMap<number, ProductStock>,
  deaths: readonly Pick<Death, 'productId' | 'quantity' | 'cause'>[] = [],
): { text: string; alertHigh: boolean } {
  const groups = new Map<string, PondGroup>();
  const stocked = new Set<number>();
  let fish = 0;
  let dead = 0;
  for (const product of products) {
    const quantity = product.quantity ?? 0;
    if (!(quantity > 0)) continue;
    stocked.add(product.id);
    const productDead = stocks.get(product.id)?.dead ?? 0;
    fish += quantity;
    dead += productDead;
    const key = product.pondName || product.name;
    let group = groups.get(key);
    if (group === undefined) {
      group = { key, fish: 0, dead: 0 };
      groups.set(key, group);
    }
    group.fish += quantity;
    group.dead += productDead;
  }
  const combined = fish > 0 ? (dead / fish) * 100 : 0;
  const alertHigh = combined > MORTALITY_ALERT_PERCENT;
  if (!alertHigh) return { text: DEFAULT_POND, alertHigh };
  const ponds = [...groups.values()]
    .map((group) => ({ key: group.key, rate: (group.dead / group.fish) * 100 }))
    .filter((group) => group.rate > MORTALITY_ALERT_PERCENT)
    .sort((a, b) => b.rate - a.rate)
    .map((group) => `${group.key} (${group.rate.toFixed(1)}%)`)
    .join(', ');
  const counted = deaths.filter((death) => stocked.has(death.productId));
  const causes = counted.some((death) => death.cause !== undefined) ? ` Deaths by cause: ${causesText(deathsByCause(counted), formatMessage, plainFigure)}.` : '';
  const text =
    'Warning: The total combined farm mortality has crossed the safe 5% threshold, heavily driven by ' +
    ponds +
    '.' +
    causes +
    ' Check water aeration parameters, ammonia levels, and pH balances immediately to secure remaining stock. You should also deeply investigate if there are other underlying causes of fish mortality aside from these environmental factors—such as infectious bacterial diseases, overstocking stress, or low-quality feed. Log fresh entries to update this insight.';
  return { text: shortenInsight(text), alertHigh };
}

/**
 * The top buyer rule. Over sales in several currencies a buyer's totals in two currencies do not
 * add up, so the text names the top buyer of each currency with that currency's total.
 */
export function customersInsight(sales: SalesSummary, customers: readonly Customer[], sign: string, locale?: string): string {
  const buyer = sales.topBuyer;
  if (sales.count === 0 || buyer === undefined) return DEFAULT_CUSTOMERS;
  const contribution = (top: Buyer, amount: string) => `${buyerName(top, customers)}, contributing ${amount} across ${plural(top.count, 'order')}`;
  const tops =
    sales.inCurrency.length === 0
      ? `Your top buyer is ${contribution(buyer, `${sign}${groupedAmount(buyer.total, locale)}`)}`
      : sales.inCurrency
          .map(({ currency, summary }, i) => {
            const top = summary.topBuyer!;
            return `${i === 0 ? 'Your top buyer in' : 'in'} ${currency}${i === 0 ? ' is' : ','} ${contribution(top, moneyText(currency, top.total, locale))}`;
          })
          .join('; ');
  const text =
    `${tops}. To drive retention, consider offering bulk harvest incentives or prioritizing their next delivery cycle. Keep their contact details current, send a thank-you note after each harvest, and monitor order frequency weekly. Open the relevant tab to view full metrics.`;
  return shortenInsight(text);
}

/** The last moment a JavaScript date can hold: 100,000,000 days after 1 January 1970. */
const LAST_MOMENT = 8.64e15;

const reorderFormats = new Map<string, Intl.DateTimeFormat>();

/** Numeric day, short month name and year in the given (else the system's) locale: "Jan 8, 2025". */
function reorderDate(moment: number, locale?: string): string {
  const key = locale ?? '';
  let format = reorderFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', year: 'numeric' });
    reorderFormats.set(key, format);
  }
  return format.format(moment);
}

export function foodInsight(purchases: Pick<PurchaseSummary, 'feedBought'>, feed: FeedSummary, locale?: string): string {
  const burnRate = feed.lastWeekUsed / 7;
  if (feed.count === 0 || !(burnRate > 0)) return DEFAULT_FOOD;
  const remaining = Math.max(0, purchases.feedBought - feed.totalUsed);
  const daysOfCover = Math.max(0, Math.round(remaining / burnRate));
  // Years of cover against a tiny burn rate can run past the last moment a date can hold, which
  // no date format takes: such a reorder date is shown as that last day.
  const reorderAt = Math.min(feed.now + Math.max(0, daysOfCover - 3) * DAY_MS, LAST_MOMENT);
  const text =
    `Feed remaining ~${Math.round(remaining)} units with a 7-day burn rate of ${burnRate.toFixed(1)}/day, giving roughly ` +
    `${daysOfCover} days of cover left. Estimated reorder date: ${reorderDate(reorderAt, locale)}. Spread allocations evenly across active ponds, reduce volume in any pond showing leftover pellets, and keep logging every allocation so this forecast stays accurate.`;
  return shortenInsight(text);
}
