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
