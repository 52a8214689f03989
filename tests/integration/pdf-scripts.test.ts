// Names in every script the interface offers, printed on a receipt and on reports of both
// orientations and read back with poppler: each comes back as typed, in its own embedded subset.
import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import type { Sale } from '@/data/records';
import { drawReceipt } from '@/operations/receipt-pdf';
import { receiptLayout } from '@/operations/receipt-layout';
import type { ReportDocument } from '@/reporting/report-document';
import { writeReportPdf } from '@/reporting/report-pdf-writer';
import { pdfFonts, withPdfFile } from './support/pdf-tools';

const NAMES: [script: string, name: string][] = [
  ['Latin extended', 'Çağrı Ọ̀ṣun Nguyễn'],
  ['Greek', 'Γιώργος Παπαδόπουλος'],
  ['Cyrillic', 'Иван Петров'],
  ['Arabic with lam-alef', 'محمد علي السلام'],
  ['Urdu', 'عمران خان ٹھیکیدار'],
  ['Devanagari with conjunct and reph', 'राम कुमार धर्म क्षेत्र'],
  ['Chinese simplified', '王伟'],
  ['Chinese traditional', '陳國華'],
  ['Japanese kanji and kana', '山田太郎 やまだ タロウ'],
  ['Korean Hangul', '김민준'],
  ['mixed scripts', 'Pond A — पोखर 3 — 池塘'],
  // Drawn with the year to the month's left, as a browser shows it; read back in the typed order.
  ['Arabic and digits inside Latin', 'Period: مارس 2025'],
  ['digits inside Arabic', 'مارس 2025 علي'],
];

/** Text as a reader compares it: composed, without the direction marks poppler adds around right-to-left runs. */
const normal = (text: string) => text.normalize('NFKC').replace(/[\u200E\u200F\u202A-\u202E\u2066-\u2069]/g, '');

function text(bytes: ArrayBuffer, mode: string[]): string {
  return withPdfFile(bytes, (path) => execFileSync('pdftotext', [...mode, '-enc', 'UTF-8', path, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
}

const sale = (id: number, customerName: string, productName: string): Sale => ({
  id,
  salesId: 'SALE-9',
  customerId: 1,
  customerName,
  pondId: 1,
  pondName: 'North',
  productId: id,
  productName,
  quantitySold: 2,
  salesPrice: 10,
  currency: 'USD',
  createdAt: new Date(2025, 0, 5).getTime(),
});

async function receipt(): Promise<ArrayBuffer> {
  const lines = NAMES.map(([, name], i) => sale(i + 1, NAMES[3][1], name));
  return (await drawReceipt(receiptLayout(lines, 'Blue Lagoon', new Date(2025, 0, 5), 'en-US'))).output('arraybuffer');
}

function report(orientation: 'portrait' | 'landscape'): Promise<ArrayBuffer> {
  const document: ReportDocument = {
    company: 'Pondwise',
    title: 'Sales Report',
    headers: ['Customer', 'Product', 'Qty'],
    rows: NAMES.map(([, name], i) => [name, `Tilapia ${i}`, i]),
    totals: ['Total', '', 66],
    summary: ['Period: مارس 2025'],
    orientation,
  };
  return writeReportPdf(document, new Date(2025, 0, 5).getTime());
}

/** Writes the document once for all the tests that read it. */
function once(write: () => Promise<ArrayBuffer>): () => Promise<ArrayBuffer> {
  let written: Promise<ArrayBuffer> | undefined;
  return () => (written ??= write());
}

describe.each([
  ['receipt', once(receipt)],
  ['portrait report', once(() => report('portrait'))],
  ['landscape report', once(() => report('landscape'))],
])('names in every script on a %s', (_, write) => {
  it.each([['default', []], ['raw', ['-raw']], ['layout', ['-layout']]])('read back by pdftotext (%s mode)', async (_mode, flags) => {
    const lines = normal(text(await write(), flags as string[])).split('\n').map((l) => l.trim());
    for (const [script, name] of NAMES) {
      expect(lines.some((line) => line.includes(normal(name))), `${script}: ${name}\n${lines.join('\n')}`).toBe(true);
    }
  });

  it('embeds each face as a subset with its Unicode map', async () => {
    const embedded = pdfFonts(await write())
      .split('\n')
      .filter((line) => /\sIdentity-H\s/.test(line));
    // Latin and Greek-Cyrillic (both cut from FreeSans), regular and bold each, then the other scripts.
    const names = embedded.map((line) => line.split(/\s+/)[0].replace(/^[A-Z]{6}\+/, ''));
    expect(names.sort()).toEqual([
      ...Array(4).fill('FreeSans'),
      'NotoSansArabic',
      'NotoSansArabic',
      'NotoSansDevanagari',
      'NotoSansDevanagari',
      'WenQuanYiMicroHei',
    ]);
    for (const line of embedded) expect(line).toMatch(/^[A-Z]{6}\+\S+\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes\s/);
    // Each subset has its own tag.
    expect(new Set(embedded.map((line) => line.split('+')[0])).size).toBe(embedded.length);
  });
});

it('embeds only the Latin face in a document of Latin text', async () => {
  const bytes = await writeReportPdf(
    { company: 'Ada Farms', title: 'Stock Report', headers: ['Item', 'Qty'], rows: [['Çağrı feed — 4 mm', '₦1,200']] },
    new Date(2025, 0, 5).getTime(),
  );
  const embedded = pdfFonts(bytes)
    .split('\n')
    .filter((line) => /\syes\s+\w+\s+\w+\s+\d+\s+\d+\s*$/.test(line))
    .map((line) => line.split(/\s+/)[0].replace(/^[A-Z]{6}\+/, ''));
  expect(embedded).toEqual(['FreeSans', 'FreeSans']);
});
