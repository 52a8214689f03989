// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { activateCatalogue } from './catalogue';
import { Direction } from 'radix-ui';
import { LANGUAGE_KEY, LanguageProvider, useLanguage } from './LanguageProvider';

function Probe() {
  const { lang, t, setLang } = useLanguage();
  return (
    <div>
      <span data-testid="lang">{lang}</span>
      <span data-testid="text">{t('Ponds')}</span>
      <span data-testid="parts-direction">{Direction.useDirection()}</span>
      <button onClick={() => setLang('ar')}>ar</button>
      <button onClick={() => setLang('de')}>de</button>
    </div>
  );
}

beforeEach(() => {
  activateCatalogue('en', {});
  localStorage.clear();
  document.documentElement.removeAttribute('lang');
  document.documentElement.removeAttribute('dir');
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('LanguageProvider', () => {
  it.each([
    ['absent', null],
    ['a code outside the list', 'xx'],
    ['an inherited property name', 'constructor'],
  ])('starts in English when the stored code is %s', async (_case, stored) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_KEY, stored);
    render(<LanguageProvider><Probe /></LanguageProvider>);
    expect((await screen.findByTestId('lang')).textContent).toBe('en');
    expect(screen.getByTestId('text').textContent).toBe('Ponds');
    expect(document.documentElement.lang).toBe('en');
    expect(document.documentElement.dir).toBe('ltr');
  });

  it('starts in the stored language, rendering nothing before its catalogue, and hands the document back in English when removed', async () => {
    localStorage.setItem(LANGUAGE_KEY, 'ur');
    const { unmount } = render(<LanguageProvider><Probe /></LanguageProvider>);
    expect(screen.queryByTestId('text')).toBeNull();
    expect((await screen.findByTestId('text')).textContent).toBe('تالاب');
    expect(document.documentElement.dir).toBe('rtl');
    unmount();
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(['en', 'ltr']);
  });

  it('switches texts and direction once the catalogue is in and remembers the choice', async () => {
    render(<LanguageProvider><Probe /></LanguageProvider>);
    const ar = await screen.findByText('ar');
    act(() => ar.click());
    await screen.findByText('البرك');
    expect(document.documentElement.lang).toBe('ar');
    expect(document.documentElement.dir).toBe('rtl');
    expect(screen.getByTestId('parts-direction').textContent).toBe('rtl');
    expect(localStorage.getItem(LANGUAGE_KEY)).toBe('ar');

    act(() => screen.getByText('de').click());
    await screen.findByText('Teiche');
    expect(document.documentElement.dir).toBe('ltr');
    expect(screen.getByTestId('parts-direction').textContent).toBe('ltr');
    expect(localStorage.getItem(LANGUAGE_KEY)).toBe('de');
  });

  it('still changes the language when the choice cannot be stored', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    render(<LanguageProvider><Probe /></LanguageProvider>);
    const de = await screen.findByText('de');
    act(() => de.click());
    await screen.findByText('Teiche');
  });

  it('keeps everything English outside a provider, where setLang does nothing', () => {
    render(<Probe />);
    act(() => screen.getByText('de').click());
    expect(screen.getByTestId('lang').textContent).toBe('en');
    expect(screen.getByTestId('text').textContent).toBe('Ponds');
    expect(localStorage.getItem(LANGUAGE_KEY)).toBeNull();
  });
});
