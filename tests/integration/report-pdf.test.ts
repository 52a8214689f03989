// Report PDFs written by the export's writer and read back with poppler: texts, positions in
// millimetres, colours of the rendered page, page breaks.
import { describe, expect, it } from 'vitest';
import type { ReportDocument } from '@/reporting/report-document';
import { writeReportPdf } from '@/reporting/report-pdf-writer';
import { pdfInfo, pdfPixel, pdfText, pdfWords, wordsNotWhole, type PdfWord } from './support/pdf-tools';

const NOW = new Date(2025, 0, 5, 15, 4, 5).getTime();

const purchase: ReportDocument = {
  company: 'Lagos Fish Farms',
  title: 'Purchase Report',
  headers: ['Date', 'Invoice', 'Item', 'Qty', 'Cost'],
  rows: [
    ['Jan 2, 2025', 'INV-7', 'Floating feed 4mm', 25, '₦12,500'],
    ['Jan 3, 2025', 'INV-8', 'Lime', 0.1 + 0.2, '₹300'],
    ['Jan 4, 2025', 'INV-9', 'Nets', 2, '₵80'],
  ],
  totals: ['Total', '', '', 27.3, '₦12,500 ₹300 ₵80'],
  summary: ['Period: Jan 1, 2025 – Jan 5, 2025', 'Invoices: INV-8, INV-7'],
};

function word(page: PdfWord[], text: string): PdfWord {
  const found = page.find((w) => w.text === text);
  if (!found) throw new Error(`no word "${text}" on the page: ${page.map((w) => w.text).join(' ')}`);
  return found;
}

describe('report PDF', () => {
  it('prints heading, summary, headers, rows and the totals row', async () => {
    const bytes = await writeReportPdf(purchase, NOW);
    expect(pdfInfo(bytes)['Page size']).toMatch(/^595\.2\d* x 841\.8\d* pts \(A4\)/);
    const lines = pdfText(bytes)
      .split('\n')
      .map((line) => line.trim().replace(/\s{2,}/g, ' | '))
      .filter(Boolean);
    expect(lines).toEqual([
      'Lagos Fish Farms',
      'Purchase Report',
      'Generated: Jan 5, 2025, 3:04:05 PM',
      'Period: Jan 1, 2025 – Jan 5, 2025',
      'Invoices: INV-8, INV-7',
      'Date | Invoice | Item | Qty | Cost',
      'Jan 2, 2025 | INV-7 | Floating feed 4mm | 25 | ₦12,500',
      'Jan 3, 2025 | INV-8 | Lime | 0.30000000000000004 | ₹300',
      'Jan 4, 2025 | INV-9 | Nets | 2 | ₵80',
      'Total | 27.3 | ₦12,500 ₹300 ₵80',
    ]);
  });

  it.each([
    { summary: undefined, start: 36 },
    { summary: ['Period: All time'], start: 43 },
    { summary: purchase.summary, start: 48 },
  ])('starts the table at $start mm and inside the 10 mm margin', async ({ summary, start }) => {
    const [page] = pdfWords(await writeReportPdf({ ...purchase, summary }, NOW));
    // The first header text sits 2 mm (the cell padding) inside the table's corner, less the
    // face's small gap above the capitals.
    const date = word(page, 'Date');
    expect(date.yMin).toBeGreaterThan(start + 1.5);
    expect(date.yMin).toBeLessThan(start + 2.2);
    expect(date.xMin).toBeCloseTo(10 + 2, 1);
    expect(word(page, 'Lagos').xMin).toBeCloseTo(14, 1);
    expect(word(page, 'Generated:').xMin).toBeCloseTo(14, 1);
  });

  it('fills the header blue, stripes the first, third … rows and the footer light blue', async () => {
    const rows = Array.from({ length: 4 }, (_, i) => [`Row${i + 1}`, 'x', 'y', i, '$1']);
    const bytes = await writeReportPdf({ ...purchase, summary: undefined, rows }, NOW);
    const [page] = pdfWords(bytes);
    // Just inside the table's left edge, level with each row's text. The writer stores fill colours
    // to two decimals (37/255 becomes 0.15, drawn as 38), so a channel may be off by one.
    const colourAt = (text: string, expected: number[]) => {
      const w = word(page, text);
      const actual = pdfPixel(bytes, 1, 10.5, (w.yMin + w.yMax) / 2);
      const withinOne = actual.every((c, i) => Math.abs(c - expected[i]) <= 1);
      expect(withinOne ? expected : actual, text).toEqual(expected);
    };
    colourAt('Date', [37, 99, 235]);
    colourAt('Row1', [245, 245, 245]);
    colourAt('Row2', [255, 255, 255]);
    colourAt('Row3', [245, 245, 245]);
    colourAt('Row4', [255, 255, 255]);
    colourAt('Total', [219, 234, 254]);
  });

  it('runs a long table over pages with the header and the footer on each, telling its progress', async () => {
    const rows = Array.from({ length: 150 }, (_, i) => [`Jan ${(i % 28) + 1}, 2025`, `INV-${i + 1}`, 'Feed', i + 1, `$${i}`]);
    const progress: number[] = [];
    const bytes = await writeReportPdf({ ...purchase, rows }, NOW, (fraction) => progress.push(fraction));
    // From 0 to 1, never back, with steps through the table in between.
    expect(progress[0]).toBe(0);
    expect(progress.at(-1)).toBe(1);
    expect(progress.every((fraction, i) => i === 0 || fraction >= progress[i - 1])).toBe(true);
    expect(new Set(progress.filter((fraction) => fraction > 0 && fraction < 0.9)).size).toBeGreaterThanOrEqual(4);
    const pages = pdfText(bytes).split('\f').filter((p) => p.trim());
    expect(pages.length).toBeGreaterThanOrEqual(3);
    expect(Number(pdfInfo(bytes).Pages)).toBe(pages.length);
    for (const page of pages) {
      expect(page).toMatch(/Date\s+Invoice\s+Item\s+Qty\s+Cost/);
      expect(page).toMatch(/Total\s+27\.3\s+₦12,500 ₹300 ₵80/);
    }
    // Every row once, in order.
    const invoices = pages.join('\n').match(/INV-\d+/g)!;
    expect(invoices.slice(2)).toEqual(rows.map((r) => r[1])); // after the two the summary names
    // Pages after the first start at the top margin of 40 points.
    const second = pdfWords(bytes)[1];
    expect(word(second, 'Date').yMin).toBeGreaterThan((40 * 25.4) / 72 + 1.5);
    expect(word(second, 'Date').yMin).toBeLessThan((40 * 25.4) / 72 + 2.2);
  });

  it('wraps long cells inside the margins and turns landscape pages', async () => {
    const long = Array.from({ length: 60 }, (_, i) => `word${i}`).join(' ');
    for (const orientation of ['portrait', 'landscape'] as const) {
      const bytes = await writeReportPdf({ ...purchase, orientation, rows: [['Jan 2, 2025', 'INV-1', long, 1, '$1']] }, NOW);
      const width = orientation === 'portrait' ? 210 : 297;
      expect(pdfInfo(bytes)['Page size']).toMatch(orientation === 'portrait' ? /^595\.2/ : /^841\.8/);
      const [page] = pdfWords(bytes);
      expect(Math.max(...page.map((w) => w.xMax))).toBeLessThanOrEqual(width - 10);
      expect(page.filter((w) => w.text.startsWith('word'))).toHaveLength(60);
      const lines = new Set(page.filter((w) => w.text.startsWith('word')).map((w) => Math.round(w.yMin)));
      expect(lines.size).toBeGreaterThan(1);
    }
  });

  // The pond economics table: eighteen columns of figures, ranges and amounts in several currencies.
  const economics: ReportDocument = {
    company: 'Lagos Fish Farms',
    title: 'Pond Economics Report',
    orientation: 'landscape',
    keyColumns: 2,
    headers: [
      'Product', 'Pond', 'Stocked', 'Alive', 'Survival', 'Avg Weight', 'Sampled', 'Biomass (kg)', 'Sold (kg)', 'Gained (kg)',
      'Feed (kg)', 'Feed Cost', 'FCR', 'Feed Cost / kg', 'Revenue', 'Margin after Feed', 'Harvest at Target', 'Feed to Target (kg)',
    ],
    rows: [
      ['Tilapia batch 7', 'Pond 1', '12000', '11830', '98.58%', '290.18 g', 'Dec 30, 2025', '3,128.45–3,433.02', '1,250.5', '2,901.96–3,334.16',
        '1,630.25', '₦10,000\n$1,204.5', '0.44–0.61', '₦10,000.00–₦12,000.00\n$0.38–$0.46', '$2,350.75\n₦1,250,000', '-$20\n-₦10,000', 'Jan 28, 2026', '1,234.56'],
      ['Catfish batch 12', 'Pond 1', '8000', '7712', '96.4%', '412.5 g', 'Dec 28, 2025', '3,181.2', '—', '3,012.85',
        '4,410.3', '₦3,402,118.93', '1.46', '₦1,069.44', '₦4,787,604.4\n$9,654.09', '₦1,385,485.47\n$9,654.09', 'Reached', '0'],
      ['Pond 1 total', 'Pond 1', '20000', '19542', '97.71%', '—', 'Dec 30, 2025', '6,309.65–6,614.22', '1,250.5', '5,914.81–6,347.01',
        '6,040.55', '₦3,412,118.93\n$1,204.5', '1.02–1.1', '—', '₦6,037,604.4\n$12,004.84', '₦2,625,485.47\n$10,800.34', '—', '—'],
    ],
    summary: ['Period: All time, to Dec 31, 2025'],
  };

  it('never wraps inside a figure, an amount, a range or a heading word, and prints a table too wide for the page in parts', async () => {
    const bytes = await writeReportPdf(economics, NOW);
    const texts = [...economics.headers, ...economics.rows.flat().map(String)];
    expect(wordsNotWhole(bytes, texts)).toEqual([]);
    for (const page of pdfWords(bytes)) expect(Math.max(...page.map((w) => w.xMax))).toBeLessThanOrEqual(297 - 10 + 0.5);
    // Two parts of whole columns, each led by the columns that name the row, the second under its caption.
    const text = pdfText(bytes);
    expect(text).toContain('Continued, part 2 of 2: the same rows, further columns');
    expect(text.match(/^\s*Product\s+Pond\s/gm)).toHaveLength(2);
    // Once each ("Feed Cost" but not as the start of "Feed Cost / kg").
    for (const header of economics.headers.slice(2)) {
      const escaped = header.replace(/[()/]/g, '\\$&');
      expect(text.match(new RegExp(`${escaped}(?! /)`, 'g')), header).toHaveLength(1);
    }
    for (const name of ['Tilapia batch 7', 'Catfish batch 12', 'Pond 1 total']) expect(text.split(name).length - 1, name).toBe(2);
  });

  it('keeps a short line with a figure on one line beside a wide totals cell', async () => {
    const bytes = await writeReportPdf(
      {
        ...purchase,
        summary: undefined,
        headers: ['Date', 'Item', 'Unit', 'Remaining Qty', 'Remaining Weight', 'Remaining Cost'],
        rows: [['Mar 11, 2025', 'Feed 037', 'Liters', '618.48', '30924 Liters', '$1,655,324.55']],
        totals: ['', 'Totals', '', '15045.01', '491591', '$28,861,356.37 + ₦10,074,902.64 + R3,458,552.36 + £3,338,593.13'],
      },
      NOW,
    );
    const [page] = pdfWords(bytes);
    for (const [first, last] of [['Mar', '2025'], ['Feed', '037'], ['30924', 'Liters']]) {
      expect(word(page, last).yMin, `${first} … ${last}`).toBeCloseTo(word(page, first).yMin, 1);
    }
  });

  it('has no footer row without totals', async () => {
    const text = pdfText(await writeReportPdf({ ...purchase, totals: undefined }, NOW));
    expect(text).not.toContain('Total');
    expect(text).toContain('₵80');
  });
});
