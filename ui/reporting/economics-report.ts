// The pond economics rows as the report shows and prints them: one text per cell, the reason a
// "—" stands for as the cell's tooltip, and the PDF document. Pure but for the figure function,
// which keeps the per-pond model of the rows between writes.

import { mediumDate } from '@/data/date-format';
import { moneyTextTwoPlaces } from '@/data/money';
import { groupedAmountTwoPlaces, plainFigure, twoDecimalFigure } from '@/data/number-format';
import { readDecimal } from '@/components/decimal-entry';
import type { ReportDocument, ReportResult } from './report-kit';
import { isMissing, type EconomicsRecords, type Figure, type MoneyFigure } from './economics-kit';
import { RANGE_NOTE } from './economics-growth';
import type { EconomicsRow } from './economics-table';
import { createEconomicsModel } from './pond-economics';
import type { ReportPeriod } from './report-period';
import { defineMessages } from '@/i18n/messages';
import { word, WORDS } from './report-words';

const ECONOMICS = defineMessages({
  reached: { id: 'report.economics.reached', defaultMessage: 'Reached' },
  moreMissing: { id: 'report.economics.moreMissing', defaultMessage: '— and {count, plural, one {# more missing input} other {# more missing inputs}}' },
  counts: { id: 'report.economics.counts', defaultMessage: 'Ponds: {ponds} · Products: {products}' },
  noTarget: { id: 'report.economics.noTarget', defaultMessage: 'Harvest target: none' },
  target: { id: 'report.economics.target', defaultMessage: 'Harvest target: {grams} g per fish' },
});

export const ECONOMICS_HEADERS = [
  'Product',
  'Pond',
  'Stocked',
  'Alive',
  'Survival',
  'Avg Weight',
  'Sampled',
  'Biomass (kg)',
  'Sold (kg)',
  'Gained (kg)',
  'Feed (kg)',
  'Feed Cost',
  'FCR',
  'Feed Cost / kg',
  'Revenue',
  'Margin after Feed',
  'Harvest at Target',
  'Feed to Target (kg)',
];

const DASH = '—';
const MAX_REASONS = 4;

export function figureText(figure: Figure, write: (value: number) => string): string {
  if (isMissing(figure)) return DASH;
  if (figure.low !== undefined && figure.high !== undefined) return `${write(figure.low)}–${write(figure.high)}`;
  return write(figure.value);
}

export function moneyText(figure: MoneyFigure, locale?: string): string {
  if (isMissing(figure)) return DASH;
  if (figure.amounts.length === 0) return '0';
  return figure.amounts
    .map((a) =>
      a.low !== undefined && a.high !== undefined
        ? `${moneyTextTwoPlaces(a.currency, a.low, locale)}–${moneyTextTwoPlaces(a.currency, a.high, locale)}`
        : moneyTextTwoPlaces(a.currency, a.value, locale),
    )
    .join('\n');
}

/** The eighteen cell texts of a row, in the order of ECONOMICS_HEADERS. */
export function economicsCells(row: EconomicsRow, locale?: string): string[] {
  const kg = (value: number) => groupedAmountTwoPlaces(value, locale);
  const harvest = isMissing(row.harvestAt) ? DASH : row.harvestAt.reached ? word(ECONOMICS.reached) : mediumDate(row.harvestAt.value);
  return [
    row.name,
    row.pondName,
    plainFigure(row.stocked),
    plainFigure(row.alive),
    figureText(row.survival, (v) => `${twoDecimalFigure(v)}%`),
    figureText(row.weight, (v) => `${groupedAmountTwoPlaces(v, locale)} g`),
    row.weightAt === null ? DASH : mediumDate(row.weightAt),
    figureText(row.biomass, kg),
    figureText(row.sold, kg),
    figureText(row.gained, kg),
    figureText(row.feedKg, kg),
    moneyText(row.feedCost, locale),
    figureText(row.fcr, twoDecimalFigure),
    moneyText(row.costPerKg, locale),
    moneyText(row.revenue, locale),
    moneyText(row.margin, locale),
    harvest,
    figureText(row.feedToTarget, kg),
  ];
}

/** The tooltip of each cell: the missing input behind a "—", nothing elsewhere. */
export function economicsTitles(row: EconomicsRow): (string | undefined)[] {
  const why = (figure: Figure | MoneyFigure) => (isMissing(figure) ? figure.missing : undefined);
  const weightWhy = why(row.weight);
  return [
    undefined,
    undefined,
    undefined,
    undefined,
    why(row.survival),
    weightWhy,
    weightWhy,
    why(row.biomass),
    why(row.sold),
    why(row.gained),
    why(row.feedKg),
    why(row.feedCost),
    why(row.fcr),
    why(row.costPerKg),
    undefined,
    why(row.margin),
    why(row.harvestAt),
    why(row.feedToTarget),
  ];
}

/** Whether any row shows a range, so the note on ranges belongs under the table. */
export const hasRanges = (rows: readonly EconomicsRow[]): boolean =>
  rows.some((row) => !isMissing(row.biomass) && row.biomass.low !== undefined && row.biomass.low !== row.biomass.high);

/** The heading line of a report period. */
export const periodLine = (period: ReportPeriod): string =>
  period.start <= 0 ? word(WORDS.periodAllTime, { end: mediumDate(period.end) }) : word(WORDS.periodRange, { start: mediumDate(period.start), end: mediumDate(period.end) });

/** A page has no tooltips: the reasons behind the dashes of a table (each row's cell titles) are listed, the first few of them. */
export function reasonLines(titles: readonly (readonly (string | undefined)[])[]): string[] {
  const reasons = [...new Set(titles.flatMap((row) => row.filter((t): t is string => t !== undefined)))];
  const lines = reasons.slice(0, MAX_REASONS).map((reason) => `— ${reason}`);
  if (reasons.length > MAX_REASONS) lines.push(word(ECONOMICS.moreMissing, { count: reasons.length - MAX_REASONS }));
  return lines;
}

export function economicsDocument(
  rows: readonly EconomicsRow[],
  company: string,
  period: ReportPeriod,
  targetGrams: number | null,
  locale?: string,
): ReportDocument {
  const summary = [
    periodLine(period),
    word(ECONOMICS.counts, { ponds: rows.filter((row) => row.kind === 'pond').length, products: rows.filter((row) => row.kind === 'product').length }),
    targetGrams === null ? word(ECONOMICS.noTarget) : word(ECONOMICS.target, { grams: groupedAmountTwoPlaces(targetGrams, locale) }),
  ];
  if (hasRanges(rows)) summary.push(word(RANGE_NOTE));
  summary.push(...reasonLines(rows.map(economicsTitles)));
  return {
    company,
    title: 'Pond Economics Report',
    orientation: 'landscape',
    keyColumns: 2,
    headers: ECONOMICS_HEADERS,
    rows: rows.map((row) => economicsCells(row, locale)),
    summary,
  };
}

/** The economics rows under one target weight, typed as text; no target when it is not above 0. */
export function economicsFigures(): (records: EconomicsRecords, filter: { target: string }, period: ReportPeriod | null) => ReportResult<EconomicsRow, null> {
  const model = createEconomicsModel();
  return (records, filter, period) => {
    const typed = readDecimal(filter.target);
    const targetGrams = typed > 0 ? typed : null;
    const rows = period === null ? [] : model.rows(records, period, targetGrams);
    return {
      rows,
      totals: null,
      // Rows exist only for a period, and without rows there is nothing to print.
      document: (company) => economicsDocument(rows, company, period!, targetGrams),
    };
  };
}
