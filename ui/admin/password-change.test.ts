import { describe, expect, it, vi } from 'vitest';
import {
  canSubmitPasswordChange,
  changeOwnerPassword,
  passwordChangeRefusal,
  type PasswordChangeForm,
  type PasswordChangeServices,
} from './password-change';

const form: PasswordChangeForm = { current: 'old-secret', next: 'new-secret', confirm: 'new-secret' };

describe('password change form', () => {
  it.each<[string, Partial<PasswordChangeForm>, string | null]>([
    ['valid', {}, null],
    ['five characters', { next: '12345', confirm: '12345' }, 'New password must be at least 6 characters'],
    ['six characters', { next: '123456', confirm: '123456' }, null],
    ['six emoji count as six', { next: '🐟🐟🐟🐟🐟🐟', confirm: '🐟🐟🐟🐟🐟🐟' }, null],
    ['five emoji are too short', { next: '🐟🐟🐟🐟🐟', confirm: '🐟🐟🐟🐟🐟' }, 'New password must be at least 6 characters'],
    ['length is checked before the match', { next: '123', confirm: 'xyz' }, 'New password must be at least 6 characters'],
    ['confirmation differs', { confirm: 'new-secreT' }, 'Passwords do not match'],
  ])('%s', (_, change, refusal) => {
    expect(passwordChangeRefusal({ ...form, ...change })).toBe(refusal);
  });

  it('needs all three boxes filled', () => {
    expect(canSubmitPasswordChange(form)).toBe(true);
    for (const field of ['current', 'next', 'confirm'] as const) {
      expect(canSubmitPasswordChange({ ...form, [field]: '' }), field).toBe(false);
    }
  });
});

function services(overrides: Partial<PasswordChangeServices> = {}) {
  const calls: string[] = [];
  const base: PasswordChangeServices = {
    fetchOwnerAccount: vi.fn(async () => (calls.push('fetch'), { email: 'ada@example.test' })),
    signInOwner: vi.fn(async (email: string, password: string) => (calls.push(`sign-in ${email} ${password}`), { error: null })),
    setOwnerPassword: vi.fn(async (password: string) => (calls.push(`set ${password}`), { error: null })),
  };
  return { calls, services: { ...base, ...overrides } };
}

describe('changing the owner password', () => {
  it('proves the current password with the account e-mail, then sets the new one', async () => {
    const { calls, services: s } = services();
    expect(await changeOwnerPassword(form, s)).toEqual({ ok: true });
    expect(calls).toEqual(['fetch', 'sign-in ada@example.test old-secret', 'set new-secret']);
  });

  it.each<[string, Partial<PasswordChangeServices>, string]>([
    ['no account', { fetchOwnerAccount: async () => null }, 'Not signed in'],
    ['an account without e-mail', { fetchOwnerAccount: async () => ({ email: '' }) }, 'Not signed in'],
    ['a refused sign-in, whatever its text', { signInOwner: async () => ({ error: { message: 'Invalid login credentials' } }) }, 'Current password is incorrect'],
    ['a refused new password', { setOwnerPassword: async () => ({ error: { message: 'Password is known to be weak' } }) }, 'Password is known to be weak'],
    ['a refusal without text', { setOwnerPassword: async () => ({ error: { message: '' } }) }, 'Failed to change password'],
    ['a thrown failure', { fetchOwnerAccount: () => Promise.reject(new Error('network down')) }, 'network down'],
    ['a thrown failure without text', { signInOwner: () => Promise.reject({}) }, 'Failed to change password'],
  ])('%s fails with its text', async (_, overrides, message) => {
    const { services: s } = services(overrides);
    expect(await changeOwnerPassword(form, s)).toEqual({ ok: false, message });
  });

  it('sends no new password when the current one is wrong', async () => {
    const { calls, services: s } = services({ signInOwner: async () => ({ error: { message: 'x' } }) });
    await changeOwnerPassword(form, s);
    expect(calls).toEqual(['fetch']);
  });
});
