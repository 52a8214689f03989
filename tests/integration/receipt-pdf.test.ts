// Sales receipts written by the real PDF writer and read back with poppler: page, texts and where
// they stand, one table row per sale line, the Grand Total, and the colours of the table's rows.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Sale } from '@/data/records';
import { drawReceipt } from '@/operations/receipt-pdf';
import { receiptLayout } from '@/operations/receipt-layout';
import { pdfInfo, pdfText, withPdfFile, wordsNotWhole } from './support/pdf-tools';

const line = (id: number, extra: Partial<Sale> = {}): Sale => ({
  id,
  salesId: 'SALE-1001',
  customerId: 1,
  customerName: 'Ada Farms',
  pondId: 1,
  pondName: 'North',
  productId: id,
  productName: `Tilapia ${id}`,
  quantitySold: 2,
  salesPrice: 1250.5,
  currency: 'NGN',
  createdAt: new Date(2025, 0, 5, 14).getTime(),
  ...extra,
});

async function receiptBytes(lines: Sale[], company = 'Blue Lagoon', settlement?: { paid: number; due: number }): Promise<ArrayBuffer> {
  const doc = await drawReceipt(receiptLayout(lines, company, new Date(2025, 0, 5), 'en-US', settlement));
  return doc.output('arraybuffer');
}

const MM = 72 / 25.4;

/** Word boxes of page 1 in points (pdftotext -bbox). */
function words(bytes: ArrayBuffer): { text: string; xMin: number; yMax: number }[] {
  const html = withPdfFile(bytes, (path) => execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', path, '-'], { encoding: 'utf8' }));
  return [...html.matchAll(/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<\/word>/g)].map((m) => ({
    text: m[3],
    xMin: Number(m[1]),
    yMax: Number(m[2]),
  }));
}

/** Page 1 rendered at 72 dpi (one pixel per point): the colour at a point given in millimetres. */
function pixelAt(bytes: ArrayBuffer): (xMm: number, yMm: number) => [number, number, number] {
  const ppm = withPdfFile(bytes, (path) => {
    execFileSync('pdftoppm', ['-r', '72', '-f', '1', '-l', '1', '-singlefile', path, join(path, '..', 'page')]);
    return readFileSync(join(path, '..', 'page.ppm'));
  });
  const header = ppm.toString('latin1', 0, 40).split(/\s+/);
  const width = Number(header[1]);
  const offset = ppm.indexOf(0x0a, ppm.indexOf('255', 0, 'latin1')) + 1;
  return (xMm, yMm) => {
    const i = offset + (Math.round(yMm * MM) * width + Math.round(xMm * MM)) * 3;
    return [ppm[i], ppm[i + 1], ppm[i + 2]];
  };
}

describe('sales receipt PDF', () => {
  it('is an A4 page with the title and details where they belong and one row per line', async () => {
    const bytes = await receiptBytes([line(1), line(2, { quantitySold: 1, salesPrice: 3 }), line(3)]);
    expect(pdfInfo(bytes)['Page size']).toMatch(/^595\.2\d* x 841\.8\d* pts \(A4\)/);
    expect(pdfInfo(bytes).Pages).toBe('1');
    const text = pdfText(bytes);
    for (const expected of ['Sales Receipt', 'Company: Blue Lagoon', 'Sales ID: SALE-1001', 'Date: Jan 5, 2025', 'Customer: Ada Farms']) {
      expect(text).toContain(expected);
    }
    expect(text).toMatch(/Product\s+Unit Price\s+Qty\s+Total/);
    expect(text).toMatch(/Tilapia 1\s+₦1,250\.5\s+2\s+₦2,501/);
    expect(text).toMatch(/Tilapia 2\s+₦3\s+1\s+₦3\n/);
    expect(text.match(/Tilapia \d/g)).toHaveLength(3);
    expect(text).toMatch(/Grand Total\s+₦5,005/);

    const placed = words(bytes);
    const title = placed.find((w) => w.text === 'Sales')!;
    expect(title.xMin).toBeCloseTo(14 * MM, 0);
    // The baseline at 18 mm; the box ends a descent below it.
    expect(title.yMax).toBeGreaterThan(18 * MM);
    expect(title.yMax).toBeLessThan(18 * MM + 6);
    const customer = placed.find((w) => w.text === 'Customer:')!;
    expect(customer.yMax).toBeGreaterThan(46 * MM);
    expect(customer.yMax).toBeLessThan(46 * MM + 4);
  });

  it('writes Paid and Balance due under the total of a sale not paid in full, the rest where it was', async () => {
    const lines = [line(1), line(2, { quantitySold: 1, salesPrice: 3 })];
    const plain = words(await receiptBytes(lines));
    const bytes = await receiptBytes(lines, 'Blue Lagoon', { paid: 1000, due: 1504 });
    expect(pdfText(bytes)).toMatch(/Grand Total\s+₦2,504\s+Paid: ₦1,000\s+Balance due: ₦1,504/);
    const placed = words(bytes);
    expect(placed.slice(0, plain.length)).toEqual(plain);
    const total = placed.find((w) => w.text === '₦2,504')!;
    const due = placed.find((w) => w.text === '₦1,504')!;
    expect(due.yMax).toBeGreaterThan(total.yMax + 8);
  });

  it('fills the header blue, the first body row grey, the second white and the footer light blue', async () => {
    const bytes = await receiptBytes([line(1), line(2), line(3)], '');
    const pixel = pixelAt(bytes);
    // Colours go through the PDF's 0-1 scale and the renderer, so a channel may be one step off.
    const at = (xMm: number, yMm: number) => pixel(xMm, yMm);
    const rgb = (r: number, g: number, b: number) => [r, g, b].map((c) => expect.toSatisfy((v: number) => Math.abs(v - c) <= 1));
    // A row is one line of 10-point type (1.15 line height) with 2 mm padding above and below.
    const row = (10 * 1.15) / MM + 4;
    expect(at(100, 50 + 1)).toEqual(rgb(37, 99, 235));
    expect(at(100, 50 + row + 1)).toEqual(rgb(245, 245, 245));
    expect(at(100, 50 + 2 * row + 1)).toEqual(rgb(255, 255, 255));
    expect(at(100, 50 + 3 * row + 1)).toEqual(rgb(245, 245, 245));
    expect(at(100, 50 + 4 * row + 1)).toEqual(rgb(219, 234, 254));
    // The table spans 14 mm to 196 mm.
    expect(at(14.5, 51)).toEqual(rgb(37, 99, 235));
    expect(at(195.5, 51)).toEqual(rgb(37, 99, 235));
    expect(at(13.5, 51)).toEqual(rgb(255, 255, 255));
    expect(at(196.5, 51)).toEqual(rgb(255, 255, 255));
  });

  it('writes a refund with its minus sign first and keeps large amounts and long names whole', async () => {
    const name = 'Catfish fingerlings, premium grade, sorted and counted at the hatchery gate before loading';
    const bytes = await receiptBytes([
      line(1, { productName: name, salesPrice: 1234567.891, quantitySold: 1200 }),
      line(2, { productName: 'Refund', salesPrice: -132, quantitySold: 1 }),
    ]);
    const text = pdfText(bytes);
    expect(text).toMatch(/Refund\s+-₦132\s+1\s+-₦132/);
    expect(wordsNotWhole(bytes, [name, '₦1,234,567.891', '₦1,481,481,469.2', 'Grand Total ₦1,481,481,337.2'])).toEqual([]);
  });

  it('continues a long table on new pages with the header and footer on each', async () => {
    const lines = Array.from({ length: 80 }, (_, i) => line(i + 1, { salesPrice: 1, quantitySold: 1 }));
    const bytes = await receiptBytes(lines);
    const pages = pdfText(bytes).split('\f').filter((page) => page.trim() !== '');
    expect(pages.length).toBeGreaterThan(1);
    for (const page of pages) {
      expect(page).toMatch(/Product\s+Unit Price\s+Qty\s+Total/);
      expect(page).toMatch(/Grand Total\s+₦80/);
    }
    expect(pdfText(bytes).match(/Tilapia \d+/g)).toHaveLength(80);
  });
});
