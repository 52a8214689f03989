import { useEffect, useState } from 'react';
import { Button } from '@/components/button';
import { AuthShell } from './AuthShell';
import { CodeCells } from './CodeCells';
import { isComplete, RESEND_SECONDS, resendStatus, type CodeCells as Cells } from './code-cells';
import { Sentence, useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

interface VerifyEmailPanelProps {
  email: string;
  busy: boolean;
  cells: Cells;
  onCellsChange: (cells: string[]) => void;
  focusFirstKey: number;
  onVerify: (code: string) => void;
  /** Resolves true when a new code was sent, which restarts the countdown. */
  onResend: () => Promise<boolean>;
  onUseDifferentEmail: () => void;
}

export function VerifyEmailPanel(props: VerifyEmailPanelProps) {
  const { email, busy, cells, onVerify, onResend } = props;
  // The countdown restarts by bumping `round`, so a resend that lands during the last second
  // still gets a fresh minute.
  const [round, setRound] = useState(0);
  const { t } = useLanguage();
  const [secondsLeft, setSecondsLeft] = useState(RESEND_SECONDS);

  useEffect(() => {
    setSecondsLeft(RESEND_SECONDS);
    const timer = window.setInterval(() => {
      setSecondsLeft((left) => {
        if (left <= 1) window.clearInterval(timer);
        return Math.max(0, left - 1);
      });
    }, 1000);
    return () => window.clearInterval(timer);
  }, [round]);

  const resend = async () => {
    if (await onResend()) setRound((r) => r + 1);
  };

  return (
    <AuthShell title={t(m.verifyTitle)}>
      <form
        className="grid gap-5"
        onSubmit={(event) => {
          event.preventDefault();
          if (isComplete(cells)) onVerify(cells.join(''));
        }}
      >
        <p className="text-center text-sm text-muted-foreground">
          <Sentence message={m.verifyIntro} values={{ email: <strong className="font-semibold text-foreground">{email}</strong> }} />
        </p>
        <CodeCells
          cells={cells}
          onCellsChange={props.onCellsChange}
          onComplete={onVerify}
          disabled={busy}
          focusFirstKey={props.focusFirstKey}
        />
        <div className="flex items-center justify-between gap-2 text-sm">
          <span className="text-muted-foreground" aria-live="polite">
            {resendStatus(secondsLeft)}
          </span>
          <Button
            type="button"
            variant="link"
            className="h-auto p-0"
            disabled={secondsLeft > 0 || busy}
            onClick={resend}
          >
            {t(m.resendCode)}
          </Button>
        </div>
        <Button type="submit" className="w-full" disabled={busy || !isComplete(cells)}>
          {busy ? t(m.verifying) : t(m.verifyContinue)}
        </Button>
        <button
          type="button"
          onClick={props.onUseDifferentEmail}
          className="mx-auto rounded-sm text-xs text-muted-foreground underline-offset-4 hover:text-foreground hover:underline focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          {t(m.differentEmail)}
        </button>
      </form>
    </AuthShell>
  );
}
