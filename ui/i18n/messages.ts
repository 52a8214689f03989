// How a text of the program is written in the source: an id that stays put, and the English
// wording in ICU MessageFormat ("{count, plural, one {# pond} other {# ponds}}"). The extraction
// command (`npm run i18n:extract`) collects every `defineMessages` call into catalogues/en.json;
// the other languages translate that file id by id.

export interface Message {
  id: string;
  defaultMessage: string;
  /** A note for translators when the English alone is ambiguous. */
  description?: string;
}

/** The values a message's placeholders take. */
export type MessageValues = Record<string, string | number | Date>;

/** Declares a group of messages; returns them unchanged (the extractor reads the call). */
export function defineMessages<K extends string>(messages: Record<K, Message>): Record<K, Message> {
  return messages;
}
