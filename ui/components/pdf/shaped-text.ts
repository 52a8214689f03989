// Draws text that needs more than the Latin face: runs of each script in their own face, shaped by
// HarfBuzz (the text engine browsers use: Arabic letters joined, lam-alef, Devanagari conjuncts, matras
// and reph), right-to-left runs placed by the bidirectional algorithm (script-runs.ts).
//
// jsPDF maps characters to glyphs one by one, which cannot print shaped text; here the shaped glyph ids
// are written into the page directly, with jsPDF still embedding each face (Identity-H, only the glyphs
// used, with their widths). Every line is wrapped in one marked-content span whose ActualText is the
// line's text, so that copying or `pdftotext` gives back what was typed, words in the typed order even
// where the bidirectional algorithm drew them in another (`readingText` says how the text is stored).
//
// `installShapedText` wraps the text calls jsPDF and autotable use — text, getStringUnitWidth,
// getTextWidth, splitTextToSize — on one document: Latin-only strings go to jsPDF untouched (the same
// output as without this module), any other string is measured, wrapped and drawn here.
import type { jsPDF } from 'jspdf';
import type * as HarfBuzz from 'harfbuzzjs';
import { isLatinOnly, readingText, visualRuns, type ScriptFace, type TextRun } from './script-runs';

export type FaceStyle = 'normal' | 'bold';

/** One face of one style as a document has it: the jsPDF family and the font bytes HarfBuzz reads. */
export interface LoadedFace {
  family: string;
  style: FaceStyle;
  bytes: Uint8Array;
  /**
   * The characters a face cut for one document keeps; a text with others would print as empty boxes,
   * so it stops the document instead. Absent for a face kept whole.
   */
  characters?: ReadonlySet<number>;
}

export type FaceTable = Partial<Record<ScriptFace, Partial<Record<FaceStyle, LoadedFace>>>>;

interface ShapedGlyph {
  gid: number;
  /** Advance and offsets in font units. */
  advance: number;
  dx: number;
  dy: number;
}

interface ShapedRun {
  glyphs: ShapedGlyph[];
  /** Sum of the advances in font units. */
  advance: number;
  upem: number;
}

interface HbFont {
  font: HarfBuzz.Font;
  upem: number;
}

/** jsPDF's parsed TrueType face, as far as it is used here. */
interface FaceMetadata {
  glyIdsUsed: number[];
  toUnicode: Record<number, number>;
  Unicode: { widths: (number | number[])[] };
  widthOfGlyph: (gid: number) => number;
}

interface PdfFontEntry {
  id: string;
  metadata: FaceMetadata;
}

export class ShapedText {
  private readonly hbFonts = new Map<LoadedFace, HbFont>();
  private readonly shaped = new Map<string, ShapedRun>();
  // A table prints the same dates, units and names many times, and autotable measures each cell
  // several times before drawing it: lines, widths and drawn glyphs are kept per document.
  private readonly runs = new Map<string, TextRun[]>();
  private readonly widths = new Map<string, number>();
  private readonly operators = new Map<string, string>();
  private readonly buffer: HarfBuzz.Buffer;

  constructor(
    private readonly hb: typeof HarfBuzz,
    private readonly faces: FaceTable,
  ) {
    this.buffer = new hb.Buffer();
  }

  /** The face that prints `face` text in `style`: bold falls back to regular where a face has no bold. */
  face(face: ScriptFace, style: string): LoadedFace {
    const styles = this.faces[face];
    const found = styles?.[style === 'bold' ? 'bold' : 'normal'] ?? styles?.normal;
    if (!found) throw new Error(`The PDF was started without its ${face} face`);
    return found;
  }

  private hbFont(face: LoadedFace): HbFont {
    let font = this.hbFonts.get(face);
    if (!font) {
      const hbFace = new this.hb.Face(new this.hb.Blob(face.bytes));
      font = { font: new this.hb.Font(hbFace), upem: hbFace.upem };
      this.hbFonts.set(face, font);
    }
    return font;
  }

  /** The glyphs of one run in the order they stand, left to right. Kept per face, direction and text. */
  shape(run: TextRun, face: LoadedFace): ShapedRun {
    const key = `${face.family}\u0000${face.style}\u0000${run.rtl ? 'r' : 'l'}\u0000${run.text}`;
    let shaped = this.shaped.get(key);
    if (shaped) return shaped;
    const { characters } = face;
    if (characters && [...run.text].some((char) => !characters.has(char.codePointAt(0)!))) {
      throw new Error(`The PDF was started without the text "${run.text}" among its texts`);
    }
    const { font, upem } = this.hbFont(face);
    const buffer = this.buffer;
    buffer.clearContents();
    buffer.addText(run.text);
    buffer.guessSegmentProperties();
    buffer.setDirection(run.rtl ? this.hb.Direction.RTL : this.hb.Direction.LTR);
    this.hb.shape(font, buffer);
    const infos = buffer.getGlyphInfos();
    const positions = buffer.getGlyphPositions();
    let advance = 0;
    const glyphs = infos.map((info, i) => {
      const p = positions[i];
      advance += p.xAdvance;
      return { gid: info.codepoint, advance: p.xAdvance, dx: p.xOffset, dy: p.yOffset };
    });
    shaped = { glyphs, advance, upem };
    this.shaped.set(key, shaped);
    return shaped;
  }

  private runsOf(line: string): TextRun[] {
    let runs = this.runs.get(line);
    if (!runs) this.runs.set(line, (runs = visualRuns(line)));
    return runs;
  }

  /** Width of one line in units of the font size (as jsPDF's getStringUnitWidth). */
  unitWidth(line: string, style: string): number {
    const key = `${style}\u0000${line}`;
    let width = this.widths.get(key);
    if (width === undefined) {
      width = 0;
      for (const run of this.runsOf(line)) {
        const shaped = this.shape(run, this.face(run.face, style));
        width += shaped.advance / shaped.upem;
      }
      this.widths.set(key, width);
    }
    return width;
  }

  /** Lines of at most `maxWidth` (units of the font size), broken at spaces and between ideographs. */
  wrap(text: string, maxUnitWidth: number, style: string): string[] {
    const lines: string[] = [];
    for (const paragraph of text.split(/\r\n|\r|\n/)) {
      let line = '';
      for (const piece of breakPieces(paragraph)) {
        const candidate = line + piece;
        if (line === '' || this.unitWidth(candidate.trimEnd(), style) <= maxUnitWidth) {
          line = candidate;
          continue;
        }
        lines.push(line.trimEnd());
        line = piece.trimStart();
      }
      // A piece wider than the line on its own is cut between its characters.
      while (line !== '' && this.unitWidth(line.trimEnd(), style) > maxUnitWidth) {
        const chars = graphemes(line);
        let fit = 1;
        while (fit < chars.length && this.unitWidth(chars.slice(0, fit + 1).join(''), style) <= maxUnitWidth) fit++;
        if (fit >= chars.length) break;
        lines.push(chars.slice(0, fit).join(''));
        line = chars.slice(fit).join('');
      }
      lines.push(line.trimEnd());
    }
    return lines;
  }

  /** Writes one line with its left end at (x, y) in the document's units, y on the baseline. */
  draw(doc: jsPDF, line: string, x: number, y: number): void {
    const { fontStyle } = doc.getFont();
    const size = doc.getFontSize();
    const k = doc.internal.scaleFactor;
    const pageHeight = doc.internal.pageSize.getHeight();
    const spans: string[] = [];
    let pen = x * k;
    for (const run of this.runsOf(line)) {
      const face = this.face(run.face, fontStyle);
      const shaped = this.shape(run, face);
      const entry = pdfFont(doc, face);
      const key = `${entry.id}\u0000${size}\u0000${run.rtl ? 'r' : 'l'}\u0000${run.text}`;
      let glyphs = this.operators.get(key);
      if (glyphs === undefined) this.operators.set(key, (glyphs = glyphOperators(shaped, entry, size, run)));
      spans.push(`BT /${entry.id} ${num(size)} Tf ${num(pen)} ${num((pageHeight - y) * k)} Td ${glyphs} ET`);
      pen += (shaped.advance / shaped.upem) * size;
    }
    (doc.internal as unknown as { write: (content: string) => void }).write(
      `q ${fillColour(doc.getTextColor())} /Span <</ActualText <${utf16Hex(readingText(line))}>>> BDC ${spans.join(' ')} EMC Q`,
    );
  }
}

/** The TJ operators of a run: glyph ids, with adjustments where HarfBuzz moved a glyph off its width. */
function glyphOperators(shaped: ShapedRun, entry: PdfFontEntry, size: number, run: TextRun): string {
  const meta = entry.metadata;
  const perMille = 1000 / shaped.upem;
  const ops: string[] = [];
  let array: string[] = [];
  const flush = () => {
    if (array.length) ops.push(`[${array.join(' ')}] TJ`);
    array = [];
  };
  const chars = [...run.text];
  for (const glyph of shaped.glyphs) {
    const width = useGlyph(meta, glyph.gid, shaped.glyphs.length === 1 && chars.length === 1 ? chars[0] : undefined);
    const dx = glyph.dx * perMille;
    if (glyph.dy) {
      flush();
      ops.push(`${num((glyph.dy / shaped.upem) * size)} Ts`);
    }
    if (dx) array.push(num(-dx));
    array.push(`<${hex4(glyph.gid)}>`);
    const after = width + dx - glyph.advance * perMille;
    if (Math.abs(after) > 0.01) array.push(num(after));
    if (glyph.dy) {
      flush();
      ops.push('0 Ts');
    }
  }
  flush();
  return ops.join(' ');
}

/** Marks a glyph as used (embedded, with its width) and returns the width jsPDF will write for it. */
function useGlyph(meta: FaceMetadata, gid: number, char: string | undefined): number {
  const width = parseInt(String(meta.widthOfGlyph(gid)), 10);
  const registered = registeredGlyphs(meta);
  if (!registered.has(gid)) {
    registered.add(gid);
    meta.glyIdsUsed.push(gid);
    if (meta.Unicode.widths.indexOf(gid) === -1) meta.Unicode.widths.push(gid, [width]);
    if (char !== undefined && meta.toUnicode[gid] === undefined) meta.toUnicode[gid] = char.codePointAt(0)!;
  }
  return width;
}

const registeredByFace = new WeakMap<FaceMetadata, Set<number>>();
function registeredGlyphs(meta: FaceMetadata): Set<number> {
  let set = registeredByFace.get(meta);
  if (!set) registeredByFace.set(meta, (set = new Set()));
  return set;
}

function pdfFont(doc: jsPDF, face: LoadedFace): PdfFontEntry {
  return (doc.internal as unknown as { getFont: (family: string, style: string) => PdfFontEntry }).getFont(face.family, face.style);
}

/** "#505050" → "0.314 0.314 0.314 rg" */
function fillColour(hex: string): string {
  const m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  if (!m) return '0 g';
  return `${m.slice(1, 4).map((c) => num(parseInt(c, 16) / 255)).join(' ')} rg`;
}

function num(value: number): string {
  return String(Math.round(value * 1000) / 1000);
}

function hex4(value: number): string {
  return value.toString(16).padStart(4, '0');
}

/** A PDF text string as UTF-16BE with its byte-order mark, in hexadecimal. */
function utf16Hex(text: string): string {
  let out = 'FEFF';
  for (let i = 0; i < text.length; i++) out += hex4(text.charCodeAt(i));
  return out;
}

/** Han, kana and Hangul syllables may break a line anywhere between two of them. */
const BREAK_ANYWHERE = /[\u2E80-\u9FFF\uAC00-\uD7A3\uF900-\uFAFF\uFF00-\uFFEF]/;

/** A paragraph in the pieces a line may break after: words with their trailing spaces, single ideographs. */
function breakPieces(paragraph: string): string[] {
  const pieces: string[] = [];
  let piece = '';
  for (const char of paragraph) {
    if (BREAK_ANYWHERE.test(char)) {
      if (piece) pieces.push(piece);
      pieces.push(char);
      piece = '';
    } else if (char === ' ') {
      piece += char;
      pieces.push(piece);
      piece = '';
    } else {
      piece += char;
    }
  }
  if (piece) pieces.push(piece);
  // Spaces after an ideograph stay with it.
  return pieces.reduce<string[]>((all, p) => {
    if (/^ +$/.test(p) && all.length) all[all.length - 1] += p;
    else all.push(p);
    return all;
  }, []);
}

function graphemes(text: string): string[] {
  if (typeof Intl !== 'undefined' && 'Segmenter' in Intl) {
    return [...new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(text)].map((s) => s.segment);
  }
  return [...text];
}

type TextArgs = Parameters<jsPDF['text']>;

/**
 * Routes `doc`'s text calls: strings of the Latin face to jsPDF as before, all others through `shaped`.
 */
export function installShapedText(doc: jsPDF, shaped: ShapedText): void {
  const text = doc.text.bind(doc) as (...args: unknown[]) => jsPDF;
  const unitWidth = doc.getStringUnitWidth.bind(doc);
  const split = doc.splitTextToSize.bind(doc);
  const style = () => doc.getFont().fontStyle;

  doc.getStringUnitWidth = (value: string, options?: object) =>
    isLatinOnly(value) ? unitWidth(value, options) : shaped.unitWidth(value, style());
  doc.getTextWidth = (value: string) => (doc.getStringUnitWidth(value) * doc.getFontSize()) / doc.internal.scaleFactor;
  doc.splitTextToSize = ((value: string | string[], maxWidth: number, options?: { fontSize?: number }) => {
    const paragraphs = Array.isArray(value) ? value : [value];
    if (paragraphs.every(isLatinOnly)) return split(value as string, maxWidth, options);
    const size = options?.fontSize ?? doc.getFontSize();
    return paragraphs.flatMap((paragraph) =>
      isLatinOnly(paragraph) ? split(paragraph, maxWidth, options) : shaped.wrap(paragraph, (maxWidth * doc.internal.scaleFactor) / size, style()),
    );
  }) as jsPDF['splitTextToSize'];
  doc.text = ((value: TextArgs[0], x: number, y: number, ...rest: unknown[]) => {
    const lines = typeof value === 'string' ? value.split(/\r\n|\r|\n/) : value;
    if (!Array.isArray(lines) || lines.every((line) => typeof line === 'string' && isLatinOnly(line))) {
      return text(value, x, y, ...rest);
    }
    const options = (rest[0] ?? {}) as { align?: string };
    if (options.align && options.align !== 'left') throw new Error(`Aligned text (${options.align}) in other scripts is not supported`);
    const lineHeight = (doc.getFontSize() * doc.getLineHeightFactor()) / doc.internal.scaleFactor;
    lines.forEach((line, i) => {
      const lineY = y + i * lineHeight;
      if (isLatinOnly(String(line))) text(String(line), x, lineY, ...rest);
      else shaped.draw(doc, String(line), x, lineY);
    });
    return doc;
  }) as jsPDF['text'];
}
