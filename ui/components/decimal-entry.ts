// Reading what users type into text and number boxes of record forms. A number entry is read as a
// plain decimal ("12", "2.5", ".5", "-3", "1e3"); in a language that writes a decimal comma
// (German, Spanish, French, Portuguese, Italian, Russian, Turkish) "2,5" reads as 2.5 as well, so
// the same number is stored whichever mark the keyboard gives. Anything else, blanks included,
// reads as 0, so an enabling rule such as "above 0" keeps a save button disabled for it.

import { activeLanguage, formatMessage, intlLocale } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  empty: { id: 'kit.entry.empty', defaultMessage: '{label} is empty' },
  notAboveZero: { id: 'kit.entry.notAboveZero', defaultMessage: '{label} must be a number above 0' },
});

const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/** The decimal mark of a language's numbers: "," or ".". */
export function decimalMark(lang: string = activeLanguage()): string {
  return new Intl.NumberFormat(intlLocale(lang)).formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
}

/** The number a decimal entry holds; an empty or unreadable entry counts as 0. */
export function readDecimal(text: string, lang: string = activeLanguage()): number {
  let trimmed = text.trim();
  // One comma and no point is that language's decimal mark; English keeps reading it as unreadable.
  if (decimalMark(lang) === ',' && /^[^.,]*,[^.,]*$/.test(trimmed)) trimmed = trimmed.replace(',', '.');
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
export const emptyProblem = (label: string): string => formatMessage(m.empty, { label });

/** Why a form cannot be saved: a number entry that does not hold a number above 0. */
export const notAboveZeroProblem = (label: string): string => formatMessage(m.notAboveZero, { label });

/** A stored number as a number box shows it for editing, with the language's decimal mark; absent shows as empty. */
export function entryText(value: number | undefined, lang: string = activeLanguage()): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return '';
  const text = String(value);
  return decimalMark(lang) === ',' && !/e/i.test(text) ? text.replace('.', ',') : text;
}
