// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { KEPT_NOTICES_KEY, noteShown, recentNotices } from './kept-notices';

const ACTIVE_USER_KEY = 'fp.activeUserId';
import { Toaster } from './sonner';

beforeEach(() => sessionStorage.clear());
afterEach(() => {
  cleanup();
  toast.dismiss();
});

/** What the browser does as a reload replaces the page. */
const pageGoes = () => window.dispatchEvent(new Event('pagehide'));

/** The notices on screen as tone and text. */
async function shownNotices(): Promise<string[]> {
  await act(() => new Promise((r) => setTimeout(r, 50)));
  return [...document.querySelectorAll('[data-sonner-toast]')].map(
    (el) => `${el.getAttribute('data-type')}: ${el.textContent?.trim()}`,
  );
}

describe('notices raised just before a reload', () => {
  it('are shown again by the next page, once, with the same text and tone', async () => {
    render(<Toaster />);
    toast.success('Signed in as kim');
    toast.error('Failed to auto-create branch');
    act(() => pageGoes());
    expect(JSON.parse(sessionStorage.getItem(KEPT_NOTICES_KEY)!)).toEqual([
      { tone: 'success', title: 'Signed in as kim', raisedAt: expect.any(Number), owner: null },
      { tone: 'error', title: 'Failed to auto-create branch', raisedAt: expect.any(Number), owner: null },
    ]);

    // The next page: a new notification area, nothing left over from the old one.
    cleanup();
    toast.dismiss();
    render(<Toaster />);
    await screen.findByText('Signed in as kim');
    expect(await shownNotices()).toEqual(
      expect.arrayContaining(['success: Signed in as kim', 'error: Failed to auto-create branch']),
    );
    expect(sessionStorage.getItem(KEPT_NOTICES_KEY)).toBeNull();

    // A page after that shows them no more.
    cleanup();
    toast.dismiss();
    render(<Toaster />);
    expect(await shownNotices()).toEqual([]);
  });

  it('keep only notices raised within the last second, and none that were closed', () => {
    const old = toast.success('Saved an hour ago');
    noteShown([old], 0);
    const recent = toast.info('Branch created', { description: 'Reloading' });
    noteShown([old, recent], 1_000);
    const closed = toast.error('Closed at once');
    toast.dismiss(closed);
    // Raised after the area last looked: as new as it gets.
    toast('Just now');
    expect(recentNotices('owner-a', 1_500)).toEqual([
      { tone: 'info', title: 'Branch created', description: 'Reloading', raisedAt: 1_000, owner: 'owner-a' },
      { tone: 'default', title: 'Just now', raisedAt: 1_500, owner: 'owner-a' },
    ]);
  });

  it('carry a notice shown again over the next reload too, until it is ten seconds old', () => {
    const raisedAt = Date.now() - 3_000;
    sessionStorage.setItem(KEPT_NOTICES_KEY, JSON.stringify([{ tone: 'success', title: 'Email verified', raisedAt, owner: null }]));
    localStorage.setItem(ACTIVE_USER_KEY, 'owner-b');
    render(<Toaster />);
    // Raised on the sign-in screen, it is the new owner's from the page that showed it on.
    expect(recentNotices('owner-b', raisedAt + 5_000)).toEqual([{ tone: 'success', title: 'Email verified', raisedAt, owner: 'owner-b' }]);
    expect(recentNotices('owner-b', raisedAt + 11_000)).toEqual([]);
  });
});

describe('a kept notice belongs to whoever raised it', () => {
  /** A page open for `user` (null: signed out) that raises `raised`, then goes; what the next page, open for `next`, shows. */
  async function acrossReload(user: string | null, raised: string | null, next: string | null): Promise<string[]> {
    const openFor = (who: string | null) => {
      if (who === null) localStorage.removeItem(ACTIVE_USER_KEY);
      else localStorage.setItem(ACTIVE_USER_KEY, who);
      render(<Toaster />);
    };
    openFor(user);
    if (raised) toast.success(raised);
    await shownNotices();
    // The next user is stored before the page goes, as a change of session does.
    if (next === null) localStorage.removeItem(ACTIVE_USER_KEY);
    else localStorage.setItem(ACTIVE_USER_KEY, next);
    act(() => pageGoes());
    cleanup();
    toast.dismiss();
    openFor(next);
    return shownNotices();
  }

  afterEach(() => localStorage.clear());

  it.each([
    ['the same owner after a reload', 'owner-a', 'owner-a', ['success: Profile updated']],
    ['the sign-in screen after the owner signs out', 'owner-a', null, []],
    ['another owner signing in on this computer', 'owner-a', 'owner-b', []],
  ])('raised by an owner, it shows on %s', async (_case, user, next, shown) => {
    expect(await acrossReload(user, 'Profile updated', next)).toEqual(shown);
  });

  it('one raised on the sign-in screen goes to who signs in, and is dropped when that owner signs out', async () => {
    expect(await acrossReload(null, 'Email verified', 'owner-b')).toEqual(['success: Email verified']);
    // Still within its carrying time: the first branch of a new owner takes a second reload.
    expect(await acrossReload('owner-b', null, 'owner-b')).toEqual(['success: Email verified']);
    expect(await acrossReload('owner-b', null, null)).toEqual([]);
  });

  it('the notice of one owner does not reach another who signs up within its keeping time', async () => {
    expect(await acrossReload('owner-a', 'Profile updated', null)).toEqual([]);
    expect(await acrossReload(null, 'Email verified', 'owner-b')).toEqual(['success: Email verified']);
  });
});
