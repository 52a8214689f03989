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
  return (
    <AuthShell
      title="Pondwise"
      wide
      above={props.notice}
      below={<p className="text-center text-xs text-muted-foreground">Internet connection is required to sign up / sign in.</p>}
    >
      <Tabs value={tab} onValueChange={(value) => onTabChange(value as AuthTab)} className="gap-4">
        <TabsList className="grid w-full grid-cols-2">
          <TabsTrigger value="sign-in" disabled={busy && tab !== 'sign-in'}>
            Sign In
          </TabsTrigger>
          <TabsTrigger value="sign-up" disabled={busy && tab !== 'sign-up'}>
            Sign Up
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
  return (
    <Tabs value={kind} onValueChange={(value) => onKindChange(value as SignInKind)} className="gap-4">
      <TabsList className="grid w-full grid-cols-2">
        <TabsTrigger value="owner">Business Owner</TabsTrigger>
        <TabsTrigger value="staff">Branch Staff</TabsTrigger>
      </TabsList>

      <TabsContent value="owner">
        <form className="grid gap-4" onSubmit={submitWith(onOwnerSignIn)}>
          <Field id={`${id}-owner-email`} label="Email">
            <Input
              id={`${id}-owner-email`}
              type="email"
              autoComplete="email"
              value={owner.email}
              onChange={(e) => onOwnerChange({ email: e.target.value })}
            />
          </Field>
          <div className="grid gap-1.5">
            <Field id={`${id}-owner-password`} label="Password">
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
                Forgot password?
              </button>
            </div>
          </div>
          <Button type="submit" className="w-full" disabled={busy || owner.email === '' || owner.password === ''}>
            {busy ? 'Signing in…' : 'Sign In as Owner'}
          </Button>
        </form>
      </TabsContent>

      <TabsContent value="staff">
        <form className="grid gap-4" onSubmit={submitWith(onStaffSignIn)}>
          <p className="text-sm text-muted-foreground">Branch staff accounts are created by the business owner.</p>
          <Field id={`${id}-staff-username`} label="Username">
            <Input
              id={`${id}-staff-username`}
              autoComplete="username"
              autoCapitalize="none"
              spellCheck={false}
              placeholder="e.g. branch-manager"
              value={staff.username}
              onChange={(e) => onStaffChange({ username: e.target.value })}
            />
          </Field>
          <Field id={`${id}-staff-password`} label="Password">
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
            {busy ? 'Signing in…' : 'Sign In as Staff'}
          </Button>
        </form>
      </TabsContent>
    </Tabs>
  );
}

function SignUpPanel({ busy, signUp, onSignUpChange, signUpShown, onToggleSignUpShown, onCreateAccount }: AuthCardProps) {
  const id = useId();
  const mismatch = passwordsDiffer(signUp.password, signUp.confirmPassword);
  return (
    <form className="grid gap-4 sm:grid-cols-2" onSubmit={submitWith(onCreateAccount)}>
      <Field id={`${id}-name`} label="Name *">
        <Input
          id={`${id}-name`}
          autoComplete="name"
          placeholder="Jane Doe"
          value={signUp.name}
          onChange={(e) => onSignUpChange({ name: e.target.value })}
        />
      </Field>
      <Field id={`${id}-email`} label="Email *">
        <Input
          id={`${id}-email`}
          type="email"
          autoComplete="email"
          value={signUp.email}
          onChange={(e) => onSignUpChange({ email: e.target.value })}
        />
      </Field>
      <Field id={`${id}-password`} label="Password *" hint="Minimum 6 characters.">
        <PasswordField
          id={`${id}-password`}
          autoComplete="new-password"
          value={signUp.password}
          onChange={(e) => onSignUpChange({ password: e.target.value })}
          shown={signUpShown.password}
          onToggleShown={() => onToggleSignUpShown('password')}
        />
      </Field>
      <Field id={`${id}-confirm`} label="Confirm Password *" problem={mismatch ? 'Passwords do not match.' : undefined}>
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
      <Field id={`${id}-company`} label="Company Name *">
        <Input
          id={`${id}-company`}
          autoComplete="organization"
          placeholder="Pondwise Fish Farm"
          value={signUp.companyName}
          onChange={(e) => onSignUpChange({ companyName: e.target.value })}
        />
      </Field>
      <Field id={`${id}-phone`} label="Phone Number">
        <Input
          id={`${id}-phone`}
          type="tel"
          autoComplete="tel"
          placeholder="+1 555 000 0000"
          value={signUp.phone}
          onChange={(e) => onSignUpChange({ phone: e.target.value })}
        />
      </Field>
      <Field className="sm:col-span-2" id={`${id}-country`} label="Country *">
        <CountryPicker id={`${id}-country`} value={signUp.country} onChange={(country) => onSignUpChange({ country })} />
      </Field>
      <Field className="sm:col-span-2" id={`${id}-role`} label="Role *">
        <Select value={signUp.role} onValueChange={(role) => onSignUpChange({ role })}>
          <SelectTrigger id={`${id}-role`} className="w-full">
            <SelectValue placeholder="Select your role" />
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
      <Field className="sm:col-span-2" id={`${id}-revenue`} label="Annual Gross Revenue *">
        <Select value={signUp.revenue} onValueChange={(revenue) => onSignUpChange({ revenue })}>
          <SelectTrigger id={`${id}-revenue`} className="w-full">
            <SelectValue placeholder="Select revenue range" />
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
        {busy ? 'Creating…' : 'Create Account'}
      </Button>
    </form>
  );
}
