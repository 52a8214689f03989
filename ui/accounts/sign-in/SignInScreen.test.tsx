// @vitest-environment jsdom
// What the screen does with the answers of the account services; the services themselves are
// exercised against a real auth service in the end-to-end journeys.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { installLayoutShims } from './test-shims';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from 'react-router';

const owner = vi.hoisted(() => ({
  getOwnerSession: vi.fn(),
  registerOwner: vi.fn(),
  signInOwner: vi.fn(),
  verifyEmailCode: vi.fn(),
  resendSignupCode: vi.fn(),
  requestPasswordReset: vi.fn(),
  verifyRecoveryCode: vi.fn(),
  setOwnerPassword: vi.fn(),
  signOutOwner: vi.fn(),
  ownerSessionUnanswered: vi.fn(),
  retryOwnerSession: vi.fn(),
}));
const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn() }));
vi.mock('@/accounts/owner', () => owner);
vi.mock('@/accounts/staff', () => ({ signInStaff: vi.fn(), getStaffSession: () => null }));
vi.mock('sonner', () => ({ toast }));

const { SignInScreen } = await import('./SignInScreen');

// Each case fills the whole sign-up form through real pointer and key events, Radix pick lists
// included; on a busy two-core machine that takes longer than the suite's default allowance.
vi.setConfig({ testTimeout: 60_000 });

beforeAll(installLayoutShims);

beforeEach(() => {
  vi.resetAllMocks();
  owner.getOwnerSession.mockResolvedValue(null);
  owner.registerOwner.mockResolvedValue({ session: null, error: null });
});
afterEach(cleanup);

function renderScreen() {
  render(
    <MemoryRouter initialEntries={['/auth']}>
      <Routes>
        <Route path="/auth" element={<SignInScreen />} />
        <Route path="/" element={<p>application</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

async function pick(user: UserEvent, field: string, option: string) {
  await user.click(screen.getByRole('combobox', { name: field }));
  await user.click(await screen.findByRole('option', { name: option }));
}

async function enter(user: UserEvent, label: string, text: string) {
  await user.click(screen.getByLabelText(label));
  await user.paste(text);
}

async function fillSignUp(user: UserEvent, name = 'Jane', company = 'Blue Pond') {
  await user.click(screen.getByRole('tab', { name: 'Sign Up' }));
  await enter(user, 'Name *', name);
  await enter(user, 'Email *', 'jane@example.com');
  await enter(user, 'Password *', 'secret1');
  await enter(user, 'Confirm Password *', 'secret1');
  await enter(user, 'Company Name *', company);
  await pick(user, 'Country *', 'Kenya');
  await pick(user, 'Role *', 'President');
  await pick(user, 'Annual Gross Revenue *', '$0 - $50,000');
}

describe('sign-up', () => {
  it.each([
    ['   ', 'Blue Pond', 'Name is required'],
    ['Jane', '   ', 'Company name is required'],
  ])('refuses name %j / company %j before asking the service', async (name, company, message) => {
    const user = userEvent.setup();
    renderScreen();
    await fillSignUp(user, name, company);
    await user.click(screen.getByRole('button', { name: 'Create Account' }));
    expect(toast.error).toHaveBeenCalledWith(message);
    expect(owner.registerOwner).not.toHaveBeenCalled();
  });

  it.each([
    ['Email not confirmed', false],
    ['Invalid login credentials', true],
  ])('after a sign-in error %j opens the code panel, warning=%s', async (signInError, warned) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    owner.signInOwner.mockResolvedValue({ session: null, error: { message: signInError } });
    const user = userEvent.setup();
    renderScreen();
    await fillSignUp(user);
    await user.click(screen.getByRole('button', { name: 'Create Account' }));
    await screen.findByText('Verify your email');
    expect(toast.success).toHaveBeenCalledWith('Account created. Enter the 6-digit code sent to your email.');
    expect(owner.signInOwner).toHaveBeenCalledWith('jane@example.com', 'secret1');
    if (warned) expect(warn).toHaveBeenCalledWith('[signup] post-signup sign-in error:', signInError);
    else expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
  });

  it('keeps what was typed when the owner goes back to use a different e-mail', async () => {
    owner.signInOwner.mockResolvedValue({ session: null, error: { message: 'Email not confirmed' } });
    const user = userEvent.setup();
    renderScreen();
    await fillSignUp(user);
    await user.click(screen.getByRole('button', { name: 'Create Account' }));
    await user.click(await screen.findByRole('button', { name: '← Use a different email' }));
    expect(screen.getByRole('tab', { name: 'Sign In' }).getAttribute('aria-selected')).toBe('true');
    await user.click(screen.getByRole('tab', { name: 'Sign Up' }));
    expect((screen.getByLabelText('Email *') as HTMLInputElement).value).toBe('jane@example.com');
    expect(screen.getByRole('combobox', { name: 'Country *' }).textContent).toBe('Kenya');
  });
});

describe('verification panel', () => {
  it('falls back to a fixed text for an empty error, clears the cells and counts down to a resend', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    owner.signInOwner.mockResolvedValue({ session: null, error: { message: 'Email not confirmed' } });
    owner.verifyEmailCode.mockResolvedValue({ session: null, error: { message: '' } });
    owner.resendSignupCode.mockResolvedValue({ error: null });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    renderScreen();
    await fillSignUp(user);
    await user.click(screen.getByRole('button', { name: 'Create Account' }));
    await screen.findByText('Resend available in 0:60');
    const resend = screen.getByRole('button', { name: 'Resend Code' }) as HTMLButtonElement;
    expect(resend.disabled).toBe(true);

    await user.keyboard('123456');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Invalid or expired code'));
    expect(owner.verifyEmailCode).toHaveBeenCalledExactlyOnceWith('jane@example.com', '123456');
    const cells = screen.getAllByRole('textbox', { name: /^Digit/ }) as HTMLInputElement[];
    expect(cells.map((c) => c.value).join('')).toBe('');
    await waitFor(() => expect(document.activeElement).toBe(cells[0]));

    await vi.advanceTimersByTimeAsync(51_000);
    expect(screen.getByText('Resend available in 0:09')).toBeTruthy();
    await vi.advanceTimersByTimeAsync(9_000);
    expect(screen.getByText('You can request a new code now')).toBeTruthy();
    expect(resend.disabled).toBe(false);
    await user.click(resend);
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('A new code was sent'));
    expect(screen.getByText('Resend available in 0:60')).toBeTruthy();
    expect(resend.disabled).toBe(true);
    vi.useRealTimers();
  });
});

describe('password reset', () => {
  it('walks the three steps and comes back signed out with the address filled in', async () => {
    owner.requestPasswordReset.mockResolvedValue({ error: null });
    owner.verifyRecoveryCode.mockResolvedValue({ session: {}, error: null });
    owner.setOwnerPassword.mockResolvedValue({ account: {}, error: null });
    owner.signOutOwner.mockResolvedValue({ error: null });
    const user = userEvent.setup();
    renderScreen();
    await enter(user, 'Email', 'jane@example.com');
    await user.click(screen.getByRole('button', { name: 'Forgot password?' }));
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('jane@example.com');
    await user.click(screen.getByRole('button', { name: 'Send Code' }));

    const code = await screen.findByLabelText('Verification Code');
    await user.type(code, '12a3-45');
    expect((code as HTMLInputElement).value).toBe('12345');
    expect((screen.getByRole('button', { name: 'Verify Code' }) as HTMLButtonElement).disabled).toBe(true);
    await user.type(code, '67');
    expect((code as HTMLInputElement).value).toBe('123456');
    await user.click(screen.getByRole('button', { name: 'Verify Code' }));
    expect(owner.verifyRecoveryCode).toHaveBeenCalledWith('jane@example.com', '123456');

    // One eye button shows or hides both new-password boxes.
    const fresh = (await screen.findByLabelText('New Password')) as HTMLInputElement;
    const confirm = screen.getByLabelText('Confirm New Password') as HTMLInputElement;
    await user.click(screen.getAllByRole('button', { name: 'Show password' })[1]);
    expect([fresh.type, confirm.type]).toEqual(['text', 'text']);
    expect(screen.getAllByRole('button', { name: 'Hide password' })).toHaveLength(2);

    for (const [pw, again, message] of [
      ['12345', '12345', 'Password must be at least 6 characters'],
      ['123456', '654321', 'Passwords do not match'],
    ]) {
      await user.clear(fresh);
      await user.clear(confirm);
      await enter(user, 'New Password', pw);
      await enter(user, 'Confirm New Password', again);
      await user.click(screen.getByRole('button', { name: 'Update Password' }));
      expect(toast.error).toHaveBeenLastCalledWith(message);
    }
    expect(owner.setOwnerPassword).not.toHaveBeenCalled();

    await user.clear(confirm);
    await enter(user, 'Confirm New Password', '123456');
    await user.click(screen.getByRole('button', { name: 'Update Password' }));
    await screen.findByRole('button', { name: 'Sign In as Owner' });
    expect(owner.setOwnerPassword).toHaveBeenCalledWith('123456');
    expect(owner.signOutOwner).toHaveBeenCalledOnce();
    expect(toast.success).toHaveBeenCalledWith('Password reset successful');
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('jane@example.com');
  });
});
