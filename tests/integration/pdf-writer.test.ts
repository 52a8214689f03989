import { describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { createPdf, exportPdf, PDF_FONT } from '@/components/pdf/pdf-writer';
import { CURRENCIES } from '@/data/units';
import { spawnSync } from 'node:child_process';
import { pdfFonts, pdfInfo, pdfText, withPdfFile } from './support/pdf-tools';

describe('PDF writer', () => {
  it('prints every currency sign and the special characters in the embedded face', async () => {
    const { doc, table } = await createPdf();
    const signs = CURRENCIES.map((c) => c.sign).join(' ');
    doc.text(`Signs: ${signs}`, 14, 20);
    doc.setFont(PDF_FONT, 'bold');
    doc.text('Area 12 m² — 3 × 4 • Çağrı Ọ̀ṣun Ɛsi', 14, 30);
    table({ startY: 40, head: [['Product', 'Total']], body: [['Tilapia', '₦1,250.5']], foot: [['', '₹20 ₵7']] });
    const bytes = doc.output('arraybuffer');

    expect(pdfInfo(bytes)['Page size']).toMatch(/^595\.2\d* x 841\.8\d* pts \(A4\)/);
    const text = pdfText(bytes);
    expect(text).toContain(`Signs: ${signs}`);
    expect(text).toContain('Area 12 m² — 3 × 4 • Çağrı');
    expect(text).toMatch(/Tilapia\s+₦1,250\.5/);
    expect(text).toContain('₹20 ₵7');
    // Regular and bold of the face are embedded as subsets with their Unicode maps, and no other font is
    // named: not the standard faces jsPDF lists in every document (Helvetica could not have printed ₦ at all).
    const fonts = pdfFonts(bytes).split('\n').slice(2).filter(Boolean);
    expect(fonts).toHaveLength(2);
    for (const line of fonts) expect(line).toMatch(/^[A-Z]{6}\+FreeSans\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/);
    expect(bytes.byteLength).toBeLessThan(60_000);
  });

  it('names the character collection of each embedded face as Adobe-Identity-0', async () => {
    const { doc } = await createPdf({ texts: ['Иван', 'محمد'] });
    doc.text('Tilapia ₦1,250.5', 14, 20);
    const bytes = doc.output('arraybuffer');
    const written = new TextDecoder('latin1').decode(bytes);
    // Each face's CIDFont dictionary (the Unicode maps name their own collection, Adobe-UCS).
    const collections = [...written.matchAll(/\/CIDFontType2\s*\/CIDSystemInfo\s*<<([^>]*)>>/g)].map((m) => m[1].trim().split(/\s*\n\s*/).sort());
    expect(collections).toHaveLength(6);
    for (const collection of collections) expect(collection).toEqual(['/Ordering (Identity)', '/Registry (Adobe)', '/Supplement 0']);
    // poppler reads it without a word (it says "Unknown character collection" of a collection it does not know).
    const stderr = withPdfFile(bytes, (path) => spawnSync('pdffonts', [path], { encoding: 'utf8' }).stderr);
    expect(stderr).toBe('');
  });

  it('lays out landscape pages when asked', async () => {
    const { doc } = await createPdf({ orientation: 'landscape' });
    doc.text('wide', 14, 20);
    expect(pdfInfo(doc.output('arraybuffer'))['Page size']).toMatch(/^841\.8\d* x 595\.2\d* pts \(A4\)/);
  });

  it('turns a failed export into a red notification in plain words, with the error on the console', async () => {
    const error = vi.spyOn(toast, 'error').mockImplementation(() => 0);
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failure = new TypeError('Failed to fetch dynamically imported module: http://127.0.0.1:8080/assets/report-pdf-writer-Bx1.js');
    const ok = await exportPdf(async () => {
      throw failure;
    });
    expect(ok).toBe(false);
    expect(error).toHaveBeenCalledWith(
      'The PDF could not be written: the export module could not be loaded. Try again; if it keeps failing, restart Pondwise.',
    );
    expect(log).toHaveBeenCalledWith(failure);
    expect(await exportPdf(() => undefined)).toBe(true);
    expect(error).toHaveBeenCalledTimes(1);
    vi.restoreAllMocks();
  });
});
