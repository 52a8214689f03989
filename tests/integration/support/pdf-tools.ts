// Reads written PDFs back with poppler's own tools, independent of the writer that made them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** Runs `use` with the bytes stored in a temporary file, then removes it. */
export function withPdfFile<T>(bytes: ArrayBuffer | Uint8Array, use: (path: string) => T): T {
  const dir = mkdtempSync(join(tmpdir(), 'pondwise-pdf-'));
  try {
    const path = join(dir, 'document.pdf');
    writeFileSync(path, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    return use(path);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** The text of every page (pdftotext -layout), pages separated by form feeds. */
export function pdfText(bytes: ArrayBuffer | Uint8Array): string {
  return withPdfFile(bytes, (path) => execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' }));
}

/** pdfinfo's fields: "Pages", "Page size" and so on. */
export function pdfInfo(bytes: ArrayBuffer | Uint8Array): Record<string, string> {
  const out = withPdfFile(bytes, (path) => execFileSync('pdfinfo', [path], { encoding: 'utf8' }));
  return Object.fromEntries(
    out
      .split('\n')
      .filter((line) => line.includes(':'))
      .map((line) => [line.slice(0, line.indexOf(':')).trim(), line.slice(line.indexOf(':') + 1).trim()]),
  );
}

/** Names of the fonts the document uses, as pdffonts lists them. */
export function pdfFonts(bytes: ArrayBuffer | Uint8Array): string {
  return withPdfFile(bytes, (path) => execFileSync('pdffonts', [path], { encoding: 'utf8' }));
}

const MM_PER_POINT = 25.4 / 72;

export interface PdfWord {
  text: string;
  /** Box of the word in millimetres from the top left corner of its page. */
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

function unescapeXml(text: string): string {
  return text
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');
}

/** The words of every page with their boxes (pdftotext -bbox), one list per page. */
export function pdfWords(bytes: ArrayBuffer | Uint8Array): PdfWord[][] {
  const html = withPdfFile(bytes, (path) => execFileSync('pdftotext', ['-bbox', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' }));
  return html
    .split('<page ')
    .slice(1)
    .map((page) =>
      [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
        (m) => ({
          text: unescapeXml(m[5]),
          xMin: Number(m[1]) * MM_PER_POINT,
          yMin: Number(m[2]) * MM_PER_POINT,
          xMax: Number(m[3]) * MM_PER_POINT,
          yMax: Number(m[4]) * MM_PER_POINT,
        }),
      ),
    );
}

/** The colour [r, g, b] of the rendered page (1-based) at a point given in millimetres. */
export function pdfPixel(bytes: ArrayBuffer | Uint8Array, page: number, xMm: number, yMm: number): number[] {
  const dpi = 144;
  const x = Math.round((xMm / 25.4) * dpi);
  const y = Math.round((yMm / 25.4) * dpi);
  const ppm = withPdfFile(bytes, (path) =>
    execFileSync('pdftoppm', ['-r', String(dpi), '-f', String(page), '-l', String(page), '-x', String(x), '-y', String(y), '-W', '1', '-H', '1', path]),
  );
  // Binary PPM: "P6\n1 1\n255\n" then one pixel.
  return [...ppm.subarray(ppm.length - 3)];
}

/**
 * The words of `texts` (split at white space) that no page of the document prints whole: a word the
 * writer wrapped inside comes back from pdftotext as two shorter words, on two lines.
 */
export function wordsNotWhole(bytes: ArrayBuffer | Uint8Array, texts: Iterable<string>): string[] {
  const printed = new Set(pdfWords(bytes).flatMap((page) => page.map((word) => word.text)));
  const wanted = new Set([...texts].flatMap((text) => text.split(/\s+/)).filter((word) => word !== ''));
  return [...wanted].filter((word) => !printed.has(word));
}
