// Texts that data code hands up to the screens. The data floor sits below the catalogues and
// cannot format a message itself, so what it has to say (a refusal, a read-only reason, the name
// of a cause of death or an invoice state) it returns as a Wording: the message — a stable id and
// its English in ICU MessageFormat, declared with `defineMessages` like every other text — and
// the values of its placeholders. The screen formats it in the language in force with
// `t(wording)` (React) or `formatWording(wording)` (ui/i18n/catalogue.ts). A command that refuses
// throws a Refusal, whose wording the screen shows the same way.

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

/** A message with the values of its placeholders, formatted by whoever shows it. */
export interface Wording {
  readonly message: Message;
  readonly values?: MessageValues;
}

export const wording = (message: Message, values?: MessageValues): Wording => (values ? { message, values } : { message });

export const isWording = (value: unknown): value is Wording =>
  typeof value === 'object' && value !== null && typeof (value as Partial<Wording>).message?.id === 'string';

/**
 * The English with its simple placeholders filled: for logs and an Error's own message only,
 * never for the screen (it knows no plurals or selects).
 */
export function englishOf({ message, values = {} }: Wording): string {
  return message.defaultMessage.replace(/\{(\w+)\}/g, (whole, name: string) => (Object.hasOwn(values, name) ? String(values[name]) : whole));
}

/** A command's refusal: the screen shows its wording; `message` keeps the English for logs. */
export class Refusal extends Error {
  override name = 'Refusal';
  constructor(readonly wording: Wording) {
    super(englishOf(wording));
  }
}
