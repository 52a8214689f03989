import { describe, expect, it } from 'vitest';
import { entryText, isFilled, isPositiveEntry, readDecimal } from './decimal-entry';
import { LANGUAGES } from '@/i18n/languages';

describe('readDecimal', () => {
  it.each([
    ['12', 12],
    ['2.5', 2.5],
    [' 2.5 ', 2.5],
    ['.5', 0.5],
    ['5.', 5],
    ['-3', -3],
    ['1e3', 1000],
    ['0', 0],
    ['', 0],
    ['   ', 0],
    ['abc', 0],
    ['12abc', 0],
    ['2,5', 0],
    ['0x10', 0],
    ['Infinity', 0],
    ['1e999', 0],
  ])('%j reads as %d', (text, value) => {
    expect(readDecimal(text)).toBe(value);
  });
});

describe('enabling rules of entries', () => {
  it.each([
    ['2.5', true],
    ['0.001', true],
    ['0', false],
    ['', false],
    ['  ', false],
    ['-1', false],
    ['x', false],
  ])('%j is a positive entry: %s', (text, positive) => {
    expect(isPositiveEntry(text)).toBe(positive);
  });

  it('counts a text of blanks as empty', () => {
    expect(isFilled(' \t ')).toBe(false);
    expect(isFilled(' a ')).toBe(true);
  });

  it('shows a stored number for editing as it reads back', () => {
    expect(entryText(2.5)).toBe('2.5');
    expect(readDecimal(entryText(0.1 + 0.2))).toBe(0.1 + 0.2);
    expect(entryText(undefined)).toBe('');
  });
});

describe('decimal comma', () => {
  const commaLanguages = ['de', 'es', 'fr', 'pt', 'it', 'ru', 'tr'];

  it.each(LANGUAGES.map((l) => l.code))('in %s reads what its keyboard types as the number English stores', (lang) => {
    const comma = commaLanguages.includes(lang);
    expect(readDecimal('2.5', lang)).toBe(2.5);
    expect(readDecimal(' 2,5 ', lang)).toBe(comma ? 2.5 : 0);
    expect(readDecimal(',5', lang)).toBe(comma ? 0.5 : 0);
    // A comma and a point together, or two commas, stay unreadable rather than guessed at.
    expect(readDecimal('1.234,5', lang)).toBe(0);
    expect(readDecimal('1,2,3', lang)).toBe(0);
    expect(readDecimal(entryText(0.1 + 0.2, lang), lang)).toBe(0.1 + 0.2);
    expect(entryText(2.5, lang)).toBe(comma ? '2,5' : '2.5');
  });
});
