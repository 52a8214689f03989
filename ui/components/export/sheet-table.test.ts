import { describe, expect, it } from 'vitest';
import { csvText, exportFileName, figure, neutralised, withLeadingColumn, type SheetTable } from './sheet-table';

const lines = (table: SheetTable) => {
  const text = csvText(table);
  expect(text.startsWith('\uFEFF')).toBe(true);
  expect(text.endsWith('\r\n')).toBe(true);
  return text.slice(1, -2).split('\r\n');
};

describe('CSV text', () => {
  it.each([
    ['=1+1', "'=1+1"],
    ['@SUM(A1)', "'@SUM(A1)"],
    ['-2+3', "'-2+3"],
    ['+1', "'+1"],
    ['\tcmd', "'\tcmd"],
    ['\r=1', '"\'\r=1"'],
    ['-5', '-5'],
    ['-0.25', '-0.25'],
    ['- 5', "'- 5"],
    ['Catfish', 'Catfish'],
    ['a=b', 'a=b'],
  ])('writes the text %j as %j', (text, field) => {
    expect(lines({ title: 't', headers: ['A'], rows: [[text]] })[1]).toBe(field);
  });

  it('quotes fields with quotes, commas and line breaks, and only those', () => {
    const table: SheetTable = { title: 't', headers: ['Name', 'Note'], rows: [['Pond "A", north', 'line one\nline two'], ['plain', 'crlf\r\nhere']] };
    expect(csvText(table)).toBe('\uFEFFName,Note\r\n"Pond ""A"", north","line one\nline two"\r\nplain,"crlf\r\nhere"\r\n');
  });

  it('writes numbers as plain figures, never neutralised, and empty cells as nothing', () => {
    const table: SheetTable = {
      title: 't',
      headers: ['n', 'money', 'shown', 'none', 'bad'],
      rows: [[-5, figure(-1234.5, '#,##0.00'), figure(1250, '"₦"#,##0.00', '₦1,250'), null, Number.NaN]],
      totals: [[0.1 + 0.2, undefined, figure(-3, '#,##0.00', '-₦3'), '', '']],
    };
    expect(lines(table).slice(1)).toEqual(['-5,-1234.5,"₦1,250",,', "0.30000000000000004,,'-₦3,,"]);
  });
});

it('names the file by the PDFs rule with the given extension', () => {
  const day = new Date(2025, 0, 5, 23, 59);
  expect(exportFileName('Feed  Allocation\tReport', day, 'csv')).toBe('Feed_Allocation_Report_20250105.csv');
  expect(exportFileName('Sales Report', day, 'xlsx')).toBe('Sales_Report_20250105.xlsx');
  expect(neutralised('')).toBe('');
});

it('puts a leading column before the rows and leaves it empty in the totals', () => {
  const table: SheetTable = { title: 't', headers: ['Item', 'Qty'], rows: [['Feed', 2], ['Lime', 3]], totals: [['Totals', 5]] };
  expect(withLeadingColumn(table, 'Branch', ['Main', 'Epe'])).toEqual({
    title: 't',
    headers: ['Branch', 'Item', 'Qty'],
    rows: [['Main', 'Feed', 2], ['Epe', 'Lime', 3]],
    totals: [['', 'Totals', 5]],
  });
});
