import { Toaster as Sonner, type ToasterProps } from 'sonner';

/**
 * The one notification area of the program: top right, at most three at once, each gone after four seconds.
 * Success and error notifications take their colours from the theme (green and red).
 */
export function Toaster(props: ToasterProps) {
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
