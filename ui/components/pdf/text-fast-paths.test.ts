// The shortcuts must not change one byte of what jsPDF writes: the same page is drawn before and
// after they are installed (both in one file, as installing is once per page load).
import { describe, expect, it } from 'vitest';
import { jsPDF } from 'jspdf';
import { autoTable } from 'jspdf-autotable';
import { bold, regular } from './generated/pdf-font-data';
import { installTextFastPaths } from './text-fast-paths';

const ARABIC = 'مرحبا بالعالم';
const SAMPLES = ['Jan 5, 2025', '₦1,250.5 ₹20 ₵7', 'Çağrı Ọ̀ṣun', ARABIC, `INV-7 ${ARABIC} 12`, 'שלום', 'literal \\s+ text', ''];

/** A page with every way text reaches the file, in both faces, plus the widths jsPDF measures. */
function drawSample(): { file: string; widths: number[] } {
  const doc = new jsPDF({ unit: 'mm', format: 'a4' });
  doc.addFileToVFS('r.ttf', regular);
  doc.addFileToVFS('b.ttf', bold);
  doc.addFont('r.ttf', 'Face', 'normal');
  doc.addFont('b.ttf', 'Face', 'bold');
  doc.setCreationDate(new Date(Date.UTC(2025, 0, 5)));
  doc.setFileId('00112233445566778899AABBCCDDEEFF');
  const widths: number[] = [];
  for (const style of ['normal', 'bold']) {
    doc.setFont('Face', style);
    SAMPLES.forEach((text, i) => {
      widths.push(doc.getTextWidth(text));
      doc.text(text, 20, 20 + i * 8);
      doc.text(text, 190, 20 + i * 8, { align: 'right' });
      doc.text(text, 105, 20 + i * 8, { align: 'center' });
    });
    doc.text(['first line', 'second ₦ line'], 20, 100);
    doc.text('one\nsplit\r\nby breaks', 20, 120);
    doc.text('Justified words that run long enough to wrap over a few lines here.', 20, 150, { maxWidth: 60, align: 'justify' });
    doc.addPage();
  }
  autoTable(doc, {
    styles: { font: 'Face' },
    head: [['Item', 'Centre', 'Amount']],
    body: SAMPLES.map((text, i) => [text, `${i % 3}`, `₦${i}00`]),
    foot: [['Total', '', ARABIC]],
    columnStyles: { 1: { halign: 'center' }, 2: { halign: 'right' } },
  });
  return { file: doc.output(), widths };
}

describe('text fast paths', () => {
  it('write the same file as jsPDF on its own, byte for byte, and shape Arabic as before', () => {
    const api = jsPDF.API as unknown as { events: [string, unknown][]; processArabic(text: string): string };
    const plain = drawSample();
    const handlers = api.events.map(([, handler]) => handler);
    const shapedBefore = api.processArabic(ARABIC);

    installTextFastPaths(jsPDF);
    const replaced = api.events.filter(([, handler], i) => handler !== handlers[i]).map(([topic]) => topic);
    expect(replaced.sort()).toEqual(['postProcessText', 'preProcessText']);
    installTextFastPaths(jsPDF);
    expect(api.events.filter(([, handler], i) => handler !== handlers[i])).toHaveLength(2);

    expect(shapedBefore).not.toBe(ARABIC);
    expect(api.processArabic(ARABIC)).toBe(shapedBefore);
    const fast = drawSample();
    expect(fast.widths).toEqual(plain.widths);
    // On a difference: where, and the bytes around it in both files.
    const at = [...plain.file].findIndex((c, i) => fast.file[i] !== c);
    expect({ at, around: fast.file.slice(at - 80, at + 80) }).toEqual({ at: -1, around: plain.file.slice(at - 80, at + 80) });
    expect(fast.file.length).toBe(plain.file.length);
  });
});
