import { describe, expect, it } from 'vitest';
import { twoDecimalFigure, groupedAmount, groupedAmountTwoPlaces, plainFigure } from './number-format';
import { currencySign, CURRENCIES, PHONE_CODES, currencyOptionLabel, phoneCodeOptionLabel } from './units';
import { currencyTotals, moneyText, moneyTextTwoPlaces } from './money';
import { groupHash, groupTone, groupTintClass } from './group-tint';
import { fileDate, inputDate, longDate, mediumDate, mediumDateTime, monthText, parseInputDate, shortDay } from './date-format';

describe('twoDecimalFigure', () => {
  it.each([
    [1 / 3, '0.33'],
    [2, '2'],
    [1 / 0, '0'],
    [-1 / 0, '0'],
    [NaN, '0'],
    [3.456, '3.46'],
    [3.1, '3.1'],
    [4.0, '4'],
    [0.125, '0.13'],
    [-0.125, '-0.12'], // halves go towards +∞, not away from zero
    [-1.125, '-1.12'],
    [-0.001, '0'],
    [1234567.891, '1234567.89'],
  ])('%d → %s', (value, text) => {
    expect(twoDecimalFigure(value)).toBe(text);
  });
});

describe('grouped amounts', () => {
  it.each([
    // value, locale, grouped, two places
    [1234567.8915, 'en-US', '1,234,567.892', '1,234,567.89'],
    [1234567.8915, 'de-DE', '1.234.567,892', '1.234.567,89'],
    [1234567.125, 'en-IN', '12,34,567.125', '12,34,567.13'],
    [0.0625, 'en-US', '0.063', '0.06'],
    [-0.0625, 'en-US', '-0.063', '-0.06'],
    [1.125, 'en-US', '1.125', '1.13'],
    [-1.125, 'en-US', '-1.125', '-1.13'], // halves away from zero
    [2.5, 'en-US', '2.5', '2.5'],
    [1000, 'en-US', '1,000', '1,000'],
  ])('%d in %s → %s / %s', (value, locale, grouped, twoPlaces) => {
    expect(groupedAmount(value, locale)).toBe(grouped);
    expect(groupedAmountTwoPlaces(value, locale)).toBe(twoPlaces);
  });

  it('plain figure prints every digit and no grouping', () => {
    expect(plainFigure(0.1 + 0.2)).toBe('0.30000000000000004');
    expect(plainFigure(1234567.5)).toBe('1234567.5');
  });
});

describe('currencies and money', () => {
  it.each([
    ['KES', 'KSh'],
    ['NGN', '₦'],
    ['USD', '$'],
    ['CNY', '¥'],
    ['GHS', '₵'],
    ['XYZ', 'XYZ'],
    ['', ''],
    ['usd', 'usd'],
  ])('sign of %j is %j', (code, sign) => {
    expect(currencySign(code)).toBe(sign);
  });

  it('lists pickers in table order', () => {
    expect(CURRENCIES.map(currencyOptionLabel).slice(0, 3)).toEqual(['₦ NGN', '$ USD', '€ EUR']);
    expect(CURRENCIES.at(-1)!.code).toBe('KES');
    expect(PHONE_CODES.map(phoneCodeOptionLabel)[0]).toBe('+1 USA/Canada');
    expect(PHONE_CODES.at(-1)!.code).toBe('+33');
  });

  it('writes money texts with no blank between sign and amount', () => {
    expect(moneyText('KES', 1250.5, 'en-US')).toBe('KSh1,250.5');
    expect(moneyText('XAF', 3, 'en-US')).toBe('XAF3');
    expect(moneyTextTwoPlaces('USD', 10.005, 'en-US')).toBe('$10.01');
  });

  it.each([
    // code, amount, locale, text, to two places
    ['USD', -132, 'en-US', '-$132', '-$132'],
    ['NGN', -10000.125, 'en-US', '-₦10,000.125', '-₦10,000.13'],
    ['KES', -1250.5, 'de-DE', '-KSh1.250,5', '-KSh1.250,5'],
    // The locale's own minus sign, with the direction mark it brings, still before the currency sign.
    ['EUR', -2.5, 'sv-SE', '−€2,5', '−€2,5'],
    ['USD', -3, 'ar-EG', '\u061C-$٣', '\u061C-$٣'],
    // An amount that rounds to nothing is no loss.
    ['USD', -0.0004, 'en-US', '$0', '$0'],
    ['USD', -0.004, 'en-US', '-$0.004', '$0'],
    ['USD', -0, 'en-US', '$0', '$0'],
  ])('puts the minus sign before the currency sign: %s %d in %s', (code, amount, locale, text, twoPlaces) => {
    expect(moneyText(code, amount, locale)).toBe(text);
    expect(moneyTextTwoPlaces(code, amount, locale)).toBe(twoPlaces);
  });

  it('totals per currency in order of first appearance, never mixing currencies', () => {
    const lines = [
      { currency: 'NGN', amount: 100 },
      { currency: 'USD', amount: 5 },
      { currency: 'NGN', amount: 50 },
      { currency: 'EUR', amount: 1 },
      { currency: 'USD', amount: 2.5 },
    ];
    expect(currencyTotals(lines, (l) => l.amount)).toEqual([
      { currency: 'NGN', sum: 150 },
      { currency: 'USD', sum: 7.5 },
      { currency: 'EUR', sum: 1 },
    ]);
    expect(currencyTotals([], () => 1)).toEqual([]);
  });
});

describe('group tint', () => {
  // Expected hashes computed independently from the UTF-16 code units.
  it.each([
    ['', 0, 'blue'],
    ['A', 65, 'teal'],
    ['INV-001', 2677144117, 'indigo'],
    ['(no-invoice)-17', 2838058771, 'green'],
    ['S-2025-0042', 1486751952, 'purple'],
    ['ü€x', 501576, 'orange'],
    ['🐟 pond 9', 2332113196, 'orange'],
  ])('%j hashes to %d, tone %s', (key, hash, tone) => {
    expect(groupHash(key)).toBe(hash);
    expect(groupTone(key)).toBe(tone);
    expect(groupTintClass(key)).toContain(`bg-${tone}-`);
    expect(groupTintClass(key)).toContain(`border-${tone}-`);
  });
});

describe('date texts', () => {
  const moment = new Date(2025, 0, 5, 15, 4, 5).getTime();

  it('writes US-English patterns in local time', () => {
    expect(mediumDate(moment)).toBe('Jan 5, 2025');
    expect(longDate(moment)).toBe('January 5th, 2025');
    expect(monthText(moment)).toBe('Jan 2025');
    expect(shortDay(moment)).toBe('Jan 5');
    expect(mediumDateTime(moment)).toBe('Jan 5, 2025, 3:04:05 PM');
    expect(fileDate(moment)).toBe('20250105');
    expect(inputDate(moment)).toBe('2025-01-05');
    expect(longDate(new Date(2025, 1, 22))).toBe('February 22nd, 2025');
  });

  it.each([
    ['2025-01-05', new Date(2025, 0, 5).getTime()],
    ['2024-02-29', new Date(2024, 1, 29).getTime()],
    ['2025-02-29', null],
    ['2025-1-5', null],
    ['', null],
  ])('reads date box value %j as the start of that local day', (text, expected) => {
    expect(parseInputDate(text)).toBe(expected);
  });
});
