// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import type { OwnerSession, OwnerSessionCallback } from '@/accounts/owner';
import { recordingNavigation, setNavigationHandler } from '@/data/navigation';
import { SessionGate } from './SessionGate';

const owner = vi.hoisted(() => ({
  stored: null as OwnerSession | null,
  recoveryOf: null as string | null,
  watchers: new Set<OwnerSessionCallback>(),
}));

vi.mock('@/accounts/owner', () => ({
  getOwnerSession: async () => owner.stored,
  isRecoverySession: (session: OwnerSession | null) => session !== null && session.user.id === owner.recoveryOf,
  watchOwnerSession: (callback: OwnerSessionCallback) => {
    owner.watchers.add(callback);
    return { unsubscribe: () => owner.watchers.delete(callback) };
  },
}));

const sessionOf = (id: string) => ({ user: { id } }) as OwnerSession;
const staffSession = JSON.stringify({ staffId: 1, username: 'kim', ownerUserId: 'owner-s', branchId: 2, branchName: 'East' });

let nav: ReturnType<typeof recordingNavigation>;
let restore: () => void;
beforeEach(() => {
  localStorage.clear();
  owner.stored = null;
  owner.recoveryOf = null;
  owner.watchers.clear();
  nav = recordingNavigation();
  restore = setNavigationHandler(nav);
});
afterEach(() => {
  cleanup();
  restore();
});

async function renderGate() {
  render(
    <SessionGate signedOut={<p>sign-in screen</p>}>
      <p>application</p>
    </SessionGate>,
  );
  await screen.findByText(/sign-in screen|application/);
}

describe('SessionGate', () => {
  it.each([
    ['no session at all', null, null, 'sign-in screen', null],
    ['an owner session', 'owner-o', null, 'application', 'owner-o'],
    ['a staff session only', null, staffSession, 'application', 'owner-s'],
    ['both: the owner wins, the staff record stays', 'owner-o', staffSession, 'application', 'owner-o'],
    ['an unreadable staff session', null, '{not json', 'sign-in screen', null],
  ])('with %s', async (_case, ownerId, staff, shown, activeUser) => {
    if (ownerId) owner.stored = sessionOf(ownerId);
    if (staff) localStorage.setItem('fp.staffSession', staff);
    await renderGate();
    expect(screen.getByText(shown)).toBeTruthy();
    expect(localStorage.getItem('fp.activeUserId')).toBe(activeUser);
    expect(localStorage.getItem('fp.staffSession')).toBe(staff);
    // The first load of a new active user reloads once; an unchanged one does not.
    expect(nav.loads).toEqual(activeUser ? ['reload'] : []);
  });

  it('does not reload when the stored active user is already the right one', async () => {
    localStorage.setItem('fp.activeUserId', 'owner-o');
    owner.stored = sessionOf('owner-o');
    await renderGate();
    expect(nav.loads).toEqual([]);
  });

  it('ignores a recovery session, so the password-reset step stays on screen', async () => {
    await renderGate();
    owner.recoveryOf = 'owner-r';
    act(() => owner.watchers.forEach((cb) => cb('recovery', sessionOf('owner-r'))));
    act(() => owner.watchers.forEach((cb) => cb('token-renewed', sessionOf('owner-r'))));
    expect(screen.getByText('sign-in screen')).toBeTruthy();
    expect(localStorage.getItem('fp.activeUserId')).toBeNull();
    expect(nav.loads).toEqual([]);
  });

  it('follows a sign-in and a sign-out announced while shown', async () => {
    await renderGate();
    act(() => owner.watchers.forEach((cb) => cb('signed-in', sessionOf('owner-n'))));
    expect(screen.getByText('application')).toBeTruthy();
    expect(localStorage.getItem('fp.activeUserId')).toBe('owner-n');
    act(() => owner.watchers.forEach((cb) => cb('signed-out', null)));
    expect(screen.getByText('sign-in screen')).toBeTruthy();
    expect(localStorage.getItem('fp.activeUserId')).toBeNull();
    expect(nav.loads).toEqual(['reload', 'reload']);
  });
});
