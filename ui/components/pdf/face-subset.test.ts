// A face cut to a document's characters must shape those characters exactly as the whole face does
// (the same advances and offsets, only the glyph numbers change), and a document carries only the cut.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import * as hb from 'harfbuzzjs';
import { createPdf } from './create-pdf';
import { subsetFace } from './face-subset';

const face = (name: string) => new Uint8Array(readFileSync(new URL(`./generated/pdf-face-${name}.ttf`, import.meta.url)));

/** Advances and offsets of `text` shaped in `bytes`, and how many glyphs it took. */
function shaped(bytes: Uint8Array, text: string, rtl: boolean) {
  const font = new hb.Font(new hb.Face(new hb.Blob(bytes)));
  const buffer = new hb.Buffer();
  buffer.addText(text);
  buffer.guessSegmentProperties();
  buffer.setDirection(rtl ? hb.Direction.RTL : hb.Direction.LTR);
  hb.shape(font, buffer);
  const glyphs = buffer.getGlyphInfos().map((info) => info.codepoint);
  return { notdef: glyphs.filter((gid) => gid === 0).length, positions: buffer.getGlyphPositions() };
}

const codePoints = (...texts: string[]) => [...new Set(texts.flatMap((text) => [...text].map((c) => c.codePointAt(0)!)))];

describe('a face cut to the document', () => {
  it.each([
    // Joining forms, lam-alef and Urdu's own letters; conjuncts, reph and matras; ideographs and kana.
    ['arabic-regular', 'محمد علي السلام ٹھیکیدار', true],
    ['arabic-bold', 'لا إله فاطمة', true],
    ['devanagari-regular', 'राम कुमार धर्म क्षेत्र श्रद्धा', false],
    ['devanagari-bold', 'द्विवेदी त्रिपाठी', false],
    ['cjk-regular', '王伟 陳國華 山田太郎 やまだ 김민준', false],
  ])('%s shapes "%s" as the whole face does', async (name, text, rtl) => {
    const whole = face(name);
    const cut = await subsetFace(whole, codePoints(text));
    expect(cut.byteLength).toBeLessThan(whole.byteLength / 4);
    const before = shaped(whole, text, rtl);
    const after = shaped(cut, text, rtl);
    expect(after.notdef).toBe(0);
    expect(after).toEqual(before);
  });

  it('carries only the glyphs of the texts the document was started with, and refuses others', async () => {
    const { doc } = await createPdf({ texts: ['王伟', 'محمد'] });
    const internal = doc.internal as unknown as { getFont: (family: string, style: string) => { metadata: { hmtx: { metrics: unknown[] }; numGlyphs?: number } } };
    const glyphs = (family: string) => internal.getFont(family, 'normal').metadata.hmtx.metrics.length;
    // The whole CJK face has some 47,000 glyphs; two ideographs and the glyphs every face keeps remain.
    expect(glyphs('WenQuanYiMicroHei')).toBeLessThan(10);
    expect(glyphs('NotoSansArabic')).toBeLessThan(30);
    doc.text('王伟', 14, 20);
    // A text left out of the list would print as empty boxes: the document stops instead.
    expect(() => doc.text('陳國華', 14, 30)).toThrow(/without the text "陳國華"/);
  });
});
