import { afterEach, describe, expect, it } from 'vitest';
import { activateCatalogue } from '@/i18n/catalogue';
import russian from '@/i18n/catalogues/ru.json';
import { DEFAULT_WATER_RANGES, readingFiguresText, safeRangeText, WATER_PARAMETERS } from '@/data/water';
import { deathRecordedText } from './products';
import { readingFiguresWords, safeRangeWords } from './water-texts';

afterEach(() => activateCatalogue('en', {}));

describe("the registers' water and death texts", () => {
  it('say in English what the data floor says', () => {
    const readings = [{}, { oxygen: 2.1, ph: 7.2 }, { temperature: 29, ammonia: 0.02, salinity: 12.345 }];
    for (const reading of readings) expect(readingFiguresWords(reading, DEFAULT_WATER_RANGES)).toBe(readingFiguresText(reading, DEFAULT_WATER_RANGES));
    const ranges = [{ min: 25, max: 32 }, { min: 4 }, { max: 1 }, {}];
    for (const range of ranges) for (const parameter of WATER_PARAMETERS) expect(safeRangeWords(range, parameter)).toBe(safeRangeText(range, parameter));
  });

  it.each([
    [1, 'Записана 1 погибшая рыба для Карп'],
    [3, 'Записаны 3 погибшие рыбы для Карп'],
    [11, 'Записано 11 погибших рыб для Карп'],
    [21, 'Записана 21 погибшая рыба для Карп'],
    [2.5, 'Записано 2.5 погибшей рыбы для Карп'],
  ])('count %s dead fish by Russian plural rules', (quantity, text) => {
    activateCatalogue('ru', russian);
    expect(deathRecordedText({ quantity, productName: 'Карп' })).toBe(text);
  });
});
