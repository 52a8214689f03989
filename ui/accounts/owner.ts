// The owner account service: the one module that talks to the hosted auth service, through its
// official client. The client keeps the owner session in localStorage and renews it itself; this
// module adds what the client does not do the way the program needs:
//  - every session-touching operation runs one at a time in a queue of its own, so a renewal, a
//    sign-in and a sign-out never interleave (the client is lockless since auth-js 2.107);
//  - every request ends within a time limit (REQUEST_LIMITS) and reads its whole answer within
//    it; one that does not, like one that cannot connect or is cut off mid-answer, fails as the
//    service being unreachable, with SERVICE_UNREACHABLE_TEXT;
//  - operations that first load the session are cut short when the network is down, because the
//    client retries a failed renewal with back-off for up to 30 s before it answers; that the
//    service did not answer outlives a reload of the page for a while (UNANSWERED_KEPT_MS), so
//    the reload that follows a lost session does not wait for it a second time;
//  - sign-out removes the local session even when the service cannot be reached;
//  - change notifications are fanned out without being awaited, so a callback that calls back
//    into this service cannot stall the client.

import { GoTrueClient, type AuthChangeEvent, type Session } from '@supabase/auth-js';

/** Not under `fp.` or `pondwise.`, so local backups never carry the owner's tokens. */
export const OWNER_SESSION_STORAGE_KEY = 'sb-owner-auth-token';

export type OwnerSession = Session;

export interface OwnerAccount {
  id: string;
  email: string;
  user_metadata: Record<string, unknown>;
}

/** A failed operation; `message` is the service's own text, shown to the user unchanged. */
export interface OwnerError {
  message: string;
  status?: number;
  code?: string;
}

/** The part of the company profile sent at sign-up (no address yet). */
export interface SignUpProfile {
  representative_name: string;
  company_name: string;
  contact_phone: string;
  country: string;
  role: string;
  annual_gross_revenue: string;
}

export interface CompanyProfile extends SignUpProfile {
  address: string;
}

/**
 * What a session notification reports. `initial` is the state when watching began; `recovery`
 * is any change to a session opened by a recovery code, until that session ends or another
 * sign-in replaces it, so watchers can leave the password-reset screen in place.
 */
export type OwnerSessionChange =
  | 'initial'
  | 'signed-in'
  | 'signed-out'
  | 'token-renewed'
  | 'account-updated'
  | 'recovery';

export type OwnerSessionCallback = (change: OwnerSessionChange, session: OwnerSession | null) => void;

export interface OwnerSessionWatch {
  unsubscribe(): void;
}

export type SessionResult = { session: OwnerSession | null; error: null } | { session: null; error: OwnerError };
export type AccountResult = { account: OwnerAccount; error: null } | { account: null; error: OwnerError };
export interface PlainResult {
  error: OwnerError | null;
}

// ---------------------------------------------------------------------------------------------
// Client construction

class MissingSettingsError extends Error {}

let client: GoTrueClient | null = null;
let restoringSession = false;

function buildSettings(): { url: string; key: string } {
  const url = (import.meta.env.SUPABASE_URL ?? '').trim();
  const key = (import.meta.env.SUPABASE_PUBLISHABLE_KEY ?? '').trim();
  const missing: string[] = [];
  if (!url) missing.push('SUPABASE_URL');
  if (!key) missing.push('SUPABASE_PUBLISHABLE_KEY');
  if (missing.length > 0) {
    const message = `Missing Supabase environment variable(s): ${missing.join(', ')}.`;
    console.error(`[Supabase] ${message}`);
    throw new MissingSettingsError(message);
  }
  return { url, key };
}

/** Publishable and secret keys of the newer kind are not tokens and must not travel as bearer. */
function isNonTokenKey(key: string): boolean {
  return key.startsWith('sb_publishable_') || key.startsWith('sb_secret_');
}

function ownerClient(): GoTrueClient {
  if (client) return client;
  const { url, key } = buildSettings();
  const base = url.endsWith('/') ? url : `${url}/`;
  const storage = typeof globalThis.localStorage === 'undefined' ? undefined : globalThis.localStorage;
  client = new GoTrueClient({
    url: new URL('auth/v1', base).toString(),
    headers: { apikey: key, Authorization: `Bearer ${key}` },
    storageKey: OWNER_SESSION_STORAGE_KEY,
    storage,
    persistSession: true,
    autoRefreshToken: true,
    // The program has no redirect sign-ins; a stray query in the address must not sign anyone in.
    detectSessionInUrl: false,
    fetch: headerRuleFetch(key),
  });
  const built = client;
  built.onAuthStateChange(relayChange);
  // A stored session found at start is the initial state, which each watcher is given on its
  // own; only what changes afterwards is relayed as signed in.
  restoringSession = true;
  void built.initialize().finally(() => {
    if (client === built) restoringSession = false;
  });
  return built;
}

// ---------------------------------------------------------------------------------------------
// Requests: the header rule and what they tell about the connection

type FailureListener = (failure: Error) => void;
const failureListeners = new Set<FailureListener>();

/** Where a page tells the next load of this window that the service did not answer, and when. */
const UNANSWERED_KEY = 'owner-service-unanswered-at';
/**
 * How long a page believes the previous one that the service did not answer. Long enough to cover
 * the reload that follows the lost session, short enough that a later start asks the service
 * again before it shows anything.
 */
export const UNANSWERED_KEPT_MS = 60_000;

function unansweredBefore(): number | null {
  try {
    const at = Number(globalThis.sessionStorage?.getItem(UNANSWERED_KEY) ?? NaN);
    return Number.isFinite(at) && Date.now() - at >= 0 && Date.now() - at < UNANSWERED_KEPT_MS ? at : null;
  } catch {
    return null;
  }
}

function noteUnanswered(at: number | null): void {
  unreachableSince = at;
  try {
    if (at === null) globalThis.sessionStorage?.removeItem(UNANSWERED_KEY);
    else globalThis.sessionStorage?.setItem(UNANSWERED_KEY, String(at));
  } catch {
    // Without the note the next page only waits for the service once more.
  }
}

/** Set while the last request failed to reach the service; cleared by any answer. */
let unreachableSince: number | null = unansweredBefore();

/** What the user is told whenever the service cannot be reached, whatever the way it failed. */
export const SERVICE_UNREACHABLE_TEXT = 'The account service cannot be reached';

/**
 * How long one request may take, its whole answer included, before it counts as no connection.
 * A renewal runs in the background and is retried later, so it gives up soonest; a password
 * sign-in and a code check make the service hash or look up secrets and may take longer.
 */
export interface RequestLimits {
  renewalMs: number;
  requestMs: number;
  signInMs: number;
}

export const REQUEST_LIMITS: Readonly<RequestLimits> = { renewalMs: 10_000, requestMs: 15_000, signInMs: 20_000 };

let requestLimits: RequestLimits = { ...REQUEST_LIMITS };

/** Other limits until the returned function restores the previous ones (tests use short ones). */
export function setRequestLimits(limits: Partial<RequestLimits>): () => void {
  const previous = requestLimits;
  requestLimits = { ...previous, ...limits };
  return () => {
    requestLimits = previous;
  };
}

function limitFor(url: string): number {
  const { pathname, searchParams } = new URL(url);
  if (pathname.endsWith('/token')) {
    return searchParams.get('grant_type') === 'refresh_token' ? requestLimits.renewalMs : requestLimits.signInMs;
  }
  return pathname.endsWith('/verify') ? requestLimits.signInMs : requestLimits.requestMs;
}

/** Statuses whose answers carry no body; a Response built with one would throw. */
const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function headerRuleFetch(key: string): typeof fetch {
  return async (input, init) => {
    const headers = new Headers(input instanceof Request ? input.headers : undefined);
    new Headers(init?.headers).forEach((value, name) => headers.set(name, value));
    if (isNonTokenKey(key) && headers.get('Authorization') === `Bearer ${key}`) headers.delete('Authorization');
    headers.set('apikey', key);
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), limitFor(url));
    try {
      const response = await globalThis.fetch(input, { ...init, headers, signal: abort.signal });
      // The answer is read here, inside the limit, so a connection that stalls or breaks after
      // the status line fails like one that never connected instead of inside the client.
      const body = NULL_BODY_STATUSES.has(response.status) ? null : await response.arrayBuffer();
      if (unreachableSince !== null) noteUnanswered(null);
      return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
    } catch (err) {
      noteUnanswered(Date.now());
      const failure = new Error(SERVICE_UNREACHABLE_TEXT, { cause: err });
      for (const listener of [...failureListeners]) listener(failure);
      throw failure;
    } finally {
      clearTimeout(timer);
    }
  };
}

/** The client renews a token this close to its expiry before handing the session out. */
const RENEWAL_MARGIN_MS = 90_000;

function needsRenewal(session: OwnerSession | null): boolean {
  return session !== null && (typeof session.expires_at !== 'number' || session.expires_at * 1000 - Date.now() < RENEWAL_MARGIN_MS);
}

type Outcome<T> = { reached: true; value: T } | { reached: false; failure: Error };

/**
 * Runs client work that may first load the session, but answers as soon as a request fails to
 * reach the service instead of waiting for the client's back-off retries; when the service was
 * already unreachable and the session needs renewing, it answers at once. The work goes on in
 * the background: a renewal that succeeds later is stored and announced, and the client's commit
 * guard discards one whose session was removed or replaced meanwhile.
 */
async function untilUnreachable<T>(work: () => Promise<T>): Promise<Outcome<T>> {
  let listener: FailureListener | undefined;
  const cut = new Promise<Outcome<T>>((resolve) => {
    listener = (failure) => resolve({ reached: false, failure });
    failureListeners.add(listener);
    if (unreachableSince !== null && needsRenewal(storedSession())) {
      resolve({ reached: false, failure: new Error(SERVICE_UNREACHABLE_TEXT) });
    }
  });
  const done = Promise.resolve()
    .then(work)
    .then((value) => ({ reached: true as const, value }));
  // Once cut short, a late failure of the background work must not surface as unhandled.
  done.catch(() => undefined);
  try {
    return await Promise.race([done, cut]);
  } finally {
    if (listener) failureListeners.delete(listener);
  }
}

// ---------------------------------------------------------------------------------------------
// One session operation at a time

let queueTail: Promise<unknown> = Promise.resolve();

function serialised<T>(operation: () => Promise<T>): Promise<T> {
  const run = queueTail.then(operation);
  queueTail = run.catch(() => undefined);
  return run;
}

function toOwnerError(err: unknown): OwnerError {
  if (typeof err === 'object' && err !== null && typeof (err as { message?: unknown }).message === 'string') {
    const { message, status, code } = err as { message: string; status?: unknown; code?: unknown };
    return {
      message,
      ...(typeof status === 'number' ? { status } : {}),
      ...(typeof code === 'string' ? { code } : {}),
    };
  }
  return { message: String(err) };
}

function storedSession(): OwnerSession | null {
  try {
    const text = globalThis.localStorage?.getItem(OWNER_SESSION_STORAGE_KEY);
    if (!text) return null;
    const value = JSON.parse(text) as Partial<OwnerSession> | null;
    return value && typeof value.access_token === 'string' && typeof value.refresh_token === 'string'
      ? (value as OwnerSession)
      : null;
  } catch {
    return null;
  }
}

function accessTokenValid(session: OwnerSession): boolean {
  return typeof session.expires_at === 'number' && session.expires_at * 1000 > Date.now();
}

function accountOf(user: Session['user']): OwnerAccount {
  return { id: user.id, email: user.email ?? '', user_metadata: { ...(user.user_metadata ?? {}) } };
}

function ownOrigin(): string | undefined {
  const origin = globalThis.location?.origin;
  return origin && origin !== 'null' ? origin : undefined;
}

// ---------------------------------------------------------------------------------------------
// Session notifications

/** One entry per registration, so the same callback registered twice is two watchers. */
interface Watcher {
  callback: OwnerSessionCallback;
}
const watchers = new Set<Watcher>();
/** The owner whose current session was opened by a recovery code. */
let recoveryUserId: string | null = null;

const CHANGE_OF_EVENT: Partial<Record<AuthChangeEvent, OwnerSessionChange>> = {
  SIGNED_IN: 'signed-in',
  SIGNED_OUT: 'signed-out',
  TOKEN_REFRESHED: 'token-renewed',
  USER_UPDATED: 'account-updated',
  PASSWORD_RECOVERY: 'recovery',
  MFA_CHALLENGE_VERIFIED: 'signed-in',
};

function relayChange(event: AuthChangeEvent, session: Session | null): void {
  // The client's initial notification goes to its own subscriber only; each watcher gets its own.
  if (event === 'INITIAL_SESSION') return;
  if (event === 'SIGNED_IN' && restoringSession) return;
  let change = CHANGE_OF_EVENT[event];
  if (!change) return;
  if (event === 'PASSWORD_RECOVERY') recoveryUserId = session?.user.id ?? null;
  if (event === 'SIGNED_OUT') recoveryUserId = null;
  if (session && recoveryUserId !== null && session.user.id === recoveryUserId) change = 'recovery';
  for (const watcher of [...watchers]) deliver(watcher, change, session);
}

function deliver(watcher: Watcher, change: OwnerSessionChange, session: OwnerSession | null): void {
  queueMicrotask(() => {
    if (!watchers.has(watcher)) return;
    try {
      watcher.callback(change, session);
    } catch (err) {
      console.error(err);
    }
  });
}

/** True while `session` is the one a recovery code opened, until sign-out or another sign-in. */
export function isRecoverySession(session: OwnerSession | null): boolean {
  return session !== null && recoveryUserId !== null && session.user.id === recoveryUserId;
}

/** Calls back once soon with the current state, then on every change, until unsubscribed. */
export function watchOwnerSession(callback: OwnerSessionCallback): OwnerSessionWatch {
  const watcher: Watcher = { callback };
  watchers.add(watcher);
  void getOwnerSession().then((session) =>
    deliver(watcher, isRecoverySession(session) ? 'recovery' : 'initial', session),
  );
  return { unsubscribe: () => void watchers.delete(watcher) };
}

// ---------------------------------------------------------------------------------------------
// Operations

/**
 * A new sign-in ends any recovery, and its notification is a real change even while the stored
 * session is still being restored; cleared before the call so its own notification says so.
 */
function signingIn(): void {
  recoveryUserId = null;
  restoringSession = false;
}

/** The stored session, renewed first when its access token is about to expire; none offline once expired. */
export function getOwnerSession(): Promise<OwnerSession | null> {
  return serialised(async () => {
    try {
      const outcome = await untilUnreachable(() => ownerClient().getSession());
      if (outcome.reached) return outcome.value.data.session ?? null;
      // Offline: a token that still works is as good as a renewed one; an expired one is kept
      // in storage for a later start with a connection, but is no session now.
      const stored = storedSession();
      return stored && accessTokenValid(stored) ? stored : null;
    } catch (err) {
      if (!(err instanceof MissingSettingsError)) console.error(err);
      return null;
    }
  });
}

/**
 * True while an owner session is kept for renewal but the service did not answer the last request:
 * the owner is signed out only for want of an answer, and asking again may bring the session back.
 */
export function ownerSessionUnanswered(): boolean {
  return unreachableSince !== null && storedSession() !== null;
}

/**
 * Asks the service once more for the kept session, whatever it failed to answer before, within the
 * renewal's time limit. A renewed session is announced to the watchers as usual; resolves with
 * whether the service still did not answer.
 */
export async function retryOwnerSession(): Promise<boolean> {
  noteUnanswered(null);
  await getOwnerSession();
  return ownerSessionUnanswered();
}

export function registerOwner(email: string, password: string, profile: SignUpProfile): Promise<SessionResult> {
  return serialised(async () => {
    try {
      const auth = ownerClient();
      signingIn();
      const { data, error } = await auth.signUp({
        email,
        password,
        options: {
          emailRedirectTo: ownOrigin(),
          data: {
            representative_name: profile.representative_name.trim(),
            company_name: profile.company_name.trim(),
            contact_phone: profile.contact_phone.trim(),
            country: profile.country,
            role: profile.role,
            annual_gross_revenue: profile.annual_gross_revenue,
          },
        },
      });
      if (error) return { session: null, error: toOwnerError(error) };
      return { session: data.session, error: null };
    } catch (err) {
      return { session: null, error: toOwnerError(err) };
    }
  });
}

/** On failure the session already stored, if any, stays as it was. */
export function signInOwner(email: string, password: string): Promise<SessionResult> {
  return serialised(async () => {
    try {
      const auth = ownerClient();
      signingIn();
      const { data, error } = await auth.signInWithPassword({ email, password });
      if (error) return { session: null, error: toOwnerError(error) };
      return { session: data.session, error: null };
    } catch (err) {
      return { session: null, error: toOwnerError(err) };
    }
  });
}

async function verifyCode(email: string, token: string, type: 'email' | 'recovery'): Promise<SessionResult> {
  try {
    const auth = ownerClient();
    signingIn();
    const { data, error } = await auth.verifyOtp({ email, token, type });
    if (error) return { session: null, error: toOwnerError(error) };
    if (!data.session) return { session: null, error: { message: 'The service returned no session for this code' } };
    return { session: data.session, error: null };
  } catch (err) {
    return { session: null, error: toOwnerError(err) };
  }
}

export function verifyEmailCode(email: string, code: string): Promise<SessionResult> {
  return serialised(() => verifyCode(email, code, 'email'));
}

/** Opens a recovery session: its changes are announced as `recovery` until sign-out or another sign-in. */
export function verifyRecoveryCode(email: string, code: string): Promise<SessionResult> {
  return serialised(() => verifyCode(email, code.trim(), 'recovery'));
}

export async function resendSignupCode(email: string): Promise<PlainResult> {
  try {
    const { error } = await ownerClient().resend({ type: 'signup', email });
    return { error: error ? toOwnerError(error) : null };
  } catch (err) {
    return { error: toOwnerError(err) };
  }
}

export async function requestPasswordReset(email: string): Promise<PlainResult> {
  try {
    const { error } = await ownerClient().resetPasswordForEmail(email, { redirectTo: ownOrigin() });
    return { error: error ? toOwnerError(error) : null };
  } catch (err) {
    return { error: toOwnerError(err) };
  }
}

async function updateAccount(attributes: { password?: string; data?: Record<string, string> }): Promise<AccountResult> {
  try {
    const outcome = await untilUnreachable(() => ownerClient().updateUser(attributes));
    if (!outcome.reached) return { account: null, error: toOwnerError(outcome.failure) };
    const { data, error } = outcome.value;
    if (error) return { account: null, error: toOwnerError(error) };
    return { account: accountOf(data.user), error: null };
  } catch (err) {
    return { account: null, error: toOwnerError(err) };
  }
}

/** Needs an owner session; the stored session keeps its tokens and takes the returned account. */
export function setOwnerPassword(newPassword: string): Promise<AccountResult> {
  return serialised(() => updateAccount({ password: newPassword }));
}

/** Writes all seven company profile fields into the account's metadata. */
export function updateOwnerProfile(profile: CompanyProfile): Promise<AccountResult> {
  return serialised(() =>
    updateAccount({
      data: {
        representative_name: profile.representative_name,
        company_name: profile.company_name,
        contact_phone: profile.contact_phone,
        country: profile.country,
        role: profile.role,
        annual_gross_revenue: profile.annual_gross_revenue,
        address: profile.address,
      },
    }),
  );
}

/** Always asks the service; none without a session or without a connection. */
export function fetchOwnerAccount(): Promise<OwnerAccount | null> {
  return serialised(async () => {
    try {
      const outcome = await untilUnreachable(() => ownerClient().getUser());
      if (!outcome.reached || outcome.value.error || !outcome.value.data.user) return null;
      return accountOf(outcome.value.data.user);
    } catch {
      return null;
    }
  });
}

/** Ends every session of the account on the service; the local session goes even if that fails. */
export function signOutOwner(): Promise<PlainResult> {
  return serialised(async () => {
    let error: OwnerError | null = null;
    let auth: GoTrueClient;
    try {
      auth = ownerClient();
    } catch (err) {
      return { error: toOwnerError(err) };
    }
    try {
      const outcome = await untilUnreachable(() => auth.signOut({ scope: 'global' }));
      if (!outcome.reached) error = toOwnerError(outcome.failure);
      else if (outcome.value.error) error = toOwnerError(outcome.value.error);
    } catch (err) {
      error = toOwnerError(err);
    }
    // The client keeps its session when the logout request fails; this program does not.
    if (storedSession() !== null) await removeLocalSession(auth);
    recoveryUserId = null;
    return { error };
  });
}

interface SessionRemoval {
  _removeSession?: () => Promise<void>;
}

/**
 * The client has no public way to drop its session without asking the service. Its own removal
 * also advances the guard that stops an in-flight renewal from writing the session back, so it
 * is used where present; otherwise the stored session is removed here and signed-out announced.
 */
async function removeLocalSession(auth: GoTrueClient): Promise<void> {
  const removal = (auth as unknown as SessionRemoval)._removeSession;
  if (typeof removal === 'function') {
    await removal.call(auth);
    return;
  }
  for (const suffix of ['', '-code-verifier', '-user']) {
    globalThis.localStorage?.removeItem(OWNER_SESSION_STORAGE_KEY + suffix);
  }
  relayChange('SIGNED_OUT', null);
}
