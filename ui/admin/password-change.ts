// The owner's password change: the checks made before anything is sent, and the order of the
// service calls. The current password is proven by signing in again with it; a failed sign-in
// leaves the stored session as it was, so the owner stays signed in whatever the outcome.

import { failureText } from './failure-text';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

export const MIN_OWNER_PASSWORD_LENGTH = 6;
const m = defineMessages({
  failed: { id: 'admin.password.failed', defaultMessage: 'Failed to change password' },
  tooShort: { id: 'admin.password.tooShort', defaultMessage: 'New password must be at least {count} characters' },
  differ: { id: 'admin.password.differ', defaultMessage: 'Passwords do not match' },
  notSignedIn: { id: 'admin.password.notSignedIn', defaultMessage: 'Not signed in' },
  wrongCurrent: { id: 'admin.password.wrongCurrent', defaultMessage: 'Current password is incorrect' },
});

export interface PasswordChangeForm {
  current: string;
  next: string;
  confirm: string;
}

export const EMPTY_PASSWORD_CHANGE: PasswordChangeForm = { current: '', next: '', confirm: '' };

/** The button stays disabled until all three boxes hold something. */
export function canSubmitPasswordChange(form: PasswordChangeForm): boolean {
  return form.current !== '' && form.next !== '' && form.confirm !== '';
}

/** What stops the change before any request is sent, or null. */
export function passwordChangeRefusal(form: PasswordChangeForm): string | null {
  // Counted in characters as typed, not UTF-16 units, like every other password rule here.
  if (Array.from(form.next).length < MIN_OWNER_PASSWORD_LENGTH) return formatMessage(m.tooShort, { count: MIN_OWNER_PASSWORD_LENGTH });
  if (form.confirm !== form.next) return formatMessage(m.differ);
  return null;
}

interface ServiceError {
  message: string;
}

/** The account operations the change uses, passed in so the order can be checked on its own. */
export interface PasswordChangeServices {
  fetchOwnerAccount: () => Promise<{ email: string } | null>;
  signInOwner: (email: string, password: string) => Promise<{ error: ServiceError | null }>;
  setOwnerPassword: (password: string) => Promise<{ error: ServiceError | null }>;
}

export type PasswordChangeOutcome = { ok: true } | { ok: false; message: string };

/** Runs the change after the form passed `passwordChangeRefusal`. Never throws. */
export async function changeOwnerPassword(
  form: PasswordChangeForm,
  services: PasswordChangeServices,
): Promise<PasswordChangeOutcome> {
  try {
    const account = await services.fetchOwnerAccount();
    if (!account || !account.email) return { ok: false, message: formatMessage(m.notSignedIn) };
    const proof = await services.signInOwner(account.email, form.current);
    if (proof.error) return { ok: false, message: formatMessage(m.wrongCurrent) };
    const changed = await services.setOwnerPassword(form.next);
    if (changed.error) return { ok: false, message: failureText(changed.error, formatMessage(m.failed)) };
    return { ok: true };
  } catch (err) {
    return { ok: false, message: failureText(err, formatMessage(m.failed)) };
  }
}

