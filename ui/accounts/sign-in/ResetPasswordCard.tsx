import { useId } from 'react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { AuthShell } from './AuthShell';
import { Field, submitWith } from './Field';
import { resetCodeInput } from './form-rules';
import { PasswordField } from './PasswordField';
import { Sentence, useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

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
  const { t } = useLanguage();
  const back = (
    <Button type="button" variant="ghost" className="w-full" onClick={onBack} disabled={busy}>
      {t(m.backToSignIn)}
    </Button>
  );

  return (
    <AuthShell title={t(m.resetTitle)}>
      {step === 'forgot-email' && (
        <form className="grid gap-4" onSubmit={submitWith(onSendCode)}>
          <p className="text-sm text-muted-foreground">{t(m.resetIntro)}</p>
          <Field id={`${id}-email`} label={t(m.email)}>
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
            {busy ? t(m.sending) : t(m.sendCode)}
          </Button>
          {back}
        </form>
      )}

      {step === 'forgot-code' && (
        <form className="grid gap-4" onSubmit={submitWith(onVerifyCode)}>
          <p className="text-sm text-muted-foreground">
            <Sentence message={m.codeSentTo} values={{ email: <strong className="font-semibold text-foreground">{form.email}</strong> }} />
          </p>
          <Field id={`${id}-code`} label={t(m.verificationCode)}>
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
            {busy ? t(m.verifying) : t(m.verifyCode)}
          </Button>
          <div className="grid grid-cols-2 gap-2">
            <Button type="button" variant="outline" onClick={onSendCode} disabled={busy}>
              {t(m.resendCode)}
            </Button>
            <Button type="button" variant="ghost" onClick={onBack} disabled={busy}>
              {t(m.backToSignIn)}
            </Button>
          </div>
        </form>
      )}

      {step === 'forgot-reset' && (
        <form className="grid gap-4" onSubmit={submitWith(onUpdatePassword)}>
          <p className="text-sm text-muted-foreground">{t(m.chooseNewPassword)}</p>
          {/* Lets a password manager file the new password under the right account. */}
          <input type="email" autoComplete="username" value={form.email} readOnly hidden />
          <Field id={`${id}-new`} label={t(m.newPassword)}>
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
          <Field id={`${id}-confirm`} label={t(m.confirmNewPassword)}>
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
            {busy ? t(m.updating) : t(m.updatePassword)}
          </Button>
        </form>
      )}
    </AuthShell>
  );
}
