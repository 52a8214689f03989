// Reading a CSV file's bytes into rows of texts, for importing registers. The text is UTF-8 (a
// byte-order mark is dropped), UTF-16 with its byte-order mark, or, when the bytes are not valid
// UTF-8, Windows-1252: what spreadsheet programs on Windows write for "CSV" by default, and a
// reading that never fails on bytes alone. Text that still holds control characters after
// decoding is not a table of words and figures and is refused. Cells follow RFC 4180 (quoted cells
// with "" for a quote, line breaks inside quotes); the separator is a comma, semicolon or tab,
// whichever the first line has most of outside quotes. Blank lines are left out.
//
// Costs one pass over the text for decoding and one for splitting; no regular expression per cell.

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
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = '';
  let line = 1;
  let i = 0;
  const endRow = () => {
    row.push(cell);
    cell = '';
    if (row.length > 1 || row[0] !== '') rows.push(row);
    row = [];
  };
  while (i < text.length) {
    const c = text[i]!;
    if (c === '"' && cell === '') {
      // A quoted cell: up to the quote not followed by another quote.
      const opened = line;
      i++;
      for (;;) {
        if (i >= text.length) throw new SheetRefusal(UNCLOSED_QUOTE(opened));
        const q = text[i]!;
        if (q === '"') {
          if (text[i + 1] === '"') {
            cell += '"';
            i += 2;
            continue;
          }
          i++;
          break;
        }
        if (q === '\n') line++;
        cell += q;
        i++;
      }
      continue;
    }
    if (c === separator) {
      row.push(cell);
      cell = '';
    } else if (c === '\r' || c === '\n') {
      endRow();
      if (c === '\r' && text[i + 1] === '\n') i++;
      line++;
    } else {
      cell += c;
    }
    i++;
  }
  if (cell !== '' || row.length) endRow();
  return rows;
}
