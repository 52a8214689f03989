import { describe, expect, it } from 'vitest';
import { COUNTRIES, REVENUE_RANGES, ROLES } from './choices';
import { searchCountries } from './country-search';

describe('country list', () => {
  it('is alphabetical with Other last', () => {
    expect(COUNTRIES).toHaveLength(54);
    expect(COUNTRIES.at(-1)).toBe('Other');
    const named = COUNTRIES.slice(0, -1);
    expect(named).toEqual([...named].sort((a, b) => a.localeCompare(b)));
    expect(new Set(COUNTRIES).size).toBe(54);
  });

  it('keeps the role and revenue lists in their given order', () => {
    expect(ROLES[0]).toBe('Chief Executive Officer (CEO)');
    expect(ROLES.at(-1)).toBe('Other');
    expect(ROLES).toHaveLength(18);
    expect(REVENUE_RANGES).toHaveLength(7);
    expect(REVENUE_RANGES.at(-1)).toBe('$100,000,000 and above');
  });
});

describe('searchCountries', () => {
  it.each([
    // query, must be included, must be excluded
    ['nga', ['Nigeria'], ['Norway', 'Ghana']],
    ['NGA', ['Nigeria'], ['Norway']],
    ['uk', ['United Kingdom'], ['Uganda']],
    ['zz', [], COUNTRIES],
    ['new z', ['New Zealand'], ['Netherlands']],
  ])('"%s" keeps names holding the characters in order', (query, kept, dropped) => {
    const found = searchCountries(COUNTRIES, query);
    for (const name of kept) expect(found).toContain(name);
    for (const name of dropped) expect(found).not.toContain(name);
    for (const name of found) {
      // every result really is an in-order match
      let from = 0;
      for (const ch of query.toLowerCase()) {
        from = name.toLowerCase().indexOf(ch, from) + 1;
        expect(from).toBeGreaterThan(0);
      }
    }
  });

  it.each([
    ['in', 'India'], // name starts with the query
    ['arab', 'Saudi Arabia'], // a word starts with it, ahead of names that only scatter it
    ['land', 'Finland'], // held as a block: Finland before the alphabetically later Ireland/Poland ties
    ['ngr', 'Nigeria'], // tightest scattered placement wins over an earlier, looser one
  ])('ranks "%s" with %s first', (query, best) => {
    expect(searchCountries(COUNTRIES, query)[0]).toBe(best);
  });

  it('prefers a word start over a block inside a word', () => {
    const found = searchCountries(COUNTRIES, 'kor');
    expect(found.indexOf('South Korea')).toBeLessThan(found.indexOf('Morocco') === -1 ? Infinity : found.indexOf('Morocco'));
    const states = searchCountries(COUNTRIES, 'sta');
    expect(states.indexOf('United States')).toBeLessThan(states.indexOf('Pakistan'));
  });

  it('returns the whole list for an empty or blank query', () => {
    expect(searchCountries(COUNTRIES, '')).toEqual(COUNTRIES);
    expect(searchCountries(COUNTRIES, '  ')).toEqual(COUNTRIES);
  });
});
