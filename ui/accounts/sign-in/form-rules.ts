// Validation and shaping of what the sign-in screen sends to the account services.

import type { SignUpProfile } from '@/accounts/owner';
import { formatMessage } from '@/i18n/catalogue';
import { SIGN_IN_TEXTS as m } from './texts';

export const MIN_OWNER_PASSWORD = 6;

export interface SignUpForm {
  name: string;
  email: string;
  password: string;
  confirmPassword: string;
  companyName: string;
  phone: string;
  country: string;
  role: string;
  revenue: string;
}

export const EMPTY_SIGN_UP: SignUpForm = {
  name: '',
  email: '',
  password: '',
  confirmPassword: '',
  companyName: '',
  phone: '',
  country: '',
  role: '',
  revenue: '',
};

// Counted in characters the user sees, not UTF-16 units, so a password of six emoji is six long.
function lengthOf(text: string): number {
  return Array.from(text).length;
}

export function passwordsDiffer(password: string, confirmation: string): boolean {
  return confirmation !== '' && confirmation !== password;
}

/**
 * Whether "Create Account" is enabled. Blank-only names pass here on purpose: they are refused
 * with a message when the button is pressed, which tells the user more than a dead button does.
 */
export function canCreateAccount(form: SignUpForm): boolean {
  return (
    form.name !== '' &&
    form.email !== '' &&
    lengthOf(form.password) >= MIN_OWNER_PASSWORD &&
    form.confirmPassword === form.password &&
    form.companyName !== '' &&
    form.country !== '' &&
    form.role !== '' &&
    form.revenue !== ''
  );
}

/** The message that stops a sign-up before it reaches the service, or null. */
export function signUpRefusal(form: SignUpForm): string | null {
  if (form.name.trim() === '') return formatMessage(m.nameRequired);
  if (form.companyName.trim() === '') return formatMessage(m.companyRequired);
  return null;
}

export function signUpProfile(form: SignUpForm): SignUpProfile {
  return {
    representative_name: form.name.trim(),
    company_name: form.companyName.trim(),
    contact_phone: form.phone.trim(),
    country: form.country,
    role: form.role,
    annual_gross_revenue: form.revenue,
  };
}

/** The message that stops "Update Password", or null. */
export function newPasswordRefusal(password: string, confirmation: string): string | null {
  if (lengthOf(password) < MIN_OWNER_PASSWORD) return formatMessage(m.passwordTooShort);
  if (confirmation !== password) return formatMessage(m.passwordsDifferShort);
  return null;
}

/** The reset code box keeps digits only, at most six of them, as the user types or pastes. */
export function resetCodeInput(text: string): string {
  return text.replace(/\D/g, '').slice(0, 6);
}

/**
 * Right after a sign-up without a session the screen tries to sign in; the service refusing
 * because the address is not yet confirmed is the normal case and not worth a console warning.
 */
export function isUnconfirmedAddressError(message: string): boolean {
  const text = message.toLowerCase();
  return /email.*not.*confirm/s.test(text) || /confirm.*email/s.test(text);
}

/** Service errors may come back with an empty text; the user still needs to be told something. */
export function codeErrorText(message: string | undefined): string {
  return message && message.trim() !== '' ? message : formatMessage(m.invalidCode);
}
