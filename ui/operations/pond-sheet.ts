// The printable daily pond sheet, for farms that work on paper and type the sheet in later on the
// day's entries screen: per pond its stocks, today's suggested ration, and blank boxes for the feed
// given, the dead and the water figures, in the order the screen takes them.

import { fileDate, longDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import type { Pond, Product } from '@/data/records';
import type { ProductStock } from '@/data/stock';
import { suggestionText, suggestionWhy, type PondSuggestion } from '@/reporting/feeding-guide';
import { activeLanguage, formatMessage } from '@/i18n/catalogue';
import { directionOf } from '@/i18n/languages';
import { defineMessages } from '@/i18n/messages';

export interface PondSheetLayout {
  title: string;
  /** Company, day and the lines to fill in by hand. */
  lines: string[];
  head: string[];
  body: string[][];
  fileName: string;
  /** Arabic and Urdu: texts start at the right margin and the columns run from the right. */
  rightToLeft: boolean;
}

const SHEET = defineMessages({
  title: { id: 'pondSheet.title', defaultMessage: 'Daily Pond Sheet' },
  day: { id: 'pondSheet.day', defaultMessage: 'Day: {day}' },
  filledBy: { id: 'pondSheet.filledBy', defaultMessage: 'Filled in by: ____________________' },
  stockLine: { id: 'pondSheet.stockLine', defaultMessage: '{product}: {count} fish' },
  pond: { id: 'pondSheet.pond', defaultMessage: 'Pond' },
  stocks: { id: 'pondSheet.stocks', defaultMessage: 'Stocks' },
  suggested: { id: 'pondSheet.suggested', defaultMessage: 'Suggested today' },
  feedGiven: { id: 'pondSheet.feedGiven', defaultMessage: 'Feed given (item, qty)' },
  dead: { id: 'pondSheet.dead', defaultMessage: 'Dead (stock, count, cause)' },
  temperature: { id: 'pondSheet.temperature', defaultMessage: 'Temp °C' },
  oxygen: { id: 'pondSheet.oxygen', defaultMessage: 'Oxygen mg/L' },
  ph: { id: 'pondSheet.ph', defaultMessage: 'pH' },
  ammonia: { id: 'pondSheet.ammonia', defaultMessage: 'Ammonia mg/L' },
  note: { id: 'pondSheet.note', defaultMessage: 'Note' },
});

/** The sheet's column headings in the language in force. */
export const pondSheetHead = (): string[] =>
  [SHEET.pond, SHEET.stocks, SHEET.suggested, SHEET.feedGiven, SHEET.dead, SHEET.temperature, SHEET.oxygen, SHEET.ph, SHEET.ammonia, SHEET.note].map((m) => formatMessage(m));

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
      .map((p) => formatMessage(SHEET.stockLine, { product: p.name, count: plainFigure(stocks.get(p.id)!.remaining) }));
    const suggestion = suggestions.get(pond.id);
    const known = suggestion !== undefined && !('missing' in suggestion);
    return [pond.name, live.join('\n') || '—', known ? suggestionText(suggestion) : `— (${suggestionWhy(suggestion)})`, '', '', '', '', '', '', ''];
  });
  return {
    title: formatMessage(SHEET.title),
    lines: [company, formatMessage(SHEET.day, { day: longDate(day) }), formatMessage(SHEET.filledBy)].filter((line) => line !== ''),
    head: pondSheetHead(),
    body,
    fileName: `pond-sheet-${fileDate(day)}.pdf`,
    rightToLeft: directionOf(activeLanguage()) === 'rtl',
  };
}
