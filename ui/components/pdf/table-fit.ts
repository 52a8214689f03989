// How a table's columns fit the page without cutting a figure in two.
//
// autotable wraps a cell at spaces and, where a column is narrower than a word, between the
// word's letters; squeezed to the page it would print "₦10,00" over "0" or "0.44–0.6" over "1",
// which reads as another amount. Here every column gets at least the width of what must stay
// whole in it: each word with a digit (a number, an amount, a range), each short line with a
// digit (a date, a weight with its unit), each word of its heading, and the words of names up to
// a limit (a longer one may still wrap inside). When those widths add up to more than the page
// holds, the table is cut into parts of whole columns, drawn one after the other, each repeating
// the key columns that name a row (a product and its pond, say) and holding a share of the rest
// in their order, the parts of about equal width. Cutting keeps every figure at the report's type
// size on the page the report asked for; turning the page would not be enough for a table that is
// already landscape, and a smaller type would soon be unreadable.

import type { Pdf, UserOptions } from './create-pdf';
import { PDF_FONT } from './create-pdf';

export interface TableTexts {
  head: readonly string[];
  body: readonly (readonly string[])[];
  foot?: readonly string[] | null;
}

/** Width of `text` in millimetres at the table's type size, bold for the head and the foot. */
export type MeasureText = (text: string, bold: boolean) => number;

/** A word of a name, or a line with a figure, at most this wide (mm) is kept whole. */
export const WHOLE_UP_TO = 30;

/** The words of a cell as autotable breaks them: at white space, except the no-break space. */
const WORDS = /[^\S\u00A0]+/;
const DIGIT = /\p{Nd}/u;

/**
 * The narrowest width (mm, padding included) each column can take without breaking a word that must
 * stay whole. `limit` caps every column (the page's width), since a wider one cannot be printed whole.
 */
export function columnMinimums(table: TableTexts, measure: MeasureText, padding: number, limit: number): number[] {
  const widths = new Map<string, number>();
  const widthOf = (word: string, bold: boolean) => {
    const key = `${bold ? 'b' : 'n'}${word}`;
    let width = widths.get(key);
    if (width === undefined) widths.set(key, (width = measure(word, bold)));
    return width;
  };
  const columns = table.head.length;
  const widest = new Array<number>(columns).fill(0);
  const take = (cells: readonly string[], bold: boolean, kept: (word: string) => boolean) => {
    for (let column = 0; column < columns && column < cells.length; column++) {
      const cell = cells[column];
      if (!cell) continue;
      for (const line of cell.split('\n')) {
        // A short line with a figure stays whole ("Jan 5, 2025", "592.5 g", "Feed 037").
        const whole = DIGIT.test(line) ? widthOf(line.trim(), bold) : Infinity;
        if (whole <= WHOLE_UP_TO) {
          if (whole > widest[column]) widest[column] = whole;
          continue;
        }
        for (const word of line.split(WORDS)) {
          if (word === '') continue;
          const width = kept(word) ? widthOf(word, bold) : Math.min(widthOf(word, bold), WHOLE_UP_TO);
          if (width > widest[column]) widest[column] = width;
        }
      }
    }
  };
  const figure = (word: string) => DIGIT.test(word);
  take(table.head, true, () => true);
  for (const row of table.body) take(row, false, figure);
  if (table.foot) take(table.foot, true, figure);
  // A hair over the text, so that rounding in the writer never tips a word onto two lines.
  return widest.map((width) => Math.min(width + 2 * padding + 0.05, limit));
}

/**
 * The columns of each part, in order: all columns in one part when their minimums fit `width`,
 * otherwise the first `keyColumns` in every part followed by a share of the others, as few parts as
 * fit and of about equal width. Keys too wide to leave room for the widest other column are not repeated.
 */
export function splitColumns(minimums: readonly number[], width: number, keyColumns: number): number[][] {
  const all = minimums.map((_, i) => i);
  const sum = (columns: readonly number[]) => columns.reduce((total, i) => total + minimums[i], 0);
  if (sum(all) <= width) return [all];
  let keys = all.slice(0, Math.max(0, Math.min(keyColumns, all.length - 1)));
  let rest = all.slice(keys.length);
  const widest = Math.max(...rest.map((i) => minimums[i]));
  if (width - sum(keys) < widest) {
    keys = [];
    rest = all;
  }
  const room = width - sum(keys);
  // Greedily, each part as full as `cap` allows; a column wider than `cap` stands alone.
  const groups = (cap: number) => {
    const parts: number[][] = [];
    let part: number[] = [];
    let used = 0;
    for (const column of rest) {
      if (part.length > 0 && used + minimums[column] > cap) {
        parts.push(part);
        part = [];
        used = 0;
      }
      part.push(column);
      used += minimums[column];
    }
    parts.push(part);
    return parts;
  };
  const count = groups(room).length;
  // The smallest cap that needs no more parts than the fullest packing evens the parts out.
  let low = Math.min(room, Math.max(widest, sum(rest) / count));
  let high = room;
  for (let step = 0; step < 32 && high - low > 0.01; step++) {
    const middle = (low + high) / 2;
    if (groups(middle).length <= count) high = middle;
    else low = middle;
  }
  return groups(high).map((part) => [...keys, ...part]);
}

export interface FittedTableOptions {
  /** Where the first part starts (mm from the top). */
  startY: number;
  margin: { left: number; right: number; top: number; bottom: number };
  fontSize: number;
  cellPadding: number;
  /** The leading columns that name a row, repeated in every part; 1 unless given. */
  keyColumns?: number;
  /** The line printed above each part after the first, told the part's number (from 1) and their count. */
  caption?: (part: number, parts: number) => string;
  /** Every other autotable option: theme, styles of the sections, page breaks. */
  style: Omit<UserOptions, 'head' | 'body' | 'foot' | 'startY' | 'margin'>;
}

/** The line above each part of a table printed in parts, after the first. */
export function partCaption(part: number, parts: number): string {
  return `Continued, part ${part} of ${parts}: the same rows, further columns`;
}

/** Space between a part and the caption of the next one, and what a caption needs below it (mm). */
const PART_GAP = 8;
const CAPTION_BELOW = 4;
/** A caption with less than this (mm) left under it on the page starts the next page instead. */
const PART_MIN_ROOM = 30;
const CAPTION_SIZE = 10;

export interface FittedTable {
  /** Each column's narrowest width (mm), by its place in the whole table. */
  minimums: number[];
  /** The columns of each part, by their place in the whole table. */
  parts: number[][];
}

/** The parts `texts` is drawn in on `pdf`'s page, and the widths that keep its figures whole. */
export function fitTable(pdf: Pdf, texts: TableTexts, options: Pick<FittedTableOptions, 'margin' | 'fontSize' | 'cellPadding' | 'keyColumns'>): FittedTable {
  const { doc } = pdf;
  const width = doc.internal.pageSize.getWidth() - options.margin.left - options.margin.right;
  const before = doc.getFont();
  const size = doc.getFontSize();
  doc.setFontSize(options.fontSize);
  let style = '';
  const measure: MeasureText = (text, bold) => {
    const wanted = bold ? 'bold' : 'normal';
    if (style !== wanted) doc.setFont(PDF_FONT, (style = wanted));
    return doc.getTextWidth(text);
  };
  try {
    const minimums = columnMinimums(texts, measure, options.cellPadding, width);
    return { minimums, parts: splitColumns(minimums, width, options.keyColumns ?? 1) };
  } finally {
    doc.setFont(before.fontName, before.fontStyle);
    doc.setFontSize(size);
  }
}

/** Draws the table in the parts `fitted` gives (see above), one after the other, each under its caption. */
export function drawFittedTable(pdf: Pdf, texts: TableTexts, options: FittedTableOptions, fitted = fitTable(pdf, texts, options)): void {
  const { doc, table } = pdf;
  const { minimums, parts } = fitted;
  const pick = (cells: readonly string[], columns: readonly number[]) => columns.map((column) => cells[column] ?? '');
  let startY = options.startY;
  parts.forEach((columns, index) => {
    if (index > 0) {
      const after = (doc as unknown as { lastAutoTable: { finalY: number } }).lastAutoTable.finalY + PART_GAP;
      if (after + PART_MIN_ROOM > doc.internal.pageSize.getHeight() - options.margin.bottom) {
        doc.addPage();
        startY = options.margin.top + CAPTION_BELOW;
      } else {
        startY = after;
      }
      doc.setFont(PDF_FONT, 'normal');
      doc.setFontSize(CAPTION_SIZE);
      doc.setTextColor(0, 0, 0);
      doc.text((options.caption ?? partCaption)(index + 1, parts.length), options.margin.left, startY);
      startY += CAPTION_BELOW;
    }
    table({
      ...options.style,
      startY,
      margin: options.margin,
      // A column is as wide as the widest minimum among its cells: set on the heading, the one row
      // every part has, it holds for the whole column.
      head: [columns.map((column) => ({ content: texts.head[column] ?? '', styles: { minCellWidth: minimums[column] } }))],
      body: parts.length === 1 ? (texts.body as string[][]) : texts.body.map((row) => pick(row, columns)),
      foot: texts.foot ? [pick(texts.foot, columns)] : undefined,
    });
  });
}
