import { afterAll, describe, expect, it } from 'vitest';
import { activateCatalogue, formatMessage } from './catalogue';
import { loadCatalogue } from './load';

// The Columns choice says how many columns are folded away; Arabic has six plural forms and
// Russian three (with "other" for fractions), and both show Latin digits.
const changes = { id: 'kit.columns.folded', defaultMessage: '({count, plural, one {# folded} other {# folded}})' };

async function inLanguage(lang: string, counts: number[]): Promise<string[]> {
  activateCatalogue(lang, await loadCatalogue(lang));
  return counts.map((count) => formatMessage(changes, { count }));
}

afterAll(() => activateCatalogue('en', {}));

describe('plural forms', () => {
  const counts = [0, 1, 2, 3, 11, 100, 101];

  it('follow Arabic: zero, one, two, few, many, other', async () => {
    expect(await inLanguage('ar', counts)).toEqual([
      '(لا أعمدة مخفية)',
      '(عمود مخفي)',
      '(عمودان مخفيان)',
      '(3 أعمدة مخفية)',
      '(11 عمودًا مخفيًا)',
      '(100 عمود مخفي)',
      '(101 عمود مخفي)',
    ]);
  });

  it('follow Russian: one, few, many', async () => {
    expect(await inLanguage('ru', counts)).toEqual([
      '(скрыто 0 столбцов)',
      '(скрыт 1 столбец)',
      '(скрыто 2 столбца)',
      '(скрыто 3 столбца)',
      '(скрыто 11 столбцов)',
      '(скрыто 100 столбцов)',
      '(скрыт 101 столбец)',
    ]);
  });

  it('stay as English writes them in English', async () => {
    expect(await inLanguage('en', [1, 2])).toEqual(['(1 folded)', '(2 folded)']);
  });
});
