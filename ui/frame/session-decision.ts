import type { StaffSession } from '@/accounts/staff';

export type GateState = 'loading' | 'unauth' | 'ready';

export interface GateDecision {
  /** The owner whose data this page must show; none removes the active user. */
  activeUserId: string | null;
  state: Exclude<GateState, 'loading'>;
}

/**
 * An owner session wins over a stored staff session for whose data is open; the staff session
 * record itself stays, so the layout and the owner-only route still treat the user as staff.
 */
export function decideGate(ownerUserId: string | null, staff: StaffSession | null): GateDecision {
  if (ownerUserId) return { activeUserId: ownerUserId, state: 'ready' };
  if (staff) return { activeUserId: staff.ownerUserId, state: 'ready' };
  return { activeUserId: null, state: 'unauth' };
}
