// The interface language in force and its catalogue, for every text the program writes. Wraps
// FormatJS's intl-messageformat and adds only: one active catalogue for the whole page, a cache of
// formatters per message, Latin digits for every language, and the English wording of the source
// as the fallback. React parts read the language through the LanguageProvider so they render
// again on a switch; notices, refusals and other texts written outside rendering call
// `formatMessage` directly and get the language in force at that moment.
//
// Built catalogues hold messages already parsed (see the catalogue plugin in vite.config.ts), so
// the bundle carries no message parser; tests and the dev server parse the JSON text instead.

import IntlMessageFormat from 'intl-messageformat';
import type { MessageFormatElement } from '@formatjs/icu-messageformat-parser';
import type { Message, MessageValues, Wording } from './messages';

/** One language's messages by id: parsed in a build, message text elsewhere. */
export type Catalogue = Readonly<Record<string, string | MessageFormatElement[]>>;

interface Active {
  lang: string;
  catalogue: Catalogue;
  formatters: Map<string, IntlMessageFormat>;
}

let active: Active = { lang: 'en', catalogue: {}, formatters: new Map() };

/**
 * The locale handed to Intl for a language. Every language shows Latin digits: amounts are typed
 * with them, records and receipts carry them, and Arabic's own default would otherwise turn them
 * into Arabic-Indic ones on screen only.
 */
export function intlLocale(lang: string): string {
  return lang === 'pseudo' ? 'en' : `${lang}-u-nu-latn`;
}

export function activeLanguage(): string {
  return active.lang;
}

/** Puts a language's catalogue in force for every text written from now on. */
export function activateCatalogue(lang: string, catalogue: Catalogue): void {
  active = { lang, catalogue, formatters: new Map() };
}

function formatter(message: Message): IntlMessageFormat | null {
  const cached = active.formatters.get(message.id);
  if (cached) return cached;
  const source = Object.hasOwn(active.catalogue, message.id) ? active.catalogue[message.id]! : message.defaultMessage;
  try {
    const made = new IntlMessageFormat(source, intlLocale(active.lang));
    active.formatters.set(message.id, made);
    return made;
  } catch {
    // Only a built page without the message in its catalogue gets here (it has no parser for
    // the English text); the catalogue test keeps that from shipping.
    return null;
  }
}

/** The message in the language in force, its placeholders filled. */
export function formatMessage(message: Message, values?: MessageValues): string {
  const made = formatter(message);
  if (!made) return message.defaultMessage;
  const text = made.format<string>(values);
  return Array.isArray(text) ? text.join('') : String(text);
}

/** What data code said (a refusal, a reason, a name), in the language in force. */
export function formatWording(wording: Wording): string {
  return formatMessage(wording.message, wording.values);
}

/**
 * The message with values that are not text (a bold name, a link) kept as they are, in the order
 * the language puts them; the literal pieces come out as strings.
 */
export function formatParts<T>(message: Message, values: Record<string, T | string | number>): Array<T | string> {
  const made = formatter(message);
  if (!made) return [message.defaultMessage];
  return made.formatToParts<T>(values as Record<string, T>).map((part) => (typeof part.value === 'string' ? part.value : (part.value as T)));
}
