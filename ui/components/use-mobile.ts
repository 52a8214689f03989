import * as React from 'react';

/** Below this width the sidebar is a sheet instead of a docked column. */
export const MOBILE_BREAKPOINT = 768;

function query(): MediaQueryList | undefined {
  return typeof window === 'undefined' || !window.matchMedia
    ? undefined
    : window.matchMedia(`(max-width: ${MOBILE_BREAKPOINT - 1}px)`);
}

export function useIsMobile(): boolean {
  const [isMobile, setIsMobile] = React.useState(() => query()?.matches ?? false);
  React.useEffect(() => {
    const mql = query();
    if (!mql) return;
    const onChange = () => setIsMobile(mql.matches);
    mql.addEventListener('change', onChange);
    onChange();
    return () => mql.removeEventListener('change', onChange);
  }, []);
  return isMobile;
}
