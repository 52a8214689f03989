// What a sales receipt holds and where, as plain data: page, texts at their millimetre positions,
// and the table with its colours and fills. The PDF writer only draws what this describes.

import { fileDate, mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Sale } from '@/data/records';
import { DEFAULT_CURRENCY } from '@/data/units';
import { saleWeightText, soldByWeight } from '@/data/sale-amounts';
import { saleLineTotal } from './sale-invoices';
import { activeLanguage, formatMessage } from '@/i18n/catalogue';
import { directionOf } from '@/i18n/languages';
import { defineMessages } from '@/i18n/messages';

export type Rgb = readonly [number, number, number];

export interface PlacedText {
  text: string;
  /** Millimetres from the left edge and from the top edge to the baseline. */
  x: number;
  y: number;
  fontSize: number;
  /** Right to left, the text ends at `x`. */
  align?: 'right';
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
  /** Arabic and Urdu: texts start at the right margin and the table's columns run from the right. */
  rightToLeft: boolean;
}

/** What was paid of a sale and what is still due, in the receipt's currency. */
export interface ReceiptSettlement {
  paid: number;
  due: number;
}

const grey = (level: number): Rgb => [level, level, level];
const POINT_MM = 25.4 / 72;
const LEFT = 14;
const PAGE_WIDTH = 210;

const RECEIPT = defineMessages({
  title: { id: 'receipt.title', defaultMessage: 'Sales Receipt' },
  company: { id: 'receipt.company', defaultMessage: 'Company: {name}' },
  salesId: { id: 'receipt.salesId', defaultMessage: 'Sales ID: {id}' },
  date: { id: 'receipt.date', defaultMessage: 'Date: {date}' },
  customer: { id: 'receipt.customer', defaultMessage: 'Customer: {name}' },
  product: { id: 'receipt.product', defaultMessage: 'Product' },
  unitPrice: { id: 'receipt.unitPrice', defaultMessage: 'Unit Price' },
  qty: { id: 'receipt.qty', defaultMessage: 'Qty' },
  total: { id: 'receipt.total', defaultMessage: 'Total' },
  grandTotal: { id: 'receipt.grandTotal', defaultMessage: 'Grand Total' },
  perKg: { id: 'receipt.perKg', defaultMessage: '{price}/kg' },
  weighed: { id: 'receipt.weighed', defaultMessage: '{weight} ({count} fish)' },
  paid: { id: 'receipt.paid', defaultMessage: 'Paid: {amount}' },
  balanceDue: { id: 'receipt.balanceDue', defaultMessage: 'Balance due: {amount}' },
});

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

  const rightToLeft = directionOf(activeLanguage()) === 'rtl';
  const place = (text: string, y: number, fontSize: number): PlacedText =>
    rightToLeft ? { text, x: PAGE_WIDTH - LEFT, y, fontSize, align: 'right' } : { text, x: LEFT, y, fontSize };
  const detailTexts = [
    ...(companyName ? [formatMessage(RECEIPT.company, { name: companyName })] : []),
    formatMessage(RECEIPT.salesId, { id: receiptId }),
    formatMessage(RECEIPT.date, { date: mediumDate(first.createdAt) }),
    formatMessage(RECEIPT.customer, { name: first.customerName ?? '' }),
  ];
  const details = detailTexts.map((text, i) => place(text, 28 + 6 * i, 10));

  let grandTotal = 0;
  const body = lines.map((line) => {
    const total = saleLineTotal(line);
    grandTotal += total;
    // A weighed line says so in the same places: its price per kg, and its weight beside the fish.
    const quantity = plainFigure(line.quantitySold ?? 0);
    return [
      line.productName ?? '',
      soldByWeight(line) ? formatMessage(RECEIPT.perKg, { price: money(line.salesPrice ?? 0) }) : money(line.salesPrice ?? 0),
      soldByWeight(line) ? formatMessage(RECEIPT.weighed, { weight: saleWeightText(line), count: quantity }) : quantity,
      money(total),
    ];
  });

  return {
    page: { format: 'a4', orientation: 'portrait', unit: 'mm', width: PAGE_WIDTH, height: 297 },
    title: place(formatMessage(RECEIPT.title), 18, 18),
    details,
    table: {
      // 4 mm below where the next detail line would go.
      startY: 28 + 6 * details.length + 4,
      margin: { left: LEFT, right: LEFT, top: 40 * POINT_MM, bottom: 40 * POINT_MM },
      fontSize: 10,
      cellPadding: 2,
      head: [RECEIPT.product, RECEIPT.unitPrice, RECEIPT.qty, RECEIPT.total].map((text) => formatMessage(text)),
      body,
      foot: ['', '', formatMessage(RECEIPT.grandTotal), money(grandTotal)],
      headStyle: { fillColor: [37, 99, 235], textColor: grey(255), fontStyle: 'bold' },
      bodyTextColor: grey(80),
      oddRowFill: grey(245),
      evenRowFill: grey(255),
      footStyle: { fillColor: [219, 234, 254], textColor: grey(20), fontStyle: 'bold' },
    },
    settlement:
      settlement && settlement.due > 0
        ? [formatMessage(RECEIPT.paid, { amount: money(settlement.paid) }), formatMessage(RECEIPT.balanceDue, { amount: money(settlement.due) })]
        : [],
    fileName: receiptFileName(receiptId, now),
    rightToLeft,
  };
}
