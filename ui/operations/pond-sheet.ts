// The printable daily pond sheet, for farms that work on paper and type the sheet in later on the
// day's entries screen: per pond its stocks, today's suggested ration, and blank boxes for the feed
// given, the dead and the water figures, in the order the screen takes them.

import { fileDate, longDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import type { Pond, Product } from '@/data/records';
import type { ProductStock } from '@/data/stock';
import { suggestionText, suggestionWhy, type PondSuggestion } from '@/reporting/feeding-guide';

export interface PondSheetLayout {
  title: string;
  /** Company, day and the lines to fill in by hand. */
  lines: string[];
  head: string[];
  body: string[][];
  fileName: string;
}

export const POND_SHEET_HEAD = ['Pond', 'Stocks', 'Suggested today', 'Feed given (item, qty)', 'Dead (stock, count, cause)', 'Temp °C', 'Oxygen mg/L', 'pH', 'Ammonia mg/L', 'Note'];

export function pondSheetLayout(
  ponds: readonly Pond[],
  products: readonly Product[],
  stocks: ReadonlyMap<number, ProductStock>,
  suggestions: ReadonlyMap<number, PondSuggestion>,
  company: string,
  day: number,
): PondSheetLayout {
  const sorted = [...ponds].sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true }));
  const body = sorted.map((pond) => {
    const live = products
      .filter((p) => p.pondId === pond.id && (stocks.get(p.id)?.remaining ?? 0) > 0)
      .map((p) => `${p.name}: ${plainFigure(stocks.get(p.id)!.remaining)} fish`);
    const suggestion = suggestions.get(pond.id);
    const known = suggestion !== undefined && !('missing' in suggestion);
    return [pond.name, live.join('\n') || '—', known ? suggestionText(suggestion) : `— (${suggestionWhy(suggestion)})`, '', '', '', '', '', '', ''];
  });
  return {
    title: 'Daily Pond Sheet',
    lines: [company, `Day: ${longDate(day)}`, 'Filled in by: ____________________'].filter((line) => line !== ''),
    head: POND_SHEET_HEAD,
    body,
    fileName: `pond-sheet-${fileDate(day)}.pdf`,
  };
}
