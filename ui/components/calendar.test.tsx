// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { LanguageProvider } from '@/i18n/LanguageProvider';
import { Calendar } from './calendar';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

describe('Calendar', () => {
  it('marks the chosen day so the selected styles apply', () => {
    render(<Calendar mode="single" selected={new Date(2026, 2, 14)} defaultMonth={new Date(2026, 2, 1)} />);
    const cell = screen.getByText('14', { selector: 'button' }).closest('td')!;
    expect(cell.getAttribute('data-selected')).toBe('true');
  });

  it.each([
    ['de', 'März 2026', 'Mo', 'Zum vorigen Monat'],
    ['ru', 'март 2026', 'пн', 'Предыдущий месяц'],
    ['ar', 'مارس 2026', 'الاثنين', 'الشهر السابق'],
  ])('names the months, weekdays and buttons in %s', async (lang, caption, weekday, previous) => {
    localStorage.setItem('fp.language', lang);
    render(
      <LanguageProvider>
        <Calendar mode="single" defaultMonth={new Date(2026, 2, 1)} />
      </LanguageProvider>,
    );
    expect((await screen.findByRole('grid')).getAttribute('aria-label')).toContain(caption);
    expect(document.body.textContent).toContain(weekday);
    expect(screen.getByRole('button', { name: previous })).toBeTruthy();
  });
});
