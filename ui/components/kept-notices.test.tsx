// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { KEPT_NOTICES_KEY, noteShown, recentNotices } from './kept-notices';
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
      { tone: 'success', title: 'Signed in as kim', raisedAt: expect.any(Number) },
      { tone: 'error', title: 'Failed to auto-create branch', raisedAt: expect.any(Number) },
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
    expect(recentNotices(1_500)).toEqual([
      { tone: 'info', title: 'Branch created', description: 'Reloading', raisedAt: 1_000 },
      { tone: 'default', title: 'Just now', raisedAt: 1_500 },
    ]);
  });

  it('carry a notice shown again over the next reload too, until it is ten seconds old', () => {
    const raisedAt = Date.now() - 3_000;
    sessionStorage.setItem(KEPT_NOTICES_KEY, JSON.stringify([{ tone: 'success', title: 'Email verified', raisedAt }]));
    render(<Toaster />);
    expect(recentNotices(raisedAt + 5_000)).toEqual([{ tone: 'success', title: 'Email verified', raisedAt }]);
    expect(recentNotices(raisedAt + 11_000)).toEqual([]);
  });
});
