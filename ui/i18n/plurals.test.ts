import { afterAll, describe, expect, it } from 'vitest';
import { activateCatalogue, formatMessage } from './catalogue';
import { loadCatalogue } from './load';

// The history dialog names its list by the number of changes; Arabic has six plural forms and
// Russian three (with "other" for fractions), and both show Latin digits.
const changes = { id: 'kit.history.changes', defaultMessage: '{count, plural, one {# change} other {# changes}}' };

async function inLanguage(lang: string, counts: number[]): Promise<string[]> {
  activateCatalogue(lang, await loadCatalogue(lang));
  return counts.map((count) => formatMessage(changes, { count }));
}

afterAll(() => activateCatalogue('en', {}));

describe('plural forms', () => {
  const counts = [0, 1, 2, 3, 11, 100, 101];

  it('follow Arabic: zero, one, two, few, many, other', async () => {
    expect(await inLanguage('ar', counts)).toEqual([
      'لا تغييرات',
      'تغيير واحد',
      'تغييران',
      '3 تغييرات',
      '11 تغييرًا',
      '100 تغيير',
      '101 تغيير',
    ]);
  });

  it('follow Russian: one, few, many', async () => {
    expect(await inLanguage('ru', counts)).toEqual([
      '0 изменений',
      '1 изменение',
      '2 изменения',
      '3 изменения',
      '11 изменений',
      '100 изменений',
      '101 изменение',
    ]);
  });

  it('stay as English writes them in English', async () => {
    expect(await inLanguage('en', [0, 1, 2])).toEqual(['0 changes', '1 change', '2 changes']);
  });
});
