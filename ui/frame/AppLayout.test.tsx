// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { freshEnvironment } from '@/data/test-support';
import { recordingNavigation } from '@/data/navigation';

vi.mock('@/accounts/owner', () => ({ fetchOwnerAccount: async () => null }));

let nav: ReturnType<typeof recordingNavigation>;
let restore: () => void;

beforeEach(() => {
  const storage = freshEnvironment();
  storage.setItem('fp.activeUserId', 'owner-1');
  // Every case is a fresh page load: modules bind the registry and the business store anew.
  vi.resetModules();
  nav = recordingNavigation();
});
afterEach(() => {
  cleanup();
  restore?.();
});

/** Sets up the registry like an earlier page load would have, then loads the layout. */
async function loadLayout(branchName: string, companyName: string | null) {
  const registry = await import('@/data/branch-registry');
  await registry.createPrimaryBranch(branchName, '', '', '');
  const { db } = await import('@/data/db');
  const { writeSetting } = await import('@/data/commands');
  if (companyName !== null) await writeSetting({ companyName, address: '', phone: '', email: '' }, db);
  const navigation = await import('@/data/navigation');
  restore = navigation.setNavigationHandler(nav);
  const { AppLayout } = await import('./AppLayout');
  render(
    <MemoryRouter initialEntries={['/']}>
      <Routes>
        <Route element={<AppLayout />}>
          <Route index element={<p>dashboard</p>} />
        </Route>
      </Routes>
    </MemoryRouter>,
  );
  await screen.findByText('dashboard');
  return { db, writeSetting };
}

const title = () => screen.getByRole('heading', { level: 2 }).textContent;

describe('header title', () => {
  it.each([
    ['the trimmed branch name', '  North Ponds ', ' Acme ', 'North Ponds'],
    ['the company name when the branch has none', '   ', ' Acme Fish ', 'Acme Fish'],
    ['the product name when both are empty', '', '  ', 'Pondwise'],
    ['the product name without a settings record', '', null, 'Pondwise'],
  ])('shows %s', async (_case, branchName, companyName, expected) => {
    await loadLayout(branchName, companyName);
    await vi.waitFor(() => expect(title()).toBe(expected));
  });

  it('follows a change of the company name without a reload', async () => {
    const { db, writeSetting } = await loadLayout('', 'Acme');
    await vi.waitFor(() => expect(title()).toBe('Acme'));
    await act(() => writeSetting({ companyName: 'Acme Aquaculture', address: '', phone: '', email: '' }, db));
    await vi.waitFor(() => expect(title()).toBe('Acme Aquaculture'));
    expect(nav.loads).toEqual([]);
  });
});
