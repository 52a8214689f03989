import * as React from 'react';
import { LoadingPlaceholder } from './LoadingPlaceholder';

/** Shows the placeholder for the very first render, then the real tree once mounted. */
export function MountGuard({ children }: { children: React.ReactNode }) {
  const [mounted, setMounted] = React.useState(false);
  React.useEffect(() => setMounted(true), []);
  return mounted ? <>{children}</> : <LoadingPlaceholder />;
}
