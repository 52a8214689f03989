import { TRANSLATION_KEYS, type TranslationTable } from './keys';
import { ar, de, es, fr, pt, zh } from './tables-a';
import { hi, it, ja, ru, tr, ur } from './tables-b';

const en = Object.fromEntries(TRANSLATION_KEYS.map((key) => [key, key])) as TranslationTable;

export const TRANSLATIONS: Readonly<Record<string, TranslationTable>> = { en, zh, es, fr, ar, de, pt, ru, it, ja, hi, ur, tr };

export function hasTable(code: string): boolean {
  return Object.hasOwn(TRANSLATIONS, code);
}

/** The text in the given language, or the English text itself when that language has no entry for it. */
export function translate(lang: string, text: string): string {
  if (lang === 'en') return text;
  const table: Readonly<Record<string, string>> | undefined = hasTable(lang) ? TRANSLATIONS[lang] : undefined;
  return table && Object.hasOwn(table, text) ? table[text]! : text;
}
