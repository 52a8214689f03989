// Reading what users type into text and number boxes of record forms. A number entry is read as a
// plain decimal ("12", "2.5", ".5", "-3", "1e3"); anything else, blanks included, reads as 0, so
// an enabling rule such as "above 0" keeps a save button disabled for it.

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/** The number a decimal entry holds; an empty or unreadable entry counts as 0. */
export function readDecimal(text: string): number {
  const trimmed = text.trim();
  if (!DECIMAL.test(trimmed)) return 0;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : 0;
}

/** Whether a decimal entry holds a number above 0. */
export function isPositiveEntry(text: string): boolean {
  return readDecimal(text) > 0;
}

/** Whether a text entry holds something besides blanks. */
export function isFilled(text: string): boolean {
  return text.trim() !== '';
}

/** Why a form cannot be saved, in the user's words: a required text left empty. */
export const emptyProblem = (label: string): string => `${label} is empty`;

/** Why a form cannot be saved: a number entry that does not hold a number above 0. */
export const notAboveZeroProblem = (label: string): string => `${label} must be a number above 0`;

/** A stored number as a number box shows it for editing; absent shows as empty. */
export function entryText(value: number | undefined): string {
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}
