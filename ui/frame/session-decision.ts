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

/**
 * Who the journal names for this page's writes: while a staff session is stored the user is
 * treated as staff (as the layout does), so the staff member's username; otherwise the owner's
 * e-mail.
 */
export function journalAuthor(ownerEmail: string | null | undefined, staff: StaffSession | null): string {
  return staff?.username ?? ownerEmail ?? '';
}
