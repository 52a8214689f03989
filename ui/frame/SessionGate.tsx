import * as React from 'react';
import { getOwnerSession, isRecoverySession, watchOwnerSession, type OwnerSession } from '@/accounts/owner';
import { getStaffSession } from '@/accounts/staff';
import { getCurrentBranchId, setActiveUserId } from '@/data/branch-registry';
import { setChangeAuthor } from '@/data/change-capture';
import { LoadingPlaceholder } from './LoadingPlaceholder';
import { decideGate, journalAuthor, type GateState } from './session-decision';

export interface SessionGateProps {
  /** Shown without a session: the sign-in screen for every path. */
  signedOut: React.ReactNode;
  /** Shown with an owner or a staff session: the full route table. */
  children: React.ReactNode;
}

/**
 * Decides between the sign-in screen and the application. Storing a different active user
 * reloads the page, so the decision of the reloaded page finds it unchanged and only sets the state.
 */
export function SessionGate({ signedOut, children }: SessionGateProps) {
  const [state, setState] = React.useState<GateState>('loading');

  React.useEffect(() => {
    let active = true;
    const decide = (session: OwnerSession | null) => {
      if (!active) return;
      // A recovery session belongs to the password-reset step of the sign-in screen: it must
      // neither reload the page nor open the application before the new password is set.
      if (isRecoverySession(session)) return;
      const staff = getStaffSession();
      const decision = decideGate(session?.user.id ?? null, staff);
      const who = journalAuthor(session?.user.email, staff);
      setChangeAuthor(() => ({ who, branch: String(getCurrentBranchId() ?? '') }));
      setActiveUserId(decision.activeUserId);
      setState(decision.state);
    };
    const watch = watchOwnerSession((change, session) => {
      if (change !== 'recovery') decide(session);
    });
    void getOwnerSession().then(decide);
    return () => {
      active = false;
      watch.unsubscribe();
    };
  }, []);

  if (state === 'loading') return <LoadingPlaceholder />;
  return <>{state === 'ready' ? children : signedOut}</>;
}
