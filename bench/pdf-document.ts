// The report document of the PDF benchmark: a Purchase-report-like table of `rows` rows with six
// columns, currency signs, and a long item name every seventh row that wraps onto two lines.
import type { ReportDocument } from '@/reporting/report-document';

const SIGNS = ['₦', '$', '€', '£', '¥', '₹', 'R', '₵', 'KSh'];

export function reportDocumentOfRows(rows: number): ReportDocument {
  const body = Array.from({ length: rows }, (_, i) => [
    `Jan ${(i % 28) + 1}, 2025`,
    `INV-${1000 + Math.floor(i / 3)}`,
    i % 7 === 0 ? 'Floating feed 4 mm, extra protein blend for juvenile catfish, bag of 15 kg' : `Feed pellets grade ${i % 5}`,
    (i % 40) + 0.5,
    `${SIGNS[i % SIGNS.length]}${((i * 7919) % 100000) / 100}`,
    i % 3 === 0 ? 'Kg' : 'Bags',
  ]);
  return {
    company: 'Pondwise',
    title: 'Purchase Report',
    headers: ['Date', 'Invoice', 'Item', 'Qty', 'Cost', 'Unit'],
    rows: body,
    totals: ['Total', '', '', rows * 20, '₦1,234,567 $89,012', ''],
    summary: ['Period: All time', 'Invoices: all'],
  };
}
