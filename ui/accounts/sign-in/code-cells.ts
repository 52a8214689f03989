// Rules of the six single-digit cells of the e-mail verification panel. Each cell accepts up to six
// characters at once so that a whole code pasted into any cell spreads over all of them.

import { formatMessage } from '@/i18n/catalogue';
import { SIGN_IN_TEXTS as m } from './texts';

export const CODE_LENGTH = 6;

export type CodeCells = readonly string[];

export const EMPTY_CODE: CodeCells = Array.from({ length: CODE_LENGTH }, () => '');

export interface CellEntry {
  cells: string[];
  /** The cell that takes the focus next. */
  focus: number;
  /** All six digits are in place and the code should be verified at once. */
  verify: boolean;
}

export function digitsOf(text: string): string {
  return text.replace(/\D/g, '');
}

/** What the cells become when `text` arrives in cell `k`. */
export function enterCellText(cells: CodeCells, k: number, text: string): CellEntry {
  const digits = digitsOf(text);
  if (digits.length === 0) {
    const next = [...cells];
    next[k] = '';
    return { cells: next, focus: k, verify: false };
  }
  if (digits.length > 1) {
    const written = digits.slice(0, CODE_LENGTH).split('');
    const next = Array.from({ length: CODE_LENGTH }, (_, i) => written[i] ?? '');
    return { cells: next, focus: written.length - 1, verify: written.length === CODE_LENGTH };
  }
  const next = [...cells];
  next[k] = digits;
  const last = k === CODE_LENGTH - 1;
  return { cells: next, focus: last ? k : k + 1, verify: last && isComplete(next) };
}

/** Backspace in an empty cell steps back without clearing the cell before it; elsewhere it edits in place. */
export function backspaceFocus(cells: CodeCells, k: number): number | null {
  return cells[k] === '' && k > 0 ? k - 1 : null;
}

export function isComplete(cells: CodeCells): boolean {
  return cells.length === CODE_LENGTH && cells.every((c) => /^\d$/.test(c));
}

export const RESEND_SECONDS = 60;

export function resendStatus(secondsLeft: number): string {
  return secondsLeft > 0
    ? formatMessage(m.resendIn, { time: `0:${String(secondsLeft).padStart(2, '0')}` })
    : formatMessage(m.resendNow);
}
