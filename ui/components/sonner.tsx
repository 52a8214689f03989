import * as React from 'react';
import { Toaster as Sonner, useSonner, type ToasterProps } from 'sonner';
import { getActiveUserId } from '@/data/branch-registry';
import { keepRecentNotices, noteShown, showKeptNotices } from './kept-notices';

/** Marks an element the notifications must stay below (the sticky header, the page header with its action). */
export const NOTICE_FLOOR = { 'data-notice-floor': '' } as const;

const NOTICE_MARGIN = 12;

/**
 * Where the notifications start: below every marked element that is on screen, so they never
 * cover the header, its offline notice or a page's main button. Placed again with every new
 * notice (the page under it may have changed since) and followed while notices show.
 */
function useNoticeTop(notices: readonly unknown[]): number {
  const [top, setTop] = React.useState(NOTICE_MARGIN);
  React.useLayoutEffect(() => {
    if (notices.length === 0) return;
    let frame = 0;
    const place = () => {
      frame = 0;
      let bottom = 0;
      for (const floor of document.querySelectorAll('[data-notice-floor]')) {
        const rect = floor.getBoundingClientRect();
        if (rect.height > 0 && rect.bottom > 0) bottom = Math.max(bottom, rect.bottom);
      }
      setTop(Math.round(bottom) + NOTICE_MARGIN);
    };
    const schedule = () => void (frame ||= requestAnimationFrame(place));
    place();
    window.addEventListener('scroll', schedule, { passive: true, capture: true });
    window.addEventListener('resize', schedule);
    // The frame may still be mounting under a notice kept from the last page.
    const layout = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    layout?.observe(document.body);
    return () => {
      cancelAnimationFrame(frame);
      layout?.disconnect();
      window.removeEventListener('scroll', schedule, { capture: true });
      window.removeEventListener('resize', schedule);
    };
  }, [notices]);
  return top;
}

/**
 * The one notification area of the program: top right below the header, at most three at once, each
 * gone after four seconds, in the program's own face. Success and error notifications take their
 * colours from the theme (green and red).
 * A notice raised just before the page reloads is shown again by the next page (kept-notices.ts).
 */
export function Toaster(props: ToasterProps) {
  const { toasts } = useSonner();
  const top = useNoticeTop(toasts);
  React.useEffect(() => noteShown(toasts.map((t) => t.id)), [toasts]);
  React.useEffect(() => {
    // Read as the page starts: a change of user is stored before the reload that applies it, so
    // by the time the page goes the stored user may already be the next one.
    const pageOwner = getActiveUserId();
    showKeptNotices(pageOwner);
    // As the page goes, not when a reload is asked for: the notice of an action that reloads
    // is often raised a moment after the reload was started.
    const keep = () => keepRecentNotices(pageOwner);
    window.addEventListener('pagehide', keep);
    return () => window.removeEventListener('pagehide', keep);
  }, []);
  return (
    <Sonner
      position="top-right"
      visibleToasts={3}
      duration={4000}
      richColors
      closeButton={false}
      className="toaster group"
      offset={{ top, right: 16 }}
      mobileOffset={{ top, left: 16, right: 16 }}
      style={
        {
          fontFamily: 'inherit',
          '--normal-bg': 'var(--popover)',
          '--normal-text': 'var(--popover-foreground)',
          '--normal-border': 'var(--border)',
          '--success-bg': 'var(--success)',
          '--success-text': 'white',
          '--success-border': 'var(--success)',
          '--error-bg': 'var(--destructive)',
          '--error-text': 'white',
          '--error-border': 'var(--destructive)',
        } as React.CSSProperties
      }
      {...props}
    />
  );
}
