import { describe, expect, it } from 'vitest';
import { backspaceFocus, EMPTY_CODE, enterCellText, isComplete, resendStatus } from './code-cells';

const cells = (s: string) => s.split('').map((c) => (c === '.' ? '' : c));

describe('enterCellText', () => {
  it.each([
    // start, cell, text, cells after, focus, verify
    ['......', 0, '7', '7.....', 1, false],
    ['12345.', 5, '6', '123456', 5, true], // last cell completes the code
    ['1.345.', 5, '6', '1.3456', 5, false], // last cell but a gap earlier: no verify
    ['12....', 2, 'a', '12....', 2, false], // a letter in an empty cell leaves it empty
    ['123...', 1, '', '1.3...', 1, false], // deleting the digit
    ['......', 3, '12-34 56', '123456', 5, true], // paste into any cell fills from the first
    ['......', 4, ' 9 8 7 6 5 4 3 2', '987654', 5, true], // first six digits only
    ['456789', 2, '1-2-3', '123...', 2, false], // short paste empties the rest, no verify
  ])('%s + cell %i <- %j', (start, k, text, after, focus, verify) => {
    const entry = enterCellText(cells(start), k, text);
    expect(entry.cells).toEqual(cells(after));
    expect(entry.focus).toBe(focus);
    expect(entry.verify).toBe(verify);
  });

  it('does not change the cells it was given', () => {
    const start = [...EMPTY_CODE];
    enterCellText(start, 0, '123456');
    expect(start).toEqual(EMPTY_CODE);
  });
});

describe('backspaceFocus', () => {
  it.each([
    ['12....', 2, 1], // empty cell steps back
    ['12....', 1, null], // filled cell: ordinary delete in place
    ['......', 0, null], // first cell has nowhere to go
  ])('%s at %i -> %s', (start, k, focus) => {
    expect(backspaceFocus(cells(start), k)).toBe(focus);
  });
});

describe('isComplete', () => {
  it.each([
    ['123456', true],
    ['12345.', false],
  ])('%s -> %s', (s, done) => expect(isComplete(cells(s))).toBe(done));
});

describe('resendStatus', () => {
  it.each([
    [60, 'Resend available in 0:60'],
    [9, 'Resend available in 0:09'],
    [1, 'Resend available in 0:01'],
    [0, 'You can request a new code now'],
  ])('%i s', (s, text) => expect(resendStatus(s)).toBe(text));
});
