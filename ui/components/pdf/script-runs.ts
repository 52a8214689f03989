// Which embedded face prints each character, and how a line falls into runs of one face and one
// direction, in the order they stand on the page. Pure: strings in, runs out.
//
// The Latin face (always embedded) prints every text made only of its characters, glyph for
// character, as jsPDF draws it. Any other text is cut into runs here and shaped run by run (see
// shaped-text.ts): Greek and Cyrillic, Arabic (with Urdu's letters), Devanagari, and Han, kana and
// Hangul each have a face of their own, loaded only for a document that prints them.
import bidiFactory from 'bidi-js';

export type ScriptFace = 'latin' | 'greek-cyrillic' | 'arabic' | 'devanagari' | 'cjk';

/** The characters of the Latin face: a text made only of these needs no other face and no shaping. */
const LATIN_ONLY = /^[\u0020-\u007E\u00A0-\u036F\u1E00-\u1EFF\u2000-\u206F\u20A0-\u20C0\u2100-\u214F\u2212]*$/;

/** Whether jsPDF can print `text` in the Latin face as it stands. */
export function isLatinOnly(text: string): boolean {
  return LATIN_ONLY.test(text);
}

// Blocks of each face besides the Latin one (the ranges scripts/subset-pdf-font.py cuts).
const BLOCKS: readonly [low: number, high: number, face: ScriptFace][] = [
  [0x0370, 0x03ff, 'greek-cyrillic'],
  [0x0400, 0x052f, 'greek-cyrillic'],
  [0x0600, 0x06ff, 'arabic'],
  [0x0750, 0x077f, 'arabic'],
  [0x0870, 0x08ff, 'arabic'],
  [0x0900, 0x097f, 'devanagari'],
  [0x1100, 0x11ff, 'cjk'],
  [0x1c80, 0x1c8f, 'greek-cyrillic'],
  [0x1cd0, 0x1cff, 'devanagari'],
  [0x1f00, 0x1fff, 'greek-cyrillic'],
  [0x2de0, 0x2dff, 'greek-cyrillic'],
  [0x2e80, 0x2fdf, 'cjk'],
  [0x3000, 0x9fff, 'cjk'],
  [0xa640, 0xa69f, 'greek-cyrillic'],
  [0xa8e0, 0xa8ff, 'devanagari'],
  [0xac00, 0xd7a3, 'cjk'],
  [0xf900, 0xfaff, 'cjk'],
  [0xfb50, 0xfdff, 'arabic'],
  [0xfe70, 0xfeff, 'arabic'],
  [0xff00, 0xffef, 'cjk'],
];

/** Spaces and joiners, which every face has: they go with the words on both sides when those share a face. */
const NEUTRAL = /[\u0020\u00A0\u200B-\u200F]/;

/** The face of one character; characters no face has go to the Latin one (and print as its box). */
export function faceOfChar(char: string): ScriptFace {
  const code = char.codePointAt(0) ?? 0;
  for (const [low, high, face] of BLOCKS) {
    if (code < low) break;
    if (code <= high) return face;
  }
  return 'latin';
}

/** The faces besides the Latin one that `texts` need. */
export function facesOf(texts: Iterable<string>): Set<ScriptFace> {
  const faces = new Set<ScriptFace>();
  for (const text of texts) {
    if (isLatinOnly(text)) continue;
    for (const char of text) {
      const face = faceOfChar(char);
      if (face !== 'latin') faces.add(face);
    }
  }
  return faces;
}

/** The code points of `texts` that need more than the Latin face: every character of each such text, once, in order. */
export function charactersOf(texts: Iterable<string>): number[] {
  const characters = new Set<number>();
  for (const text of texts) {
    if (isLatinOnly(text)) continue;
    for (const char of text) characters.add(char.codePointAt(0)!);
  }
  return [...characters].sort((a, b) => a - b);
}

export interface TextRun {
  /** The run's characters in the order they were typed. */
  text: string;
  face: ScriptFace;
  /** Right to left (an odd bidirectional embedding level). */
  rtl: boolean;
  /** Index of the run's first character in the line. */
  start: number;
}

let bidi: ReturnType<typeof bidiFactory> | undefined;

/**
 * The runs of one line, left to right as they stand on the page. A run is one face and one direction;
 * the line's direction comes from its first strong character (Unicode's bidirectional algorithm), so
 * "محمد علي" reads right to left while "Period: مارس 2025" keeps its Latin words and digits in order.
 */
export function visualRuns(line: string): TextRun[] {
  if (line === '') return [];
  const chars = [...line];
  const faces = chars.map((c) => (NEUTRAL.test(c) ? null : faceOfChar(c)));
  // A space between two words of one face belongs to that face, so a name shapes as one run.
  for (let i = 0; i < faces.length; i++) {
    if (faces[i] !== null) continue;
    let j = i;
    while (j < faces.length && faces[j] === null) j++;
    const before = i > 0 ? faces[i - 1] : null;
    const after = j < faces.length ? faces[j] : null;
    const face = before !== null && before === after ? before : 'latin';
    for (let k = i; k < j; k++) faces[k] = face;
    i = j - 1;
  }

  bidi ??= bidiFactory();
  const { levels } = bidi.getEmbeddingLevels(line, 'auto');
  const runs: (TextRun & { level: number })[] = [];
  let offset = 0;
  chars.forEach((char, i) => {
    const level = levels[offset];
    const face = faces[i] as ScriptFace;
    const last = runs.at(-1);
    if (last && last.face === face && last.level === level) last.text += char;
    else runs.push({ text: char, face, rtl: level % 2 === 1, start: offset, level });
    offset += char.length;
  });

  // Reverse every stretch of runs at or above each odd level, highest first (rule L2).
  const highest = Math.max(...runs.map((r) => r.level));
  const lowestOdd = Math.min(...runs.map((r) => (r.level % 2 === 1 ? r.level : r.level + 1)));
  for (let level = highest; level >= lowestOdd; level--) {
    for (let i = 0; i < runs.length; i++) {
      if (runs[i].level < level) continue;
      let j = i;
      while (j < runs.length && runs[j].level >= level) j++;
      runs.splice(i, j - i, ...runs.slice(i, j).reverse());
      i = j;
    }
  }
  return runs.map(({ text, face, rtl, start }) => ({ text, face, rtl, start }));
}

/**
 * The text a line's marked-content span carries, so that a reader gives back `line` as it was typed.
 *
 * Poppler (pdftotext, Evince) takes the characters of a span as standing left to right and, on a page
 * of left-to-right text, turns back every stretch that starts at a right-to-left letter and runs up to
 * the next left-to-right letter or digit, spaces and marks included. So each such stretch of the typed
 * line is stored reversed; the spaces it ends with are stored after it, behind a left-to-right mark,
 * which stops the reader's stretch at the last letter and keeps them where they were typed.
 */
export function readingText(line: string): string {
  bidi ??= bidiFactory();
  const kind = (char: string) => {
    const type = bidi!.getBidiCharTypeName(char);
    return type === 'R' || type === 'AL' ? 'rtl' : type === 'L' || type === 'EN' || type === 'AN' ? 'ltr' : 'neutral';
  };
  const chars = [...line];
  let out = '';
  for (let i = 0; i < chars.length; ) {
    if (kind(chars[i]) !== 'rtl') {
      out += chars[i++];
      continue;
    }
    let end = i;
    while (end < chars.length && kind(chars[end]) !== 'ltr') end++;
    let last = end - 1;
    while (kind(chars[last]) !== 'rtl') last--;
    out += chars.slice(i, last + 1).reverse().join('');
    if (last + 1 < end) out += '\u200E' + chars.slice(last + 1, end).join('');
    i = end;
  }
  return out;
}
