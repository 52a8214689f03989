import { describe, expect, it } from 'vitest';
import {
  canCreateAccount,
  codeErrorText,
  EMPTY_SIGN_UP,
  isUnconfirmedAddressError,
  newPasswordRefusal,
  passwordsDiffer,
  resetCodeInput,
  signUpProfile,
  signUpRefusal,
  type SignUpForm,
} from './form-rules';

const filled: SignUpForm = {
  name: 'Jane Doe',
  email: 'jane@example.com',
  password: 'secret1',
  confirmPassword: 'secret1',
  companyName: 'Blue Pond',
  phone: '',
  country: 'Kenya',
  role: 'President',
  revenue: '$0 - $50,000',
};

describe('sign-up form', () => {
  it.each<[string, Partial<SignUpForm>, boolean]>([
    ['complete form', {}, true],
    ['blank-only name is accepted here', { name: '   ' }, true],
    ['phone is optional', { phone: '' }, true],
    ['empty name', { name: '' }, false],
    ['empty e-mail', { email: '' }, false],
    ['five-character password', { password: '12345', confirmPassword: '12345' }, false],
    ['confirmation differs', { confirmPassword: 'secret2' }, false],
    ['empty company', { companyName: '' }, false],
    ['no country', { country: '' }, false],
    ['no role', { role: '' }, false],
    ['no revenue', { revenue: '' }, false],
  ])('%s -> %s', (_, change, enabled) => {
    expect(canCreateAccount({ ...filled, ...change })).toBe(enabled);
  });

  it('refuses blank names and company names in that order', () => {
    expect(signUpRefusal({ ...filled, name: '  ', companyName: ' ' })).toBe('Name is required');
    expect(signUpRefusal({ ...filled, companyName: ' \t' })).toBe('Company name is required');
    expect(signUpRefusal(filled)).toBeNull();
  });

  it('sends trimmed texts and the chosen entries unchanged', () => {
    expect(
      signUpProfile({ ...filled, name: ' Jane ', companyName: '  Blue Pond ', phone: ' +254 1 ', role: 'Founder / Owner' }),
    ).toEqual({
      representative_name: 'Jane',
      company_name: 'Blue Pond',
      contact_phone: '+254 1',
      country: 'Kenya',
      role: 'Founder / Owner',
      annual_gross_revenue: '$0 - $50,000',
    });
  });

  it('flags a mismatched confirmation only once something is typed', () => {
    expect(passwordsDiffer('secret1', '')).toBe(false);
    expect(passwordsDiffer('secret1', 'secret')).toBe(true);
    expect(passwordsDiffer('secret1', 'secret1')).toBe(false);
    expect(canCreateAccount(EMPTY_SIGN_UP)).toBe(false);
  });
});

describe('new password', () => {
  it.each([
    ['12345', '12345', 'Password must be at least 6 characters'],
    ['123456', '123457', 'Passwords do not match'],
    ['123456', '123456', null],
    ['🐟🐟🐟🐟🐟🐟', '🐟🐟🐟🐟🐟🐟', null], // six characters, twelve UTF-16 units
    ['🐟🐟🐟', '🐟🐟🐟', 'Password must be at least 6 characters'],
  ])('%j / %j', (pw, confirm, message) => expect(newPasswordRefusal(pw, confirm)).toBe(message));
});

describe('reset code box', () => {
  it.each([
    ['12a3', '123'],
    ['123-456', '123456'],
    ['1234567', '123456'],
    ['abc', ''],
  ])('%j -> %j', (typed, kept) => expect(resetCodeInput(typed)).toBe(kept));
});

describe('post-sign-up sign-in errors', () => {
  it.each([
    ['Email not confirmed', true],
    ['EMAIL address is NOT yet CONFIRMED', true],
    ['Please confirm your email first', true],
    ['Invalid login credentials', false],
    ['confirmed email', true],
    ['Email could not be sent', false], // "not" without "confirm" after it
    ['Failed to fetch', false],
  ])('%j unconfirmed=%s', (message, expected) => expect(isUnconfirmedAddressError(message)).toBe(expected));

  it('falls back to a fixed text for an empty code error', () => {
    expect(codeErrorText('')).toBe('Invalid or expired code');
    expect(codeErrorText(undefined)).toBe('Invalid or expired code');
    expect(codeErrorText('Token has expired or is invalid')).toBe('Token has expired or is invalid');
  });
});
