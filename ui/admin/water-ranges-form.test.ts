import { describe, expect, it } from 'vitest';
import { DEFAULT_WATER_RANGES } from '@/data/water';
import { DEFAULT_FEEDING_RATES } from '@/reporting/feeding-guide';
import { rangesFormOf, rangesProblems, rangesToWrite, ratesFormOf, ratesProblems, ratesToWrite } from './water-ranges-form';

describe('the safe-range and feeding-rate forms of Settings', () => {
  it('reads the ranges back as they were shown, a blank side as no limit', () => {
    const form = rangesFormOf(DEFAULT_WATER_RANGES);
    expect(rangesToWrite(form)).toEqual(DEFAULT_WATER_RANGES);
    expect(rangesToWrite({ ...form, oxygen: { min: '3.5', max: '' } }).oxygen).toEqual({ min: 3.5 });
  });

  it.each([
    ['a word', { ph: { min: 'six', max: '9' } }, ['pH: the limits must be numbers']],
    ['a lowest above the highest', { temperature: { min: '31', max: '30' } }, ['Temperature: the lowest value is above the highest']],
    ['equal limits', { temperature: { min: '28', max: '28' } }, []],
  ])('refuses %s', (_, change, problems) => {
    expect(rangesProblems({ ...rangesFormOf(DEFAULT_WATER_RANGES), ...change })).toEqual(problems);
  });

  it('keeps the classes and bands and takes the rates typed, each from 0 to 50', () => {
    const form = ratesFormOf(DEFAULT_FEEDING_RATES);
    expect(ratesToWrite(form, DEFAULT_FEEDING_RATES)).toEqual(DEFAULT_FEEDING_RATES);
    const typed = form.map((row, r) => row.map((cell, c) => (r === 1 && c === 2 ? '5.5' : cell)));
    expect(ratesToWrite(typed, DEFAULT_FEEDING_RATES).rates[1]).toEqual([2, 4, 5.5, 4]);
    expect(ratesProblems(typed)).toEqual([]);
    for (const slip of ['', 'x', '-1', '51']) expect(ratesProblems([[slip]])).toHaveLength(1);
  });
});
