// A language for tests only: every letter accented, every message bracketed and about 40 % longer,
// so a text that skipped the catalogues stands out as plain English and a control too narrow for
// a long translation shows it. Built from the English catalogue; never shipped.
import { parse, TYPE, type MessageFormatElement } from '@formatjs/icu-messageformat-parser';
import type { Catalogue } from './catalogue';

const PLAIN = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
const ACCENTED = 'àƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ';

export function accent(text: string): string {
  return [...text].map((c) => {
    const at = PLAIN.indexOf(c);
    return at < 0 ? c : [...ACCENTED][at]!;
  }).join('');
}

function accentElements(elements: MessageFormatElement[]): MessageFormatElement[] {
  return elements.map((element) => {
    if (element.type === TYPE.literal) return { ...element, value: accent(element.value) };
    if (element.type === TYPE.plural || element.type === TYPE.select) {
      const options = Object.fromEntries(
        Object.entries(element.options).map(([key, option]) => [key, { ...option, value: accentElements(option.value) }]),
      );
      return { ...element, options };
    }
    return element;
  });
}

function literalLength(elements: MessageFormatElement[]): number {
  return elements.reduce((sum, e) => sum + (e.type === TYPE.literal ? e.value.length : e.type === TYPE.argument ? 4 : 0), 0);
}

/** One English message in the pseudo-language. */
export function pseudoMessage(english: string): MessageFormatElement[] {
  const elements = parse(english, { ignoreTag: true });
  const padding = '·'.repeat(Math.max(1, Math.ceil(literalLength(elements) * 0.4)));
  return [
    { type: TYPE.literal, value: '[' },
    ...accentElements(elements),
    { type: TYPE.literal, value: ` ${padding}]` },
  ];
}

/** The whole pseudo catalogue from the English one (id → English text). */
export function pseudoCatalogue(english: Readonly<Record<string, string>>): Catalogue {
  return Object.fromEntries(Object.entries(english).map(([id, text]) => [id, pseudoMessage(text)]));
}
