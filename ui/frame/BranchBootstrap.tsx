import * as React from 'react';
import { toast } from 'sonner';
import { fetchOwnerAccount } from '@/accounts/owner';
import { bootstrapBranchOnce } from './branch-bootstrap';
import { LoadingPlaceholder } from './LoadingPlaceholder';

/** Holds the layout back until the page is known to run on an existing branch (or the first one failed). */
export function BranchBootstrap({ children }: { children: React.ReactNode }) {
  const [ready, setReady] = React.useState(false);

  React.useEffect(() => {
    let active = true;
    void bootstrapBranchOnce(fetchOwnerAccount).then((outcome) => {
      if (!active) return;
      if (outcome.kind === 'failed') toast.error(outcome.message);
      // While reloading, the placeholder stays until the page is replaced.
      if (outcome.kind !== 'reloading') setReady(true);
    });
    return () => {
      active = false;
    };
  }, []);

  return ready ? <>{children}</> : <LoadingPlaceholder />;
}
