// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, Navigate, Route, Routes, useNavigate } from 'react-router';
import { SidebarProvider } from '@/components/sidebar';
import { AppSidebar } from './AppSidebar';
import { LanguageProvider } from '@/i18n/LanguageProvider';

let navigate: ReturnType<typeof useNavigate>;
function CaptureNavigate() {
  navigate = useNavigate();
  return null;
}

async function renderSidebar(path: string, { isStaff = false } = {}) {
  const rendered = render(
    <MemoryRouter initialEntries={[path]}>
      <LanguageProvider>
        <SidebarProvider>
          <CaptureNavigate />
          <Routes>
            <Route path="/register" element={<Navigate to="/register/items" replace />} />
            <Route path="*" element={<AppSidebar isStaff={isStaff} />} />
          </Routes>
        </SidebarProvider>
      </LanguageProvider>
    </MemoryRouter>,
  );
  // The provider shows the screen once the stored language's catalogue is in.
  await screen.findAllByRole('link');
  return rendered;
}

const link = (name: string) => screen.getByRole('link', { name });
const registerToggle = () => screen.getByRole('button', { name: /Register|Registro|Kayıt/ });

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('AppSidebar', () => {
  it('starts with the Register group open on a register path and marks only the exact entry', async () => {
    await renderSidebar('/register/vendors');
    expect(registerToggle().getAttribute('aria-expanded')).toBe('true');
    expect(link('Register Vendors').getAttribute('aria-current')).toBe('page');
    expect(link('Register Vendors').getAttribute('data-active')).toBe('true');
    expect(link('Dashboard').getAttribute('data-active')).toBe('false');
  });

  it('marks "Register Items" after the /register redirect', async () => {
    await renderSidebar('/register');
    expect(link('Register Items').getAttribute('data-active')).toBe('true');
  });

  it('starts with the Register group closed elsewhere and leaves it to the user afterwards', async () => {
    await renderSidebar('/purchase');
    expect(registerToggle().getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByRole('link', { name: 'Register Items' })).toBeNull();
    expect(link('Purchase').getAttribute('data-active')).toBe('true');

    // Moving to a register screen does not open it...
    act(() => void navigate('/register/ponds'));
    expect(registerToggle().getAttribute('aria-expanded')).toBe('false');
    // ...the user does, and moving away again does not close it.
    fireEvent.click(registerToggle());
    expect(link('Register Pond').getAttribute('data-active')).toBe('true');
    act(() => void navigate('/'));
    expect(registerToggle().getAttribute('aria-expanded')).toBe('true');
    expect(link('Dashboard').getAttribute('data-active')).toBe('true');
  });

  it('lists the entries in order and leaves the Journal and Settings out for staff', async () => {
    const names = () => screen.getAllByRole('link').map((a) => a.textContent);
    await renderSidebar('/register/items');
    expect(names()).toEqual([
      'Dashboard',
      'Register Items',
      'Register Vendors',
      'Register Pond',
      'Register Product',
      'Register Customer',
      'Purchase',
      'Feed Allocation',
      "Day's Entries",
      'Sales',
      'Expenses',
      'Report',
      'Journal',
      'Settings',
    ]);
    cleanup();
    await renderSidebar('/register/items', { isStaff: true });
    expect(names()).not.toContain('Settings');
    expect(names()).not.toContain('Journal');
    expect(names()).toContain('Register Customer');
    expect(names()).toContain('Report');
    expect(names()).toContain("Day's Entries");
  });

  it('translates the menu and its register entries', async () => {
    localStorage.setItem('fp.language', 'de');
    await renderSidebar('/register/items');
    const nav = screen.getAllByRole('link').map((a) => a.textContent);
    expect(nav).toEqual([
      'Übersicht',
      'Artikel erfassen',
      'Lieferanten erfassen',
      'Teich erfassen',
      'Produkt erfassen',
      'Kunden erfassen',
      'Einkauf',
      'Futterzuteilung',
      'Tageseinträge',
      'Verkauf',
      'Ausgaben',
      'Bericht',
      'Protokoll',
      'Einstellungen',
    ]);
    expect(screen.getByText('Menü')).toBeTruthy();
  });

  it('collapses to icons and expands again with Ctrl+B or Cmd+B', async () => {
    const { container } = await renderSidebar('/');
    const sidebar = () => container.querySelector('[data-slot="sidebar"]')!;
    expect(sidebar().getAttribute('data-state')).toBe('expanded');
    fireEvent.keyDown(window, { key: 'b', ctrlKey: true });
    expect(sidebar().getAttribute('data-state')).toBe('collapsed');
    fireEvent.keyDown(window, { key: 'b', metaKey: true });
    expect(sidebar().getAttribute('data-state')).toBe('expanded');
    fireEvent.keyDown(window, { key: 'b' });
    expect(sidebar().getAttribute('data-state')).toBe('expanded');

    // The register entries cannot show in the icon strip, so choosing the group widens the sidebar.
    fireEvent.keyDown(window, { key: 'b', ctrlKey: true });
    fireEvent.click(registerToggle());
    expect(sidebar().getAttribute('data-state')).toBe('expanded');
    expect(registerToggle().getAttribute('aria-expanded')).toBe('true');
    expect(within(container).getByText('Pondwise')).toBeTruthy();
  });
});
