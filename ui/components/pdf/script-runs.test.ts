import { describe, expect, it } from 'vitest';
import { facesOf, isLatinOnly, visualRuns } from './script-runs';

const runs = (line: string) => visualRuns(line).map((r) => `${r.face}${r.rtl ? '←' : '→'}${r.text}`);

describe('script runs', () => {
  it('leaves Latin text, accents, currency signs and punctuation to the Latin face alone', () => {
    expect(isLatinOnly('Çağrı Ọ̀ṣun — ₦1,250 • 12 m² × 3')).toBe(true);
    expect(isLatinOnly('Иван')).toBe(false);
    expect([...facesOf(['Tilapia', 'Иван Петров', 'Γιώργος', 'राम', 'محمد', '王伟', '김민준', 'やまだ'])].sort()).toEqual([
      'arabic',
      'cjk',
      'devanagari',
      'greek-cyrillic',
    ]);
  });

  it.each([
    // One face, one direction: spaces between words of a script stay in the run.
    ['Иван Петров', ['greek-cyrillic→Иван Петров']],
    ['राम कुमार', ['devanagari→राम कुमार']],
    ['محمد علي', ['arabic←محمد علي']],
    // Each script in its own face, spaces at the seams in the Latin one.
    ['Pond A — पोखर 3 — 池塘', ['latin→Pond A — ', 'devanagari→पोखर', 'latin→ 3 — ', 'cjk→池塘']],
    // A Latin line keeps its words in order; the year after the Arabic month goes to its left.
    ['Period: مارس 2025', ['latin→Period: ', 'latin→2025', 'latin← ', 'arabic←مارس']],
    // A right-to-left line reads from the right; its digits still read left to right.
    ['مارس 2025 علي', ['arabic←علي', 'latin← ', 'latin→2025', 'latin← ', 'arabic←مارس']],
  ])('%s', (line, expected) => {
    expect(runs(line)).toEqual(expected);
  });
});
