import { describe, expect, it } from 'vitest';
import { columnMinimums, splitColumns, WHOLE_UP_TO } from './table-fit';

// One millimetre a character, two in bold: widths are easy to read off the texts.
const measure = (text: string, bold: boolean) => [...text].length * (bold ? 2 : 1);
const minimums = (head: string[], body: string[][], foot?: string[]) => columnMinimums({ head, body, foot }, measure, 0, 200);

describe('column minimums', () => {
  it.each([
    // A figure, an amount, a range: the widest such word of the column.
    ['a range', ['x'], [['0.44–0.61']], 9],
    ['an amount in a long line', ['x'], [['₦10,000.00–₦12,000.00 paid by the customer'], ['Feed']], 21],
    ['one line of several amounts', ['x'], [['-$20\n-₦10,000']], 8],
    // A short line with a figure stays whole; a long one only keeps its words.
    ['a date', ['x'], [['Jan 11, 2025']], 12],
    ['a long line with figures', ['x'], [['$28,861,356.37 + ₦10,074,902.64 + R3,458,552.36']], 14],
    // Words of names up to the limit, longer ones may wrap inside.
    ['a name', ['x'], [['Tilapia fingerlings']], 11],
    ['a name longer than the limit', ['x'], [['F'.repeat(WHOLE_UP_TO + 10)]], WHOLE_UP_TO],
    // Heading words are bold and never cut, whatever the body holds.
    ['a heading', ['Feed to Target (kg)'], [['0']], 12],
    // The foot's figures are bold too.
    ['a total', ['x'], [['1']], 20, ['₦10,000.00']],
  ])('%s', (_, head, body, width, foot?: string[]) => {
    // Each a twentieth of a millimetre over the text.
    expect(minimums(head, body, foot)[0]).toBeCloseTo(width + 0.05, 6);
  });

  it('is capped at the page, and empty cells and missing cells count for nothing', () => {
    const [wide, empty] = columnMinimums({ head: ['x', 'y'], body: [['9'.repeat(300)], ['', '']] }, measure, 2, 150);
    expect(wide).toBe(150);
    expect(empty).toBeCloseTo(2 + 2 * 2 + 0.05, 6);
  });
});

describe('split columns', () => {
  const widths = [30, 20, 25, 25, 25, 25, 25, 25];
  const total = (part: number[]) => part.reduce((sum, i) => sum + widths[i], 0);

  it('keeps a table that fits in one part', () => {
    expect(splitColumns(widths, 200, 2)).toEqual([[0, 1, 2, 3, 4, 5, 6, 7]]);
  });

  it('repeats the key columns in each part, every other column once, in order and evened out', () => {
    const parts = splitColumns(widths, 150, 2);
    // 150 - 50 leaves room for four of the six others: two parts of three rather than four and two.
    expect(parts).toEqual([
      [0, 1, 2, 3, 4],
      [0, 1, 5, 6, 7],
    ]);
    for (const part of parts) expect(total(part)).toBeLessThanOrEqual(150);
  });

  it('does not repeat keys that leave no room for the widest other column', () => {
    expect(splitColumns([60, 50, 50], 100, 1)).toEqual([[0], [1, 2]]);
  });

});
