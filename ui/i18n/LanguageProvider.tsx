import * as React from 'react';
import { Direction } from 'radix-ui';
import { readKey, writeKey } from '@/data/key-value';
import { directionOf } from './languages';
import { hasTable, translate } from './translations';

export const LANGUAGE_KEY = 'fp.language';

export interface LanguageContextValue {
  lang: string;
  setLang: (code: string) => void;
  t: (text: string) => string;
}

// Outside the provider (sign-in screen, loading placeholders) everything stays English.
const englishOnly: LanguageContextValue = { lang: 'en', setLang: () => {}, t: (text) => text };

const LanguageContext = React.createContext<LanguageContextValue>(englishOnly);

export function storedLanguage(): string {
  try {
    const code = readKey(LANGUAGE_KEY);
    return code && hasTable(code) ? code : 'en';
  } catch {
    return 'en';
  }
}

function applyToDocument(code: string): void {
  const root = document.documentElement;
  root.lang = code;
  root.dir = directionOf(code);
}

export function LanguageProvider({ children }: { children: React.ReactNode }) {
  const [lang, setCurrent] = React.useState(storedLanguage);

  // Layout effect so the first paint already has the right direction.
  React.useLayoutEffect(() => applyToDocument(lang), [lang]);
  // Screens outside the layout (the sign-in screen) are English and left to right.
  React.useLayoutEffect(() => () => applyToDocument('en'), []);

  const value = React.useMemo<LanguageContextValue>(
    () => ({
      lang,
      t: (text) => translate(lang, text),
      setLang: (code) => {
        try {
          writeKey(LANGUAGE_KEY, code);
        } catch {
          // A full or blocked store still lets the language change for this page.
        }
        setCurrent(code);
      },
    }),
    [lang],
  );

  // Radix parts (tabs, pick lists, menus) set their own `dir` attribute from this provider and
  // would otherwise lay themselves out left to right on an Arabic or Urdu page.
  return (
    <LanguageContext.Provider value={value}>
      <Direction.DirectionProvider dir={directionOf(lang)}>{children}</Direction.DirectionProvider>
    </LanguageContext.Provider>
  );
}

export function useLanguage(): LanguageContextValue {
  return React.useContext(LanguageContext);
}
