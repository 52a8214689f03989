import { useId } from 'react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { AuthShell } from './AuthShell';
import { Field, submitWith } from './Field';
import { resetCodeInput } from './form-rules';
import { PasswordField } from './PasswordField';

export type ResetStep = 'forgot-email' | 'forgot-code' | 'forgot-reset';

export interface ResetForm {
  email: string;
  code: string;
  password: string;
  confirmPassword: string;
  /** One setting for both new-password boxes. */
  shown: boolean;
}

interface ResetPasswordCardProps {
  step: ResetStep;
  busy: boolean;
  form: ResetForm;
  onChange: (change: Partial<ResetForm>) => void;
  onSendCode: () => void;
  onVerifyCode: () => void;
  onUpdatePassword: () => void;
  onBack: () => void;
}

export function ResetPasswordCard({ step, busy, form, onChange, onSendCode, onVerifyCode, onUpdatePassword, onBack }: ResetPasswordCardProps) {
  const id = useId();
  const back = (
    <Button type="button" variant="ghost" className="w-full" onClick={onBack} disabled={busy}>
      Back to Sign In
    </Button>
  );

  return (
    <AuthShell title="Reset Password">
      {step === 'forgot-email' && (
        <form className="grid gap-4" onSubmit={submitWith(onSendCode)}>
          <p className="text-sm text-muted-foreground">Enter your account email and we'll send you a 6-digit verification code.</p>
          <Field id={`${id}-email`} label="Email">
            <Input
              id={`${id}-email`}
              type="email"
              autoComplete="email"
              autoFocus
              value={form.email}
              onChange={(e) => onChange({ email: e.target.value })}
            />
          </Field>
          <Button type="submit" className="w-full" disabled={busy || form.email === ''}>
            {busy ? 'Sending…' : 'Send Code'}
          </Button>
          {back}
        </form>
      )}

      {step === 'forgot-code' && (
        <form className="grid gap-4" onSubmit={submitWith(onVerifyCode)}>
          <p className="text-sm text-muted-foreground">
            We sent a 6-digit code to <strong className="font-semibold text-foreground">{form.email}</strong>.
          </p>
          <Field id={`${id}-code`} label="Verification Code">
            <Input
              id={`${id}-code`}
              inputMode="numeric"
              autoComplete="one-time-code"
              autoFocus
              maxLength={6}
              placeholder="123456"
              className="text-center text-lg tracking-[0.4em] tabular-nums"
              value={form.code}
              onChange={(e) => onChange({ code: resetCodeInput(e.target.value) })}
              // A pasted "123-456" is longer than the box allows; take its digits before the cut.
              onPaste={(e) => {
                e.preventDefault();
                onChange({ code: resetCodeInput(e.clipboardData.getData('text')) });
              }}
            />
          </Field>
          <Button type="submit" className="w-full" disabled={busy || form.code.length !== 6}>
            {busy ? 'Verifying…' : 'Verify Code'}
          </Button>
          <div className="grid grid-cols-2 gap-2">
            <Button type="button" variant="outline" onClick={onSendCode} disabled={busy}>
              Resend Code
            </Button>
            <Button type="button" variant="ghost" onClick={onBack} disabled={busy}>
              Back to Sign In
            </Button>
          </div>
        </form>
      )}

      {step === 'forgot-reset' && (
        <form className="grid gap-4" onSubmit={submitWith(onUpdatePassword)}>
          <p className="text-sm text-muted-foreground">Choose a new password for your account.</p>
          {/* Lets a password manager file the new password under the right account. */}
          <input type="email" autoComplete="username" value={form.email} readOnly hidden />
          <Field id={`${id}-new`} label="New Password">
            <PasswordField
              id={`${id}-new`}
              autoComplete="new-password"
              autoFocus
              value={form.password}
              onChange={(e) => onChange({ password: e.target.value })}
              shown={form.shown}
              onToggleShown={() => onChange({ shown: !form.shown })}
            />
          </Field>
          <Field id={`${id}-confirm`} label="Confirm New Password">
            <PasswordField
              id={`${id}-confirm`}
              autoComplete="new-password"
              value={form.confirmPassword}
              onChange={(e) => onChange({ confirmPassword: e.target.value })}
              shown={form.shown}
              onToggleShown={() => onChange({ shown: !form.shown })}
            />
          </Field>
          <Button type="submit" className="w-full" disabled={busy || form.password === '' || form.confirmPassword === ''}>
            {busy ? 'Updating…' : 'Update Password'}
          </Button>
        </form>
      )}
    </AuthShell>
  );
}
