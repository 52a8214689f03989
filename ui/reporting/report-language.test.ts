// Reports printed in the interface language: the document is translated on the page before the
// writer gets it, the file keeps its English name, and right-to-left languages mirror the page.
import { afterEach, describe, expect, it } from 'vitest';
import { mirrorTable } from '@/components/pdf/mirrored-table';
import { activateCatalogue } from '@/i18n/catalogue';
import arabic from '@/i18n/catalogues/ar.json';
import german from '@/i18n/catalogues/de.json';
import { reportLayout, type ReportDocument } from './report-document';
import { inInterfaceLanguage } from './report-pdf';
import { SALES_HEADERS } from './transaction-reports';

const NOW = new Date(2025, 0, 5, 15, 4, 5).getTime();
const sales: ReportDocument = {
  company: 'Lagos Fish Farm',
  title: 'Sales Report',
  headers: SALES_HEADERS,
  rows: [['Jan 5, 2025', 'S-1', 'Ada', 'Tilapia', '₦100', 3, '₦300']],
  totals: ['', '', '', 'Overall', '', 3, '₦300'],
};

afterEach(() => activateCatalogue('en', {}));

describe('a report in the interface language', () => {
  it.each([
    { lang: 'de', catalogue: german as Record<string, string>, rightToLeft: false },
    { lang: 'ar', catalogue: arabic as Record<string, string>, rightToLeft: true },
  ])('prints $lang titles, headings and the generated line, and keeps the English file title', ({ lang, catalogue, rightToLeft }) => {
    activateCatalogue(lang, catalogue);
    const shown = inInterfaceLanguage(sales);
    expect(shown.title).toBe(catalogue['report.title.sales']);
    expect(shown.headers).toEqual(
      ['date', 'salesId', 'customer', 'productSold', 'unitPrice', 'quantity', 'sumCost'].map((id) => catalogue[`report.column.${id}`]),
    );
    expect(shown.fileTitle).toBe('Sales Report');
    expect(shown.rightToLeft).toBe(rightToLeft);
    // The writer, which has no catalogue, fills the time into the translated line.
    const generated = reportLayout(shown, NOW).heading[2]!.text;
    expect(generated).toBe(catalogue['report.generated']!.replace('{time}', 'Jan 5, 2025, 3:04:05 PM'));
  });

  it('sets the heading block against the right margin of the page, portrait and landscape', () => {
    for (const [orientation, width] of [['portrait', 210], ['landscape', 297]] as const) {
      const layout = reportLayout({ ...sales, orientation, rightToLeft: true, summary: ['a'] }, NOW);
      expect(layout.heading.map((line) => [line.x, line.align])).toEqual(Array(4).fill([width - 14, 'right']));
    }
    expect(reportLayout(sales, NOW).heading.every((line) => line.x === 14 && line.align === undefined)).toBe(true);
  });
});

describe('a mirrored table', () => {
  it('reverses every row and keeps the naming columns at the right edge of each part', () => {
    const texts = { head: ['Product', 'Pond', 'A', 'B', 'C'], body: [['p', 'q', '1', '2']], foot: ['t', '', '', '', 'x'] };
    // Two parts of a wide table, each repeating the two naming columns.
    const fitted = { minimums: [10, 20, 30, 40, 50], parts: [[0, 1, 2, 3], [0, 1, 4]] };
    const mirrored = mirrorTable(texts, fitted);
    expect(mirrored.texts.head).toEqual(['C', 'B', 'A', 'Pond', 'Product']);
    // A short row is padded so every cell stays under its heading.
    expect(mirrored.texts.body).toEqual([['', '2', '1', 'q', 'p']]);
    expect(mirrored.texts.foot).toEqual(['x', '', '', '', 't']);
    expect(mirrored.fitted.minimums).toEqual([50, 40, 30, 20, 10]);
    const partHeads = mirrored.fitted.parts.map((part) => part.map((column) => mirrored.texts.head[column]));
    expect(partHeads).toEqual([['B', 'A', 'Pond', 'Product'], ['C', 'Pond', 'Product']]);
  });
});
