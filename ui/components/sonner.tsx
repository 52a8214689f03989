import * as React from 'react';
import { Toaster as Sonner, useSonner, type ToasterProps } from 'sonner';
import { keepRecentNotices, noteShown, showKeptNotices } from './kept-notices';

/**
 * The one notification area of the program: top right, at most three at once, each gone after four seconds.
 * Success and error notifications take their colours from the theme (green and red).
 * A notice raised just before the page reloads is shown again by the next page (kept-notices.ts).
 */
export function Toaster(props: ToasterProps) {
  const { toasts } = useSonner();
  React.useEffect(() => noteShown(toasts.map((t) => t.id)), [toasts]);
  React.useEffect(() => {
    showKeptNotices();
    // As the page goes, not when a reload is asked for: the notice of an action that reloads
    // is often raised a moment after the reload was started.
    const keep = () => keepRecentNotices();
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
      style={
        {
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
