import { describe, expect, it } from 'vitest';
import type { StoreName } from '@/data/records';
import { initialValues, type FilterField, type ReportDefinition, type ReportRecords } from './report-definition';
import { ECONOMICS_REPORT, FEED_REPORT, FISH_REPORT, INVENTORY_REPORT, POND_REPORT, PROFIT_LOSS_REPORT, PURCHASE_REPORT, SALES_REPORT, WHOLE_COST_REPORT } from './report-definitions';

const YEAR = { start: 0, end: 365 * 86_400_000 };

/** The footer's cells, by their spans, against the columns, for the figures of no records. */
function widths<S extends StoreName, F extends Record<string, FilterField<S>>, Row, Totals>(report: ReportDefinition<S, F, Row, Totals>) {
  const records = Object.fromEntries(report.stores.map((store) => [store, []])) as unknown as ReportRecords<S>;
  const result = report.figures()(records, initialValues<S, F>(report.fields), YEAR);
  return { rows: result.rows.length, footer: report.footer(result).reduce((sum, cell) => sum + (cell.span ?? 1), 0), columns: report.columns.length };
}

describe('report definitions', () => {
  it.each([
    ['inventory', widths(INVENTORY_REPORT)],
    ['purchase', widths(PURCHASE_REPORT)],
    ['feed', widths(FEED_REPORT)],
    ['ponds', widths(POND_REPORT)],
    ['sales', widths(SALES_REPORT)],
    ['fish', widths(FISH_REPORT)],
    ['economics', widths(ECONOMICS_REPORT)],
    ['whole cost', widths(WHOLE_COST_REPORT)],
    ['profit and loss', widths(PROFIT_LOSS_REPORT)],
  ])('%s: no records give no rows, and the footer spans exactly the columns', (_name, { rows, footer, columns }) => {
    expect(rows).toBe(0);
    expect(footer).toBe(columns);
  });
});
