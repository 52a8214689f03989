// The report document of the PDF benchmark: a Purchase-report-like table of `rows` rows with six
// columns, currency signs, and a long item name every seventh row that wraps onto two lines. With
// `names` 'scripts' the item names are a third each Arabic, Devanagari and Chinese (a hundred
// different names of each, the long ones wrapping as the Latin ones do).
import type { ReportDocument } from '@/reporting/report-document';

const SIGNS = ['₦', '$', '€', '£', '¥', '₹', 'R', '₵', 'KSh'];

export type RowNames = 'latin' | 'scripts';

const PARTS = [
  [
    ['محمد', 'علي', 'فاطمة', 'حسن', 'عمران', 'زينب', 'خالد', 'مريم', 'يوسف', 'سلمى'],
    ['السلام', 'خان', 'الأحمد', 'ٹھیکیدار', 'النجار', 'الحسيني', 'قريشي', 'المصري', 'البغدادي', 'الخطيب'],
  ],
  [
    ['राम', 'सीता', 'अर्जुन', 'प्रिया', 'कृष्ण', 'लक्ष्मी', 'विक्रम', 'श्रद्धा', 'धर्मेंद्र', 'क्षमा'],
    ['कुमार', 'शर्मा', 'वर्मा', 'त्रिपाठी', 'मिश्र', 'पटेल', 'द्विवेदी', 'चतुर्वेदी', 'श्रीवास्तव', 'गुप्ता'],
  ],
  [
    ['王', '李', '张', '刘', '陳', '杨', '黄', '赵', '吴', '周'],
    ['伟', '芳', '娜', '秀英', '敏', '静', '丽', '强', '國華', '军'],
  ],
];

function itemName(i: number, names: RowNames): string {
  if (names === 'latin') {
    return i % 7 === 0 ? 'Floating feed 4 mm, extra protein blend for juvenile catfish, bag of 15 kg' : `Feed pellets grade ${i % 5}`;
  }
  const [first, last] = PARTS[i % 3];
  const n = Math.floor(i / 3);
  const name = `${first[n % 10]} ${last[Math.floor(n / 10) % 10]}`;
  return i % 7 === 0 ? Array.from({ length: 8 }, (_, k) => `${first[(n + k) % 10]} ${last[(n + 2 * k) % 10]}`).join(' ') : name;
}

export function reportDocumentOfRows(rows: number, names: RowNames = 'latin'): ReportDocument {
  const body = Array.from({ length: rows }, (_, i) => [
    `Jan ${(i % 28) + 1}, 2025`,
    `INV-${1000 + Math.floor(i / 3)}`,
    itemName(i, names),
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
