// What a sales receipt holds and where, as plain data: page, texts at their millimetre positions,
// and the table with its colours and fills. The PDF writer only draws what this describes.

import { fileDate, mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Sale } from '@/data/records';
import { DEFAULT_CURRENCY } from '@/data/units';
import { saleWeightText, soldByWeight } from '@/data/sale-amounts';
import { saleLineTotal } from './sale-invoices';

export type Rgb = readonly [number, number, number];

export interface PlacedText {
  text: string;
  /** Millimetres from the left edge and from the top edge to the baseline. */
  x: number;
  y: number;
  fontSize: number;
}

export interface ReceiptCellStyle {
  fillColor: Rgb;
  textColor: Rgb;
  fontStyle: 'normal' | 'bold';
}

export interface ReceiptTable {
  startY: number;
  /** Millimetres; top and bottom are 40 points, where a page break leaves and resumes the table. */
  margin: { left: number; right: number; top: number; bottom: number };
  fontSize: number;
  cellPadding: number;
  head: string[];
  body: string[][];
  foot: string[];
  headStyle: ReceiptCellStyle;
  /** The first, third, fifth … body rows use `oddRowFill`, the others `evenRowFill`. */
  bodyTextColor: Rgb;
  oddRowFill: Rgb;
  evenRowFill: Rgb;
  footStyle: ReceiptCellStyle;
}

export interface ReceiptLayout {
  page: { format: 'a4'; orientation: 'portrait'; unit: 'mm'; width: 210; height: 297 };
  title: PlacedText;
  details: PlacedText[];
  table: ReceiptTable;
  /** "Paid" and "Balance due" of a sale not paid in full, drawn below the table; empty otherwise. */
  settlement: string[];
  fileName: string;
}

/** What was paid of a sale and what is still due, in the receipt's currency. */
export interface ReceiptSettlement {
  paid: number;
  due: number;
}

const grey = (level: number): Rgb => [level, level, level];
const POINT_MM = 25.4 / 72;
const LEFT = 14;

/** Characters a file name may not hold on Windows or Linux, and control characters. */
const UNSAFE_IN_FILE_NAME = /[\\/:*?"<>|\u0000-\u001f\u007f]/g;

/**
 * "Receipt_SALE-1001_20250105.pdf". The Sales ID is typed by the user, so characters that would
 * name a folder or are not allowed in a file name become "_"; the receipt itself prints it as typed.
 */
export function receiptFileName(receiptId: string, now: number | Date): string {
  return `Receipt_${receiptId.replace(UNSAFE_IN_FILE_NAME, '_')}_${fileDate(now)}.pdf`;
}

/**
 * The receipt of one sale's lines, in the order given (the listed order). `companyName` is the
 * current branch's name, empty when it could not be read; `now` dates the file name.
 */
export function receiptLayout(
  lines: readonly Sale[],
  companyName: string,
  now: number | Date,
  locale?: string,
  settlement?: ReceiptSettlement,
): ReceiptLayout {
  if (lines.length === 0) throw new Error('A receipt needs at least one sale line');
  const first = lines[0];
  const receiptId = first.salesId ? first.salesId : 'receipt';
  const currency = first.currency || DEFAULT_CURRENCY;
  const money = (amount: number) => moneyText(currency, amount, locale);

  const detailTexts = [
    ...(companyName ? [`Company: ${companyName}`] : []),
    `Sales ID: ${receiptId}`,
    `Date: ${mediumDate(first.createdAt)}`,
    `Customer: ${first.customerName ?? ''}`,
  ];
  const details = detailTexts.map((text, i) => ({ text, x: LEFT, y: 28 + 6 * i, fontSize: 10 }));

  let grandTotal = 0;
  const body = lines.map((line) => {
    const total = saleLineTotal(line);
    grandTotal += total;
    // A weighed line says so in the same places: its price per kg, and its weight beside the fish.
    const quantity = plainFigure(line.quantitySold ?? 0);
    return [
      line.productName ?? '',
      soldByWeight(line) ? `${money(line.salesPrice ?? 0)}/kg` : money(line.salesPrice ?? 0),
      soldByWeight(line) ? `${saleWeightText(line)} (${quantity} fish)` : quantity,
      money(total),
    ];
  });

  return {
    page: { format: 'a4', orientation: 'portrait', unit: 'mm', width: 210, height: 297 },
    title: { text: 'Sales Receipt', x: LEFT, y: 18, fontSize: 18 },
    details,
    table: {
      // 4 mm below where the next detail line would go.
      startY: 28 + 6 * details.length + 4,
      margin: { left: LEFT, right: LEFT, top: 40 * POINT_MM, bottom: 40 * POINT_MM },
      fontSize: 10,
      cellPadding: 2,
      head: ['Product', 'Unit Price', 'Qty', 'Total'],
      body,
      foot: ['', '', 'Grand Total', money(grandTotal)],
      headStyle: { fillColor: [37, 99, 235], textColor: grey(255), fontStyle: 'bold' },
      bodyTextColor: grey(80),
      oddRowFill: grey(245),
      evenRowFill: grey(255),
      footStyle: { fillColor: [219, 234, 254], textColor: grey(20), fontStyle: 'bold' },
    },
    settlement: settlement && settlement.due > 0 ? [`Paid: ${money(settlement.paid)}`, `Balance due: ${money(settlement.due)}`] : [],
    fileName: receiptFileName(receiptId, now),
  };
}
