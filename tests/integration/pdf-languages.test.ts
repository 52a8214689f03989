// A report and a receipt written in Arabic and Hindi and read back with pdftotext: the heading
// block and the column headers are the catalogue's, and in Arabic the page runs right to left.
import { readFileSync } from 'node:fs';
import { afterEach, describe, expect, it } from 'vitest';
import type { Sale } from '@/data/records';
import { activateCatalogue } from '@/i18n/catalogue';
import { drawReceipt } from '@/operations/receipt-pdf';
import { receiptLayout } from '@/operations/receipt-layout';
import { inInterfaceLanguage } from '@/reporting/report-pdf';
import { writeReportPdf } from '@/reporting/report-pdf-writer';
import { salesReport } from '@/reporting/transaction-reports';
import { pdfText } from './support/pdf-tools';

const NOW = new Date(2025, 0, 5, 15, 4, 5).getTime();
const sales = [1, 2].map((id) => ({ id, salesId: `S-${id}`, createdAt: NOW - 1000, customerId: 1, customerName: 'Ada Obi', productName: 'Tilapia A', quantitySold: 30, salesPrice: 2, currency: 'USD' }) as Sale);

const catalogueOf = (lang: string): Record<string, string> => JSON.parse(readFileSync(`ui/i18n/catalogues/${lang}.json`, 'utf8'));
/** Presentation forms and direction marks folded away, so the text compares with the catalogue's. */
const folded = (text: string) => text.normalize('NFKC').replace(/[\u200e\u200f\u202a-\u202e]/g, '').replace(/[ \t]+/g, ' ');

afterEach(() => activateCatalogue('en', {}));

describe.each(['ar', 'hi'])('PDFs in %s', (lang) => {
  const catalogue = catalogueOf(lang);
  const rightToLeft = lang === 'ar';
  /** The first line holding `text`, and where it starts on that line. */
  const find = (page: string, text: string) => {
    const lines = folded(page).split('\n');
    const at = lines.findIndex((line) => line.includes(folded(text)));
    return { line: at, column: at < 0 ? -1 : lines[at]!.indexOf(folded(text)), width: at < 0 ? 0 : lines[at]!.trimEnd().length };
  };

  it('prints the Sales Report with its title and headers, first column at the reading start', async () => {
    activateCatalogue(lang, catalogue);
    const document = inInterfaceLanguage(salesReport(sales, { customer: 'all' }, { start: 0, end: NOW }).document('Lagoon Farms'));
    const page = pdfText(await writeReportPdf(document, NOW));
    const headers = ['date', 'salesId', 'customer', 'productSold', 'unitPrice', 'quantity', 'sumCost'].map((id) => catalogue[`report.column.${id}`]!);
    for (const text of [catalogue['report.title.sales']!, ...headers]) expect(find(page, text).line, text).toBeGreaterThanOrEqual(0);
    const date = find(page, headers[0]!);
    const sum = find(page, headers[6]!);
    expect(date.line).toBe(sum.line);
    // Right to left the Date column stands at the right end of the header row.
    expect(date.column > sum.column).toBe(rightToLeft);
  });

  it('prints the receipt with its title, headers and settlement', async () => {
    activateCatalogue(lang, catalogue);
    const page = pdfText((await drawReceipt(receiptLayout(sales, 'Lagoon Farms', NOW, undefined, { paid: 10, due: 110 }))).output('arraybuffer'));
    const labels = ['title', 'product', 'unitPrice', 'qty', 'total', 'grandTotal'].map((id) => catalogue[`receipt.${id}`]!);
    for (const text of labels) expect(find(page, text).line, text).toBeGreaterThanOrEqual(0);
    expect(find(page, catalogue['receipt.balanceDue']!.split(':')[0]!).line).toBeGreaterThan(find(page, labels[5]!).line);
    expect(find(page, labels[1]!).column > find(page, labels[4]!).column).toBe(rightToLeft);
  });
});
