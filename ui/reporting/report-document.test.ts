import { describe, expect, it } from 'vitest';
import { cellText, reportFileName, reportLayout, type ReportDocument } from './report-document';

const JAN_5_2025_15_04_05 = new Date(2025, 0, 5, 15, 4, 5).getTime();

const base: ReportDocument = {
  company: 'Pondwise',
  title: 'Fish Inventory Report',
  headers: ['Pond', 'Product', 'Remaining'],
  rows: [['North', 'Tilapia', 120]],
};

describe('report layout', () => {
  it('places company, title and generation time at their positions and sizes', () => {
    const layout = reportLayout(base, JAN_5_2025_15_04_05);
    expect(layout.heading).toEqual([
      { text: 'Pondwise', fontSize: 16, x: 14, y: 16 },
      { text: 'Fish Inventory Report', fontSize: 12, x: 14, y: 24 },
      { text: 'Generated: Jan 5, 2025, 3:04:05 PM', fontSize: 9, x: 14, y: 30 },
    ]);
    expect(layout.orientation).toBe('portrait');
  });

  it.each([
    { summary: undefined, start: 36 },
    { summary: [], start: 36 },
    { summary: ['Period: All time'], start: 36 + 5 + 2 },
    { summary: ['Period: All time', 'Invoices: INV-2, INV-1', 'Pond: North'], start: 36 + 15 + 2 },
  ])('starts the table at $start mm with summary $summary', ({ summary, start }) => {
    const layout = reportLayout({ ...base, summary }, JAN_5_2025_15_04_05);
    expect(layout.tableStartY).toBe(start);
    const lines = layout.heading.slice(3);
    expect(lines.map((l) => [l.text, l.y, l.fontSize, l.x])).toEqual(
      (summary ?? []).map((text, i) => [text, 36 + 5 * i, 10, 14]),
    );
  });

  it('turns cells into texts and leaves the footer out without totals', () => {
    const layout = reportLayout(
      { ...base, rows: [['a', 0.1 + 0.2, undefined], [undefined, 1234567.5, '₦1,200']], orientation: 'landscape' },
      JAN_5_2025_15_04_05,
    );
    expect(layout.body).toEqual([
      ['a', '0.30000000000000004', ''],
      ['', '1234567.5', '₦1,200'],
    ]);
    expect(layout.foot).toBeNull();
    expect(layout.orientation).toBe('landscape');
    expect(reportLayout({ ...base, totals: ['Total', undefined, 120] }, 0).foot).toEqual(['Total', '', '120']);
  });
});

describe('cell text', () => {
  it.each([
    ['Tilapia', 'Tilapia'],
    ['  spaced  ', '  spaced  '],
    [0, '0'],
    [-2.5, '-2.5'],
    [1e21, '1e+21'],
    [null, ''],
    [undefined, ''],
  ])('%j prints as %j', (value, text) => {
    expect(cellText(value)).toBe(text);
  });
});

describe('report file name', () => {
  it.each([
    ['Fish Inventory Report', 'Fish_Inventory_Report_20250105.pdf'],
    ['Feed  Allocation\t\tReport', 'Feed_Allocation_Report_20250105.pdf'],
    ['Sales\n Report', 'Sales_Report_20250105.pdf'],
    ['Report', 'Report_20250105.pdf'],
  ])('%j is saved as %s', (title, name) => {
    expect(reportFileName(title, JAN_5_2025_15_04_05)).toBe(name);
  });

  it('takes the local day of the export', () => {
    expect(reportFileName('Purchase Report', new Date(2025, 11, 31, 23, 59, 59))).toBe('Purchase_Report_20251231.pdf');
  });
});
