import { useId, type ReactNode } from 'react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/components/tabs';
import { AuthShell } from './AuthShell';
import { REVENUE_RANGES, ROLES } from './choices';
import { CountryPicker } from './CountryPicker';
import { Field, submitWith } from './Field';
import { canCreateAccount, passwordsDiffer, type SignUpForm } from './form-rules';
import { PasswordField } from './PasswordField';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

export type AuthTab = 'sign-in' | 'sign-up';
export type SignInKind = 'owner' | 'staff';

export interface OwnerSignInForm {
  email: string;
  password: string;
  shown: boolean;
}

export interface StaffSignInForm {
  username: string;
  password: string;
  shown: boolean;
}

interface AuthCardProps {
  busy: boolean;
  tab: AuthTab;
  onTabChange: (tab: AuthTab) => void;
  kind: SignInKind;
  onKindChange: (kind: SignInKind) => void;
  owner: OwnerSignInForm;
  onOwnerChange: (change: Partial<OwnerSignInForm>) => void;
  staff: StaffSignInForm;
  onStaffChange: (change: Partial<StaffSignInForm>) => void;
  signUp: SignUpForm;
  onSignUpChange: (change: Partial<SignUpForm>) => void;
  signUpShown: { password: boolean; confirm: boolean };
  onToggleSignUpShown: (which: 'password' | 'confirm') => void;
  onOwnerSignIn: () => void;
  onStaffSignIn: () => void;
  onForgotPassword: () => void;
  onCreateAccount: () => void;
  /** Shown above the card: what the program has to say before the owner signs in. */
  notice?: ReactNode;
}

export function AuthCard(props: AuthCardProps) {
  const { busy, tab, onTabChange } = props;
  const { t } = useLanguage();
  return (
    <AuthShell
      title="Pondwise"
      wide
      above={props.notice}
      below={<p className="text-center text-xs text-muted-foreground">{t(m.internetRequired)}</p>}
    >
      <Tabs value={tab} onValueChange={(value) => onTabChange(value as AuthTab)} className="gap-4">
        <TabsList className="grid w-full grid-cols-2">
          <TabsTrigger value="sign-in" disabled={busy && tab !== 'sign-in'}>
            {t(m.signInTab)}
          </TabsTrigger>
          <TabsTrigger value="sign-up" disabled={busy && tab !== 'sign-up'}>
            {t(m.signUpTab)}
          </TabsTrigger>
        </TabsList>
        <TabsContent value="sign-in">
          <SignInPanel {...props} />
        </TabsContent>
        <TabsContent value="sign-up">
          <SignUpPanel {...props} />
        </TabsContent>
      </Tabs>
    </AuthShell>
  );
}

function SignInPanel({
  busy,
  kind,
  onKindChange,
  owner,
  onOwnerChange,
  staff,
  onStaffChange,
  onOwnerSignIn,
  onStaffSignIn,
  onForgotPassword,
}: AuthCardProps) {
  const id = useId();
  const { t } = useLanguage();
  return (
    <Tabs value={kind} onValueChange={(value) => onKindChange(value as SignInKind)} className="gap-4">
      <TabsList className="grid w-full grid-cols-2">
        <TabsTrigger value="owner">{t(m.owner)}</TabsTrigger>
        <TabsTrigger value="staff">{t(m.staff)}</TabsTrigger>
      </TabsList>

      <TabsContent value="owner">
        <form className="grid gap-4" onSubmit={submitWith(onOwnerSignIn)}>
          <Field id={`${id}-owner-email`} label={t(m.email)}>
            <Input
              id={`${id}-owner-email`}
              type="email"
              autoComplete="email"
              value={owner.email}
              onChange={(e) => onOwnerChange({ email: e.target.value })}
            />
          </Field>
          <div className="grid gap-1.5">
            <Field id={`${id}-owner-password`} label={t(m.password)}>
              <PasswordField
                id={`${id}-owner-password`}
                autoComplete="current-password"
                value={owner.password}
                onChange={(e) => onOwnerChange({ password: e.target.value })}
                shown={owner.shown}
                onToggleShown={() => onOwnerChange({ shown: !owner.shown })}
              />
            </Field>
            <div className="flex justify-end">
              <button
                type="button"
                onClick={onForgotPassword}
                className="rounded-sm text-sm font-medium text-primary underline-offset-4 hover:underline focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
              >
                {t(m.forgotPassword)}
              </button>
            </div>
          </div>
          <Button type="submit" className="w-full" disabled={busy || owner.email === '' || owner.password === ''}>
            {busy ? t(m.signingIn) : t(m.signInOwner)}
          </Button>
        </form>
      </TabsContent>

      <TabsContent value="staff">
        <form className="grid gap-4" onSubmit={submitWith(onStaffSignIn)}>
          <p className="text-sm text-muted-foreground">{t(m.staffByOwner)}</p>
          <Field id={`${id}-staff-username`} label={t(m.username)}>
            <Input
              id={`${id}-staff-username`}
              autoComplete="username"
              autoCapitalize="none"
              spellCheck={false}
              placeholder={t(m.usernameExample)}
              value={staff.username}
              onChange={(e) => onStaffChange({ username: e.target.value })}
            />
          </Field>
          <Field id={`${id}-staff-password`} label={t(m.password)}>
            <PasswordField
              id={`${id}-staff-password`}
              autoComplete="current-password"
              value={staff.password}
              onChange={(e) => onStaffChange({ password: e.target.value })}
              shown={staff.shown}
              onToggleShown={() => onStaffChange({ shown: !staff.shown })}
            />
          </Field>
          <Button type="submit" className="w-full" disabled={busy || staff.username === '' || staff.password === ''}>
            {busy ? t(m.signingIn) : t(m.signInStaff)}
          </Button>
        </form>
      </TabsContent>
    </Tabs>
  );
}

function SignUpPanel({ busy, signUp, onSignUpChange, signUpShown, onToggleSignUpShown, onCreateAccount }: AuthCardProps) {
  const id = useId();
  const mismatch = passwordsDiffer(signUp.password, signUp.confirmPassword);
  const { t } = useLanguage();
  return (
    <form className="grid gap-4 sm:grid-cols-2" onSubmit={submitWith(onCreateAccount)}>
      <Field id={`${id}-name`} label={t(m.name)}>
        <Input
          id={`${id}-name`}
          autoComplete="name"
          placeholder={t(m.nameExample)}
          value={signUp.name}
          onChange={(e) => onSignUpChange({ name: e.target.value })}
        />
      </Field>
      <Field id={`${id}-email`} label={t(m.emailRequired)}>
        <Input
          id={`${id}-email`}
          type="email"
          autoComplete="email"
          value={signUp.email}
          onChange={(e) => onSignUpChange({ email: e.target.value })}
        />
      </Field>
      <Field id={`${id}-password`} label={t(m.passwordRequired)} hint={t(m.passwordHint)}>
        <PasswordField
          id={`${id}-password`}
          autoComplete="new-password"
          value={signUp.password}
          onChange={(e) => onSignUpChange({ password: e.target.value })}
          shown={signUpShown.password}
          onToggleShown={() => onToggleSignUpShown('password')}
        />
      </Field>
      <Field id={`${id}-confirm`} label={t(m.confirmPassword)} problem={mismatch ? t(m.passwordsDiffer) : undefined}>
        <PasswordField
          id={`${id}-confirm`}
          autoComplete="new-password"
          aria-invalid={mismatch || undefined}
          value={signUp.confirmPassword}
          onChange={(e) => onSignUpChange({ confirmPassword: e.target.value })}
          shown={signUpShown.confirm}
          onToggleShown={() => onToggleSignUpShown('confirm')}
        />
      </Field>
      <Field id={`${id}-company`} label={t(m.company)}>
        <Input
          id={`${id}-company`}
          autoComplete="organization"
          placeholder={t(m.companyExample)}
          value={signUp.companyName}
          onChange={(e) => onSignUpChange({ companyName: e.target.value })}
        />
      </Field>
      <Field id={`${id}-phone`} label={t(m.phone)}>
        <Input
          id={`${id}-phone`}
          type="tel"
          autoComplete="tel"
          placeholder="+1 555 000 0000"
          value={signUp.phone}
          onChange={(e) => onSignUpChange({ phone: e.target.value })}
        />
      </Field>
      <Field className="sm:col-span-2" id={`${id}-country`} label={t(m.country)}>
        <CountryPicker id={`${id}-country`} value={signUp.country} onChange={(country) => onSignUpChange({ country })} />
      </Field>
      <Field className="sm:col-span-2" id={`${id}-role`} label={t(m.role)}>
        <Select value={signUp.role} onValueChange={(role) => onSignUpChange({ role })}>
          <SelectTrigger id={`${id}-role`} className="w-full">
            <SelectValue placeholder={t(m.rolePlaceholder)} />
          </SelectTrigger>
          <SelectContent>
            {ROLES.map((role) => (
              <SelectItem key={role} value={role}>
                {role}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </Field>
      <Field className="sm:col-span-2" id={`${id}-revenue`} label={t(m.revenue)}>
        <Select value={signUp.revenue} onValueChange={(revenue) => onSignUpChange({ revenue })}>
          <SelectTrigger id={`${id}-revenue`} className="w-full">
            <SelectValue placeholder={t(m.revenuePlaceholder)} />
          </SelectTrigger>
          <SelectContent>
            {REVENUE_RANGES.map((range) => (
              <SelectItem key={range} value={range}>
                {range}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </Field>
      <Button type="submit" className="w-full sm:col-span-2" disabled={busy || !canCreateAccount(signUp)}>
        {busy ? t(m.creating) : t(m.createAccount)}
      </Button>
    </form>
  );
}
