// Exported tables read back by Python's csv module and openpyxl: the rows, texts, numbers (as
// numbers) and totals the screen shows, and texts that look like formulas kept as texts.
import { describe, expect, it } from 'vitest';
import { sheetFile } from '@/components/export/export-sheet';
import { figure, type SheetTable } from '@/components/export/sheet-table';
import { sheetName } from '@/components/export/sheet-xlsx';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Purchase, Sale } from '@/data/records';
import { fishSheet, purchaseSheet, salesSheet } from '@/reporting/report-sheets';
import { fishCells, fishInventoryReport } from '@/reporting/stock-reports';
import { moneyTexts, purchaseCells, purchaseReport, salesCells, salesReport } from '@/reporting/transaction-reports';
import { readFile, type XlsxCell } from './support/sheet-tools';

const DAY = 86_400_000;
const NOW = new Date(2025, 0, 5, 12).getTime();
const period = { start: 10 * DAY, end: 20 * DAY };

function line(id: number, over: Partial<Purchase>): Purchase {
  const quantity = over.quantity ?? 2;
  const cost = over.cost ?? 5;
  return {
    id,
    invoiceNumber: `INV-${id}`,
    itemId: 1,
    itemName: 'Floating feed',
    vendorName: 'Agro Ltd',
    unit: 'Kg',
    weight: 25,
    currency: 'USD',
    cost,
    quantity,
    sumCost: cost * quantity,
    sumWeight: 25 * quantity,
    createdAt: 12 * DAY,
    ...over,
  };
}

const purchases = [
  line(1, { currency: 'NGN', cost: 1250.5, quantity: 3 }),
  line(2, { vendorName: '=HYPERLINK("http://x","pay")', itemName: 'Feed "gold", 4mm\nsinking' }),
  line(3, { invoiceNumber: '-2+3', itemName: '@SUM(A1)', quantity: 0.1 }),
  line(4, { vendorName: '-5', quantity: -5, cost: 2 }),
];

const values = (row: XlsxCell[]) => row.map((cell) => cell.v);

/** A purchase line as the screen writes it, from the columns of the file. */
function purchaseScreenCells([date, invoice, item, vendor, currency, cost, qty, sum, weight, unit]: (string | number)[]): string[] {
  return [
    String(date),
    String(invoice),
    String(item),
    String(vendor),
    moneyText(String(currency), Number(cost)),
    plainFigure(Number(qty)),
    moneyText(String(currency), Number(sum)),
    `${plainFigure(Number(weight))} ${unit}`,
  ];
}

describe('a report exported and read back', () => {
  const report = purchaseReport(purchases, { invoices: [] }, period);
  const table = purchaseSheet(report);
  const screen = report.rows.map(purchaseCells);

  it('CSV: BOM, CRLF, the screen rows with figures as plain numbers, totals per currency', async () => {
    const { bytes, name } = await sheetFile(table, 'csv', NOW);
    expect(name).toBe('Purchase_Report_20250105.csv');
    const back = readFile('csv', String(bytes));
    expect(back.bom).toBe(true);
    expect(back.crlf).toBe(true);
    const [headers, ...rest] = back.rows;
    expect(headers).toEqual(table.headers);
    const body = rest.slice(0, screen.length);
    // Formula-like texts come back with the apostrophe that keeps a spreadsheet from running them;
    // the plain negative number "-5" is a number.
    expect(body.map((row) => [row[1], row[2], row[3]])).toEqual([
      ['INV-1', 'Floating feed', 'Agro Ltd'],
      ['INV-2', 'Feed "gold", 4mm\nsinking', `'=HYPERLINK("http://x","pay")`],
      ["'-2+3", "'@SUM(A1)", 'Agro Ltd'],
      ['INV-4', 'Floating feed', '-5'],
    ]);
    const unneutralised = body.map((row) => row.map((cell) => cell.replace(/^'(?=[=+\-@])/, '')));
    expect(unneutralised.map(purchaseScreenCells)).toEqual(screen);
    for (const row of body) for (const column of [5, 6, 7, 8]) expect(row[column]).toMatch(/^-?\d+(\.\d+)?$/);

    const totals = rest.slice(screen.length);
    expect(totals).toEqual([
      ['', '', 'Totals', '', 'NGN', '', plainFigure(report.totals.quantity), '3751.5', plainFigure(report.totals.weight), ''],
      ['', '', '', '', 'USD', '', '', String(report.totals.costs[1].sum), '', ''],
    ]);
    expect(totals.map((row) => moneyText(row[4], Number(row[7])))).toEqual(moneyTexts(report.totals.costs));
  });

  it('xlsx: the same rows with numbers typed as numbers, texts as texts, bold header and totals', async () => {
    const { bytes, name } = await sheetFile(table, 'xlsx', NOW);
    expect(name).toBe('Purchase_Report_20250105.xlsx');
    const back = readFile('xlsx', bytes);
    expect([back.sheet, back.sheets]).toEqual(['Purchase Report', 1]);
    const [headers, ...rest] = back.rows;
    expect(values(headers)).toEqual(table.headers);
    expect(headers.every((cell) => cell.b)).toBe(true);
    const body = rest.slice(0, screen.length);
    expect(body.map((row) => purchaseScreenCells(values(row) as (string | number)[]))).toEqual(screen);
    for (const row of body) {
      expect(row.map((cell) => cell.t)).toEqual(['s', 's', 's', 's', 's', 'n', 'n', 'n', 'n', 's']);
      expect([row[5].f, row[7].f]).toEqual(['#,##0.00', '#,##0.00']);
      expect(row.some((cell) => cell.b)).toBe(false);
    }
    // No apostrophes in the workbook: its texts are never read as formulas.
    expect(body[1][3]).toMatchObject({ v: '=HYPERLINK("http://x","pay")', t: 's' });
    expect(body[3][6]).toMatchObject({ v: -5, t: 'n' });
    const totals = rest.slice(screen.length);
    expect(totals.map(values)).toEqual([
      [null, null, 'Totals', null, 'NGN', null, report.totals.quantity, 3751.5, report.totals.weight, null],
      [null, null, null, null, 'USD', null, null, report.totals.costs[1].sum, null, null],
    ]);
    expect(totals.every((row) => row.every((cell) => cell.b))).toBe(true);
  });

  it('a sales report in several currencies keeps its line totals and one total per currency', async () => {
    const sale = (id: number, currency: string, salesPrice: number, quantitySold: number): Sale =>
      ({ id, salesId: `S-${id}`, customerId: 1, customerName: 'Ade', productName: 'Catfish', currency, salesPrice, quantitySold, createdAt: 15 * DAY + id }) as Sale;
    const sales = salesReport([sale(1, 'NGN', 1500, 4), sale(2, 'GHS', 12.5, 10), sale(3, 'NGN', 1000, 1)], { customer: 'all' }, period);
    const back = readFile('xlsx', (await sheetFile(salesSheet(sales), 'xlsx', NOW)).bytes);
    const rows = back.rows.slice(1).map(values);
    const screen = sales.rows.map(salesCells);
    expect(
      rows.slice(0, 3).map(([date, id, customer, product, currency, price, qty, sum]) => [
        date,
        id,
        customer,
        product,
        moneyText(String(currency), Number(price)),
        plainFigure(Number(qty)),
        moneyText(String(currency), Number(sum)),
      ]),
    ).toEqual(screen);
    expect(rows.slice(3).map((row) => moneyText(String(row[4]), Number(row[7])))).toEqual(moneyTexts(sales.totals.sales));
    expect(rows[3][6]).toBe(15);
  });

  it('a report of counts has every figure as a number and the overall row', async () => {
    const products = [
      { id: 1, name: 'Catfish', pondName: 'North', quantity: 1000, createdAt: 12 * DAY },
      { id: 2, name: 'Tilapia', pondName: '', quantity: 500, createdAt: 13 * DAY },
    ] as never;
    const fish = fishInventoryReport({ products, sales: [], deaths: [{ id: 1, productId: 1, quantity: 30, createdAt: 14 * DAY }] as never }, period);
    const back = readFile('csv', String((await sheetFile(fishSheet(fish), 'csv', NOW)).bytes));
    expect(back.rows.slice(1, -1)).toEqual(fish.rows.map(fishCells));
    expect(back.rows.at(-1)).toEqual(['Overall', '', '1500', '0', '30', '1470']);
  });
});

describe('the workbook writer', () => {
  it('keeps a figure’s number format, and a text that looks like a number stays text', async () => {
    const table: SheetTable = {
      title: 'Economics: ponds [north]/south?',
      headers: ['Name', 'Revenue', 'Code'],
      rows: [['Café ₦ 中', figure(1234.5, '"₦"#,##0.00', '₦1,234.50'), '007']],
    };
    const back = readFile('xlsx', (await sheetFile(table, 'xlsx', NOW)).bytes);
    expect(back.sheet).toBe(sheetName(table.title));
    expect(back.sheet).not.toMatch(/[:\\/?*[\]]/);
    expect(back.rows[1]).toMatchObject([
      { v: 'Café ₦ 中', t: 's' },
      { v: 1234.5, t: 'n', f: '"₦"#,##0.00' },
      { v: '007', t: 's' },
    ]);
    expect(readFile('csv', String((await sheetFile(table, 'csv', NOW)).bytes)).rows[1]).toEqual(['Café ₦ 中', '₦1,234.50', '007']);
  });
});
