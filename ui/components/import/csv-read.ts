// Reading a CSV file's bytes into rows of texts, for importing registers. The text is UTF-8 (a
// byte-order mark is dropped), UTF-16 with its byte-order mark, or, when the bytes are not valid
// UTF-8, Windows-1252: what spreadsheet programs on Windows write for "CSV" by default, and a
// reading that never fails on bytes alone. Text that still holds control characters after
// decoding is not a table of words and figures and is refused. Cells follow RFC 4180 (quoted cells
// with "" for a quote, line breaks inside quotes); the separator is a comma, semicolon or tab,
// whichever the first line has most of outside quotes. Blank lines are left out.
//
// The cells are split by Papa Parse, given the separator guessed here; decoding, the refusal of
// control characters and the limits (sheet-file.ts) stay ours, around it. A quoted cell with text
// after its closing quote is not RFC 4180 and is refused as a cell never closed.

import Papa from 'papaparse';

export class SheetRefusal extends Error {
  override name = 'SheetRefusal';
}

export type TextEncoding = 'UTF-8' | 'UTF-16' | 'Windows-1252';

export interface DecodedText {
  text: string;
  encoding: TextEncoding;
}

export const UNREADABLE_TEXT = 'This file is not a spreadsheet: its text holds control characters no CSV file has.';
export const UNCLOSED_QUOTE = (line: number) => `This CSV file is broken: a quoted cell opened on line ${line} is never closed.`;

// C0 controls other than tab, line feed and carriage return, and the five bytes Windows-1252
// leaves undefined (decoded as C1 controls).
const CONTROL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f\u0081\u008d\u008f\u0090\u009d]/;

export function decodeText(bytes: Uint8Array): DecodedText {
  let decoded: DecodedText;
  if (bytes[0] === 0xff && bytes[1] === 0xfe) decoded = { text: new TextDecoder('utf-16le').decode(bytes.subarray(2)), encoding: 'UTF-16' };
  else if (bytes[0] === 0xfe && bytes[1] === 0xff) decoded = { text: new TextDecoder('utf-16be').decode(bytes.subarray(2)), encoding: 'UTF-16' };
  else {
    try {
      // TextDecoder drops a UTF-8 byte-order mark by itself.
      decoded = { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes), encoding: 'UTF-8' };
    } catch {
      decoded = { text: new TextDecoder('windows-1252').decode(bytes), encoding: 'Windows-1252' };
    }
  }
  if (CONTROL.test(decoded.text)) throw new SheetRefusal(UNREADABLE_TEXT);
  return decoded;
}

const SEPARATORS = [',', ';', '\t'] as const;

/** The separator the first line uses most outside quotes; a comma when it has none. */
export function guessSeparator(text: string): string {
  const counts = new Map<string, number>(SEPARATORS.map((s) => [s, 0]));
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i]!;
    if (c === '"') quoted = !quoted;
    else if (!quoted && (c === '\n' || c === '\r')) break;
    else if (!quoted && counts.has(c)) counts.set(c, counts.get(c)! + 1);
  }
  let best = ',';
  for (const s of SEPARATORS) if (counts.get(s)! > counts.get(best)!) best = s;
  return best;
}

/** The rows of a CSV text, each a list of cell texts as written (not trimmed); blank lines left out. */
export function parseCsv(text: string, separator = guessSeparator(text)): string[][] {
  // Papa Parse takes one kind of line break per file; files pieced together from several
  // programs mix them, so every break is made a line feed first (inside quoted cells too).
  const lines = text.replace(/\r\n?/g, '\n');
  const parsed = Papa.parse<string[]>(lines, { delimiter: separator, newline: '\n', quoteChar: '"', escapeChar: '"', skipEmptyLines: true });
  const unclosed = parsed.errors.find((e) => e.code === 'MissingQuotes');
  // Its index is just past the quote that opened the cell.
  if (unclosed) throw new SheetRefusal(UNCLOSED_QUOTE(lines.slice(0, unclosed.index).split('\n').length));
  return parsed.data;
}
