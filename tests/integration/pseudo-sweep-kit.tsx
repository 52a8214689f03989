// @vitest-environment jsdom
// The pseudo-language sweep's harness, shared by the sweep files of each area: renders each screen
// in the pseudo-language and lists any visible text, accessible name, tooltip or placeholder still
// made of plain English words. Texts a screen shows from its records are given with the screen.
import * as React from 'react';
import { afterAll, afterEach, beforeAll, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { activateCatalogue } from '@/i18n/catalogue';
import { pseudoCatalogue } from '@/i18n/pseudo';
import english from '@/i18n/catalogues/en.json';
import { installLayoutShims } from '@/accounts/sign-in/test-shims';

export interface SweptScreen {
  name: string;
  render: () => React.ReactElement;
  /** Texts that come from the records the screen was given. */
  records?: readonly string[];
  /** Brings the screen to the state to look at. */
  before?: (user: ReturnType<typeof userEvent.setup>) => Promise<void>;
}

/** Visible texts and the names a screen reader or tooltip gives, with the records taken out. */
export function englishLeftovers(records: readonly string[]): string[] {
  const found: string[] = [];
  const look = (text: string | null) => {
    if (!text) return;
    let rest = text;
    // Longest first, so a record inside another ("President" in "Vice President") leaves nothing behind.
    for (const record of [...records].sort((a, b) => b.length - a.length)) rest = rest.split(record).join(' ');
    if (/[A-Za-z]{2,}/.test(rest)) found.push(text.trim());
  };
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement?.closest('script,style,[hidden]')) continue;
    look(node.textContent);
  }
  for (const element of document.body.querySelectorAll('[aria-label],[title],[placeholder]')) {
    for (const attribute of ['aria-label', 'title', 'placeholder']) look(element.getAttribute(attribute));
  }
  return [...new Set(found)];
}

/** Call inside a describe: activates the pseudo-language around its tests. */
export function usePseudoLanguage(): void {
  beforeAll(() => {
    installLayoutShims();
    const messages: Record<string, { defaultMessage: string }> = english;
    activateCatalogue('pseudo', pseudoCatalogue(Object.fromEntries(Object.entries(messages).map(([id, m]) => [id, m.defaultMessage]))));
  });
  afterEach(cleanup);
  afterAll(() => activateCatalogue('en', {}));
}

/** One test per screen: rendered in the pseudo-language, it shows no English. */
export function sweepEach(screens: readonly SweptScreen[]): void {
  it.each(screens.map((s) => [s.name, s] as const))('finds no English on the %s', async (_name, swept) => {
    render(swept.render());
    await act(async () => {
      await swept.before?.(userEvent.setup());
    });
    // The screen did render in the pseudo-language; an empty page would pass for the wrong reason.
    expect(document.body.textContent).toMatch(/\[[^\]]*·+\]/);
    expect({ screen: swept.name, english: englishLeftovers(swept.records ?? []) }).toEqual({ screen: swept.name, english: [] });
  });
}
