import * as React from 'react';
import { Direction } from 'radix-ui';
import { readKey, writeKey } from '@/data/key-value';
import { activateCatalogue, activeLanguage, formatMessage, formatParts, formatWording } from './catalogue';
import { LABELS } from './labels';
import { directionOf, isLanguageCode } from './languages';
import { hasCatalogue, loadCatalogue } from './load';
import type { Message, MessageValues, Wording } from './messages';

export const LANGUAGE_KEY = 'fp.language';

/**
 * A message with its values, what data code said (a Wording), or one of the shared labels by its
 * English text (any other text is returned as it is).
 */
export interface Translate {
  (text: string): string;
  (message: Message, values?: MessageValues): string;
  (wording: Wording): string;
}

export interface LanguageContextValue {
  lang: string;
  setLang: (code: string) => void;
  t: Translate;
}

const translate: Translate = (text: string | Message | Wording, values?: MessageValues): string => {
  if (typeof text !== 'string') return 'message' in text ? formatWording(text) : formatMessage(text, values);
  return Object.hasOwn(LABELS, text) ? formatMessage(LABELS[text as keyof typeof LABELS]) : text;
};

// Outside the provider (component tests) texts follow whichever catalogue is in force, English
// unless a test put another one in force; the language cannot be changed there.
const outsideProvider: LanguageContextValue = { lang: 'en', setLang: () => {}, t: translate };

const LanguageContext = React.createContext<LanguageContextValue>(outsideProvider);

export function storedLanguage(): string {
  try {
    const code = readKey(LANGUAGE_KEY);
    return code && isLanguageCode(code) && hasCatalogue(code) ? code : 'en';
  } catch {
    return 'en';
  }
}

function applyToDocument(code: string): void {
  const root = document.documentElement;
  root.lang = code;
  root.dir = directionOf(code);
}

/**
 * Holds the interface language for everything under it. Only `fallback` renders until the stored
 * language's catalogue is in force, so no screen flashes in English first; a switch keeps the
 * current screen until the new catalogue has arrived, then renders it again.
 */
export function LanguageProvider({ children, fallback = null }: { children: React.ReactNode; fallback?: React.ReactNode }) {
  const [lang, setCurrent] = React.useState<string | null>(() => {
    const stored = storedLanguage();
    return activeLanguage() === stored && loadedOnce.has(stored) ? stored : null;
  });
  // The last choice wins when catalogues arrive out of order.
  const wanted = React.useRef<string>(lang ?? storedLanguage());

  const switchTo = React.useCallback(async (code: string) => {
    wanted.current = code;
    let catalogue;
    try {
      catalogue = await loadCatalogue(code);
    } catch (error) {
      console.error(error);
      if (code !== 'en') return switchTo('en');
      catalogue = {};
    }
    if (wanted.current !== code) return;
    activateCatalogue(code, catalogue);
    loadedOnce.add(code);
    setCurrent(code);
  }, []);

  React.useEffect(() => {
    if (lang === null) void switchTo(wanted.current);
    // Only the first catalogue is fetched here; later ones by setLang.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Layout effect so the first paint already has the right direction.
  React.useLayoutEffect(() => {
    if (lang !== null) applyToDocument(lang);
  }, [lang]);
  React.useLayoutEffect(() => () => applyToDocument('en'), []);

  const value = React.useMemo<LanguageContextValue>(
    () => ({
      lang: lang ?? 'en',
      // A new function per language, so parts memoised on `t` render again after a switch.
      t: (text: string | Message | Wording, values?: MessageValues) => translate(text as Message, values),
      setLang: (code) => {
        if (!isLanguageCode(code)) return;
        try {
          writeKey(LANGUAGE_KEY, code);
        } catch {
          // A full or blocked store still lets the language change for this page.
        }
        void switchTo(code);
      },
    }),
    [lang, switchTo],
  );

  if (lang === null) return <>{fallback}</>;
  // Radix parts (tabs, pick lists, menus) set their own `dir` attribute from this provider and
  // would otherwise lay themselves out left to right on an Arabic or Urdu page.
  return (
    <LanguageContext.Provider value={value}>
      <Direction.DirectionProvider dir={directionOf(lang)}>{children}</Direction.DirectionProvider>
    </LanguageContext.Provider>
  );
}

/** Languages whose catalogue this page has put in force at least once. */
const loadedOnce = new Set<string>();

export function useLanguage(): LanguageContextValue {
  return React.useContext(LanguageContext);
}

/** A message whose placeholders are filled with elements (a bold name, a link), e.g. `<Sentence message={m.x} values={{ name: <b>Ada</b> }} />`. */
export function Sentence({ message, values }: { message: Message; values: Record<string, React.ReactNode> }) {
  useLanguage();
  return (
    <>
      {formatParts<React.ReactNode>(message, values as Record<string, React.ReactNode | string | number>).map((part, i) => (
        <React.Fragment key={i}>{part}</React.Fragment>
      ))}
    </>
  );
}
