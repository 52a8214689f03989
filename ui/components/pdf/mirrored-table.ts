// A table set right to left, for a page in Arabic or Urdu: the same cells with the columns in the
// opposite order, and the parts of a table too wide for the page mirrored to match, so the columns
// that name a row stand at the right edge of every part as they stand at the left in the others.

import type { FittedTable, TableTexts } from './table-fit';

const flipped = (cells: readonly string[], width: number): string[] => Array.from({ length: width }, (_, at) => cells[width - 1 - at] ?? '');

/** `texts` and the parts `fitted` found for them, with the columns' order reversed. */
export function mirrorTable(texts: TableTexts, fitted: FittedTable): { texts: TableTexts; fitted: FittedTable } {
  const width = texts.head.length;
  return {
    texts: {
      head: flipped(texts.head, width),
      body: texts.body.map((row) => flipped(row, width)),
      foot: texts.foot ? flipped(texts.foot, width) : texts.foot,
    },
    fitted: {
      minimums: Array.from({ length: width }, (_, at) => fitted.minimums[width - 1 - at] ?? 0),
      parts: fitted.parts.map((part) => part.map((column) => width - 1 - column).reverse()),
    },
  };
}

/**
 * Writes `text` so that it ends at `x`: the shaped faces place text from its start only, so a line
 * set against the right margin is measured first and started that far to the left.
 */
export function textEndingAt(doc: { text(text: string, x: number, y: number): unknown; getTextWidth(text: string): number }, text: string, x: number, y: number): void {
  doc.text(text, x - doc.getTextWidth(text), y);
}
