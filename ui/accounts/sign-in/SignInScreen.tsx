import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import {
  getOwnerSession,
  ownerSessionUnanswered,
  registerOwner,
  requestPasswordReset,
  resendSignupCode,
  retryOwnerSession,
  setOwnerPassword,
  signInOwner,
  signOutOwner,
  verifyEmailCode,
  verifyRecoveryCode,
} from '@/accounts/owner';
import { getStaffSession, signInStaff } from '@/accounts/staff';
import { AuthCard, type AuthTab, type OwnerSignInForm, type SignInKind, type StaffSignInForm } from './AuthCard';
import { UnansweredNotice } from './UnansweredNotice';
import { EMPTY_CODE, type CodeCells } from './code-cells';
import {
  codeErrorText,
  EMPTY_SIGN_UP,
  isUnconfirmedAddressError,
  newPasswordRefusal,
  signUpProfile,
  signUpRefusal,
  type SignUpForm,
} from './form-rules';
import { ResetPasswordCard, type ResetForm } from './ResetPasswordCard';
import { VerifyEmailPanel } from './VerifyEmailPanel';
import { formatMessage } from '@/i18n/catalogue';
import { SIGN_IN_TEXTS as m } from './texts';

export type SignInMode = 'auth' | 'verify-email' | 'forgot-email' | 'forgot-code' | 'forgot-reset';

const EMPTY_RESET: ResetForm = { email: '', code: '', password: '', confirmPassword: '', shown: false };

export function SignInScreen() {
  const navigate = useNavigate();
  const [mode, setMode] = useState<SignInMode>('auth');
  const [busy, setBusyState] = useState(false);
  // The state updates too late to stop a second action started in the same tick (the last
  // code cell verifying by itself while Enter submits the form); the ref does not.
  const busyRef = useRef(false);
  const setBusy = (value: boolean) => {
    busyRef.current = value;
    setBusyState(value);
  };

  const [tab, setTab] = useState<AuthTab>('sign-in');
  const [kind, setKind] = useState<SignInKind>('owner');
  const [owner, setOwner] = useState<OwnerSignInForm>({ email: '', password: '', shown: false });
  const [staff, setStaff] = useState<StaffSignInForm>({ username: '', password: '', shown: false });
  const [signUp, setSignUp] = useState<SignUpForm>(EMPTY_SIGN_UP);
  const [signUpShown, setSignUpShown] = useState({ password: false, confirm: false });
  const [verifyEmail, setVerifyEmail] = useState('');
  const [cells, setCells] = useState<CodeCells>(EMPTY_CODE);
  const [focusFirstKey, setFocusFirstKey] = useState(0);
  const [reset, setReset] = useState<ResetForm>(EMPTY_RESET);
  // The owner's session is kept but could not be renewed: the service did not answer in time.
  const [unanswered, setUnanswered] = useState(ownerSessionUnanswered);
  const [retrying, setRetrying] = useState(false);

  const enterApp = () => navigate('/', { replace: true });

  useEffect(() => {
    // A staff sign-in reloads the page while this screen is still at /auth; the staff member is
    // signed in by then and belongs in the application as much as an owner does.
    if (getStaffSession()) {
      navigate('/', { replace: true });
      return;
    }
    let current = true;
    void getOwnerSession().then((session) => {
      if (current && session) navigate('/', { replace: true });
      else if (current) setUnanswered(ownerSessionUnanswered());
    });
    return () => {
      current = false;
    };
  }, [navigate]);

  const guarded = async <T,>(action: () => Promise<T>): Promise<T | undefined> => {
    if (busyRef.current) return undefined;
    setBusy(true);
    try {
      return await action();
    } finally {
      setBusy(false);
    }
  };

  const ownerSignIn = async () => {
    const result = await guarded(() => signInOwner(owner.email, owner.password));
    if (!result) return;
    if (result.error) {
      toast.error(result.error.message);
      return;
    }
    toast.success(formatMessage(m.signedIn));
    setOwner((o) => ({ ...o, password: '' }));
    enterApp();
  };

  const staffSignIn = async () => {
    const result = await guarded(() => signInStaff(staff.username, staff.password));
    if (!result) return;
    if (!result.ok) {
      toast.error(result.reason);
      return;
    }
    toast.success(formatMessage(m.signedInAs, { username: result.session.username }));
    enterApp();
  };

  const createAccount = async () => {
    const refusal = signUpRefusal(signUp);
    if (refusal) {
      toast.error(refusal);
      return;
    }
    if (busyRef.current) return;
    const { email, password } = signUp;
    // A new owner starts at the dashboard, whatever address this screen was opened at. The
    // session gate reloads the page as soon as the new session is announced, before this screen's
    // own move to the dashboard runs, so the address is moved first and the reload lands there.
    // Only the browser's address changes: signed out, this screen stays at every address.
    window.history.replaceState(window.history.state, '', '/');
    setBusy(true);
    let signInError: string | null = null;
    try {
      const registered = await registerOwner(email, password, signUpProfile(signUp));
      if (registered.error) {
        toast.error(registered.error.message);
        return;
      }
      if (registered.session) {
        toast.success(formatMessage(m.accountCreated));
        enterApp();
        return;
      }
      const signedIn = await signInOwner(email, password);
      if (signedIn.session) {
        toast.success(formatMessage(m.accountCreated));
        enterApp();
        return;
      }
      signInError = signedIn.error?.message ?? null;
    } finally {
      setBusy(false);
    }
    setVerifyEmail(email);
    setCells(EMPTY_CODE);
    setMode('verify-email');
    toast.success(formatMessage(m.accountCreatedVerify));
    if (signInError !== null && !isUnconfirmedAddressError(signInError)) {
      console.warn('[signup] post-signup sign-in error:', signInError);
    }
  };

  const verifySignUpCode = async (code: string) => {
    const result = await guarded(() => verifyEmailCode(verifyEmail, code));
    if (!result) return;
    if (result.error) {
      toast.error(codeErrorText(result.error.message));
      setCells(EMPTY_CODE);
      setFocusFirstKey((k) => k + 1);
      return;
    }
    toast.success(formatMessage(m.emailVerified));
    setSignUp(EMPTY_SIGN_UP);
    setSignUpShown({ password: false, confirm: false });
    setMode('auth');
    enterApp();
  };

  const resendSignUpCode = async (): Promise<boolean> => {
    const result = await guarded(() => resendSignupCode(verifyEmail));
    if (!result) return false;
    if (result.error) {
      toast.error(result.error.message);
      return false;
    }
    toast.success(formatMessage(m.newCodeSent));
    return true;
  };

  const sendResetCode = async () => {
    const result = await guarded(() => requestPasswordReset(reset.email));
    if (!result) return;
    if (result.error) {
      toast.error(result.error.message);
      return;
    }
    toast.success(formatMessage(m.resetCodeSent));
    setMode('forgot-code');
  };

  const verifyResetCode = async () => {
    const result = await guarded(() => verifyRecoveryCode(reset.email, reset.code.trim()));
    if (!result) return;
    if (result.error) {
      toast.error(codeErrorText(result.error.message));
      return;
    }
    toast.success(formatMessage(m.codeVerified));
    setMode('forgot-reset');
  };

  const updatePassword = async () => {
    const refusal = newPasswordRefusal(reset.password, reset.confirmPassword);
    if (refusal) {
      toast.error(refusal);
      return;
    }
    const result = await guarded(() => setOwnerPassword(reset.password));
    if (!result) return;
    if (result.error) {
      toast.error(result.error.message);
      return;
    }
    toast.success(formatMessage(m.passwordReset));
    await guarded(() => signOutOwner());
    setOwner((o) => ({ ...o, email: reset.email, password: '' }));
    setReset((r) => ({ ...r, code: '', password: '', confirmPassword: '' }));
    setTab('sign-in');
    setKind('owner');
    setMode('auth');
  };

  const backToSignIn = () => setMode('auth');

  // A session the service renews now is announced, and the session gate opens the application.
  const retrySession = async () => {
    setRetrying(true);
    try {
      setUnanswered(await retryOwnerSession());
    } finally {
      setRetrying(false);
    }
  };

  if (mode === 'verify-email') {
    return (
      <VerifyEmailPanel
        email={verifyEmail}
        busy={busy}
        cells={cells}
        onCellsChange={setCells}
        focusFirstKey={focusFirstKey}
        onVerify={verifySignUpCode}
        onResend={resendSignUpCode}
        onUseDifferentEmail={() => {
          setTab('sign-in');
          setMode('auth');
        }}
      />
    );
  }

  if (mode === 'forgot-email' || mode === 'forgot-code' || mode === 'forgot-reset') {
    return (
      <ResetPasswordCard
        step={mode}
        busy={busy}
        form={reset}
        onChange={(change) => setReset((r) => ({ ...r, ...change }))}
        onSendCode={sendResetCode}
        onVerifyCode={verifyResetCode}
        onUpdatePassword={updatePassword}
        onBack={backToSignIn}
      />
    );
  }

  return (
    <AuthCard
      busy={busy}
      tab={tab}
      onTabChange={setTab}
      kind={kind}
      onKindChange={setKind}
      owner={owner}
      onOwnerChange={(change) => setOwner((o) => ({ ...o, ...change }))}
      staff={staff}
      onStaffChange={(change) => setStaff((s) => ({ ...s, ...change }))}
      signUp={signUp}
      onSignUpChange={(change) => setSignUp((f) => ({ ...f, ...change }))}
      signUpShown={signUpShown}
      onToggleSignUpShown={(which) => setSignUpShown((s) => ({ ...s, [which]: !s[which] }))}
      onOwnerSignIn={ownerSignIn}
      onStaffSignIn={staffSignIn}
      onForgotPassword={() => {
        setReset((r) => ({ ...r, email: owner.email }));
        setMode('forgot-email');
      }}
      onCreateAccount={createAccount}
      notice={unanswered ? <UnansweredNotice retrying={retrying} onRetry={retrySession} /> : null}
    />
  );
}
