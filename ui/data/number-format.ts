// The four number forms the screens use by name.

/** Two decimals at most, halves towards +∞, shortest form: 3.456 → "3.46", 4.0 → "4". */
export function twoDecimalFigure(value: number): string {
  if (!Number.isFinite(value)) return '0';
  const rounded = Math.round(value * 100) / 100;
  // Math.round(-0.001 * 100) is -0; String(-0) is already "0".
  return String(rounded);
}

const groupedFormats = new Map<string, Intl.NumberFormat>();

function groupedFormat(maximumFractionDigits: number, locale?: string): Intl.NumberFormat {
  const key = `${locale ?? ''}|${maximumFractionDigits}`;
  let format = groupedFormats.get(key);
  if (!format) {
    // halfExpand (halves away from zero) is also Intl's default; named here because it is the rule.
    const options: Intl.NumberFormatOptions & { roundingMode: string } = {
      useGrouping: true,
      minimumFractionDigits: 0,
      maximumFractionDigits,
      roundingMode: 'halfExpand',
    };
    format = new Intl.NumberFormat(locale, options);
    groupedFormats.set(key, format);
  }
  return format;
}

/** Digit grouping of the user's locale, at most three fraction digits, halves away from zero. */
export function groupedAmount(value: number, locale?: string): string {
  return groupedFormat(3, locale).format(value);
}

/** As groupedAmount, with at most two fraction digits. */
export function groupedAmountTwoPlaces(value: number, locale?: string): string {
  return groupedFormat(2, locale).format(value);
}

/**
 * groupedAmount (or, with `places` 2, groupedAmountTwoPlaces) cut where its digits start: `sign` is
 * the locale's minus sign with any direction mark it brings ("-", "−", "\u061C-"), empty for an amount
 * of zero or more and for one that rounds to zero; `digits` is the rest. Money puts its currency sign
 * between the two.
 */
export function signedGroupedAmount(value: number, locale?: string, places: 2 | 3 = 3): { sign: string; digits: string } {
  const format = groupedFormat(places, locale);
  const parts = format.formatToParts(value);
  const first = parts.findIndex((part) => part.type !== 'minusSign' && part.type !== 'literal');
  const digits = parts.slice(first).map((part) => part.value).join('');
  if (value >= 0 || Number.isNaN(value) || digits === format.format(0)) return { sign: '', digits };
  return { sign: parts.slice(0, first).map((part) => part.value).join(''), digits };
}

/** The shortest text that reads back to the same number, ungrouped (0.1 + 0.2 shows every digit). */
export function plainFigure(value: number): string {
  return String(value);
}
