// The real auth client against a real pondwise-authd: every flow the account screens use, and
// the error texts and codes they show.
import { AuthSessionMissingError, AuthWeakPasswordError, GoTrueClient, type AuthChangeEvent } from '@supabase/auth-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startAuthd, type RunningAuthd } from '../support/authd';

let nextClient = 0;
function client(authd: RunningAuthd) {
  const memory = new Map<string, string>();
  const auth = new GoTrueClient({
    url: `${authd.url}/auth/v1`,
    headers: { apikey: authd.key, Authorization: `Bearer ${authd.key}` },
    storageKey: `contract-${nextClient++}`,
    storage: {
      getItem: (k) => memory.get(k) ?? null,
      setItem: (k, v) => void memory.set(k, v),
      removeItem: (k) => void memory.delete(k),
    },
    persistSession: true,
    autoRefreshToken: false,
    detectSessionInUrl: false,
  });
  const events: AuthChangeEvent[] = [];
  auth.onAuthStateChange((event) => {
    if (event !== 'INITIAL_SESSION') events.push(event);
  });
  return { auth, events };
}

let mailbox = 0;
const newAddress = () => `owner${Date.now()}-${mailbox++}@farm.example`;
const profile = { representative_name: 'Jane Doe', company_name: 'Pondwise Fish Farm', country: 'Kenya' };

// Signs up (codes required), verifies and returns a signed-in client.
async function confirmedOwner(authd: RunningAuthd, password = 'secret1') {
  const email = newAddress();
  const c = client(authd);
  const up = await c.auth.signUp({ email, password, options: { data: profile } });
  expect(up.error).toBeNull();
  const v = await c.auth.verifyOtp({ email, token: authd.lastCode(email, 'signup'), type: 'email' });
  expect(v.error).toBeNull();
  return { ...c, email, password };
}

async function raw(authd: RunningAuthd, method: string, path: string, init: { body?: string; headers?: Record<string, string> } = {}) {
  const res = await fetch(`${authd.url}/auth/v1${path}`, {
    method,
    body: init.body,
    headers: { apikey: authd.key, 'Content-Type': 'application/json', 'X-Supabase-Api-Version': '2024-01-01', ...init.headers },
  });
  const text = await res.text();
  return { status: res.status, headers: res.headers, body: text ? JSON.parse(text) : null };
}

describe('with codes required', () => {
  let authd: RunningAuthd;
  beforeAll(async () => {
    authd = await startAuthd();
  });
  afterAll(() => authd.stop());

  it('signs up without a session, refuses sign-in until the code is entered, then signs in', async () => {
    const email = newAddress().toUpperCase();
    const c = client(authd);
    const up = await c.auth.signUp({ email, password: 'secret1', options: { data: profile, emailRedirectTo: 'pondwise://localhost' } });
    expect(up.error).toBeNull();
    expect(up.data.session).toBeNull();
    expect(up.data.user?.email).toBe(email.toLowerCase());
    expect(up.data.user?.user_metadata).toMatchObject(profile);
    expect(c.events).toEqual([]);

    const code = authd.lastCode(email, 'signup');
    expect(code).toMatch(/^\d{6}$/);

    const early = await c.auth.signInWithPassword({ email, password: 'secret1' });
    expect(early.error).toMatchObject({ message: 'Email not confirmed', status: 400, code: 'email_not_confirmed' });

    const wrong = await c.auth.verifyOtp({ email, token: code === '000000' ? '111111' : '000000', type: 'email' });
    expect(wrong.error).toMatchObject({ message: 'Token has expired or is invalid', status: 403, code: 'otp_expired' });

    const ok = await c.auth.verifyOtp({ email, token: code, type: 'email' });
    expect(ok.error).toBeNull();
    expect(ok.data.session?.access_token).toBeTruthy();
    expect(ok.data.user?.email_confirmed_at).toBeTruthy();
    expect(ok.data.user?.user_metadata).toMatchObject({ ...profile, email_verified: true });
    expect(c.events).toEqual(['SIGNED_IN']);

    const again = await client(authd).auth.verifyOtp({ email, token: code, type: 'email' });
    expect(again.error?.code).toBe('otp_expired');

    const signIn = await client(authd).auth.signInWithPassword({ email, password: 'secret1' });
    expect(signIn.error).toBeNull();
    expect(signIn.data.session?.expires_in).toBe(3600);
  });

  it('refuses a resend within 60 s with the rate-limit error and answers unknown addresses alike', async () => {
    const email = newAddress();
    const c = client(authd);
    await c.auth.signUp({ email, password: 'secret1' });
    const resend = await c.auth.resend({ email, type: 'signup' });
    expect(resend.error).toMatchObject({ status: 429, code: 'over_email_send_rate_limit' });
    expect(resend.error?.message).toMatch(/^For security purposes, you can only request this after (59|60) seconds\.$/);

    const before = authd.outbox().length;
    expect((await c.auth.resend({ email: newAddress(), type: 'signup' })).error).toBeNull();
    expect((await c.auth.resetPasswordForEmail(newAddress())).error).toBeNull();
    expect(authd.outbox().length).toBe(before);
  });

  it('drops a code after five wrong tries', async () => {
    const email = newAddress();
    const c = client(authd);
    await c.auth.signUp({ email, password: 'secret1' });
    const code = authd.lastCode(email);
    const wrongCode = String((Number(code) + 1) % 1_000_000).padStart(6, '0');
    for (let i = 0; i < 5; i++) {
      expect((await c.auth.verifyOtp({ email, token: wrongCode, type: 'email' })).error?.code).toBe('otp_expired');
    }
    const late = await c.auth.verifyOtp({ email, token: code, type: 'email' });
    expect(late.error).toMatchObject({ message: 'Token has expired or is invalid', code: 'otp_expired' });
  });

  it('answers a second sign-up of a confirmed address like a new one, without sending anything', async () => {
    const owner = await confirmedOwner(authd);
    const before = authd.outbox().length;
    const again = await client(authd).auth.signUp({ email: owner.email, password: 'other-password' });
    expect(again.error).toBeNull();
    expect(again.data.session).toBeNull();
    expect(again.data.user?.identities).toEqual([]);
    expect(authd.outbox().length).toBe(before);
    // The stored account is untouched: the old password still works.
    expect((await client(authd).auth.signInWithPassword({ email: owner.email, password: owner.password })).error).toBeNull();
  });

  it('gives the texts the sign-in and sign-up screens show', async () => {
    const owner = await confirmedOwner(authd);
    const c = client(authd).auth;
    const weak = await c.signUp({ email: newAddress(), password: '12345' });
    expect(weak.error).toBeInstanceOf(AuthWeakPasswordError);
    expect(weak.error).toMatchObject({ message: 'Password should be at least 6 characters.', status: 422, code: 'weak_password', reasons: ['length'] });

    for (const [email, password] of [[owner.email, 'wrong-password'], [newAddress(), 'secret1']]) {
      const r = await c.signInWithPassword({ email, password });
      expect(r.error).toMatchObject({ message: 'Invalid login credentials', status: 400, code: 'invalid_credentials' });
    }
  });

  it('resets a forgotten password with a recovery code', async () => {
    const owner = await confirmedOwner(authd);
    const c = client(authd);
    expect((await c.auth.resetPasswordForEmail(owner.email, { redirectTo: 'pondwise://localhost' })).error).toBeNull();
    const code = authd.lastCode(owner.email, 'recovery');
    expect(authd.outbox().at(-1)).toMatchObject({ to: owner.email, type: 'recovery', code });

    const v = await c.auth.verifyOtp({ email: owner.email, token: code, type: 'recovery' });
    expect(v.error).toBeNull();
    expect(c.events).toEqual(['PASSWORD_RECOVERY']);

    const same = await c.auth.updateUser({ password: owner.password });
    expect(same.error).toMatchObject({ message: 'New password should be different from the old password.', status: 422, code: 'same_password' });
    const short = await c.auth.updateUser({ password: 'abc' });
    expect(short.error).toBeInstanceOf(AuthWeakPasswordError);

    expect((await c.auth.updateUser({ password: 'new-secret' })).error).toBeNull();
    expect(c.events.at(-1)).toBe('USER_UPDATED');
    await c.auth.signOut();
    expect(c.events.at(-1)).toBe('SIGNED_OUT');

    const fresh = client(authd).auth;
    expect((await fresh.signInWithPassword({ email: owner.email, password: owner.password })).error?.code).toBe('invalid_credentials');
    expect((await fresh.signInWithPassword({ email: owner.email, password: 'new-secret' })).error).toBeNull();
  });

  it('ends the other sessions when the password changes, keeping the current one', async () => {
    const owner = await confirmedOwner(authd);
    const other = client(authd);
    await other.auth.signInWithPassword({ email: owner.email, password: owner.password });
    expect((await owner.auth.updateUser({ password: 'changed-1' })).error).toBeNull();
    expect((await owner.auth.getUser()).error).toBeNull();
    expect((await other.auth.getUser()).error).toBeInstanceOf(AuthSessionMissingError);
  });

  it('merges profile updates into the metadata and drops keys set to null', async () => {
    const owner = await confirmedOwner(authd);
    const r = await owner.auth.updateUser({ data: { company_name: 'Blue Ponds Ltd', address: '1 Lake Road', country: null } });
    expect(r.error).toBeNull();
    const { data } = await owner.auth.getUser();
    expect(data.user?.user_metadata).toMatchObject({ representative_name: 'Jane Doe', company_name: 'Blue Ponds Ltd', address: '1 Lake Road' });
    expect(data.user?.user_metadata).not.toHaveProperty('country');
    expect(owner.events.at(-1)).toBe('USER_UPDATED');
  });

  it('rotates refresh tokens and ends the session when a spent one comes back', async () => {
    const owner = await confirmedOwner(authd);
    const first = (await owner.auth.getSession()).data.session!.refresh_token;
    const r1 = await owner.auth.refreshSession();
    expect(r1.error).toBeNull();
    const second = r1.data.session!.refresh_token;
    expect(second).not.toBe(first);
    expect(owner.events.at(-1)).toBe('TOKEN_REFRESHED');
    expect((await owner.auth.refreshSession()).error).toBeNull();

    const replay = await raw(authd, 'POST', '/token?grant_type=refresh_token', { body: JSON.stringify({ refresh_token: first }) });
    expect(replay.status).toBe(400);
    expect(replay.body).toEqual({ code: 'refresh_token_already_used', message: 'Invalid Refresh Token: Already Used' });

    // The replay ended the session: the live token and the access token are dead too.
    const after = await owner.auth.refreshSession();
    expect(after.error).toMatchObject({ message: 'Invalid Refresh Token: Refresh Token Not Found', code: 'refresh_token_not_found' });
    const user = await raw(authd, 'GET', '/user', { headers: { Authorization: `Bearer ${r1.data.session!.access_token}` } });
    expect(user.body.code).toBe('session_not_found');
  });

  it('lets racing refreshes of one token all succeed with the same successor', async () => {
    const owner = await confirmedOwner(authd);
    const token = (await owner.auth.getSession()).data.session!.refresh_token;
    const replies = await Promise.all(
      Array.from({ length: 8 }, () => raw(authd, 'POST', '/token?grant_type=refresh_token', { body: JSON.stringify({ refresh_token: token }) })),
    );
    expect(replies.map((r) => r.status)).toEqual(Array(8).fill(200));
    expect(new Set(replies.map((r) => r.body.refresh_token)).size).toBe(1);
  });

  it('signs out every session of the owner with a global sign-out, only others with scope others', async () => {
    const owner = await confirmedOwner(authd);
    const second = client(authd);
    const third = client(authd);
    await second.auth.signInWithPassword({ email: owner.email, password: owner.password });
    await third.auth.signInWithPassword({ email: owner.email, password: owner.password });

    expect((await third.auth.signOut({ scope: 'others' })).error).toBeNull();
    expect((await third.auth.getUser()).error).toBeNull();
    expect((await owner.auth.getUser()).error).toBeInstanceOf(AuthSessionMissingError);

    const fourth = client(authd);
    const { data } = await fourth.auth.signInWithPassword({ email: owner.email, password: owner.password });
    expect((await third.auth.signOut()).error).toBeNull();
    expect(third.events.at(-1)).toBe('SIGNED_OUT');
    expect((await fourth.auth.getUser()).error).toBeInstanceOf(AuthSessionMissingError);
    expect(fourth.events.at(-1)).toBe('SIGNED_OUT');
    const refresh = await raw(authd, 'POST', '/token?grant_type=refresh_token', { body: JSON.stringify({ refresh_token: data.session!.refresh_token }) });
    expect(refresh.body.code).toBe('refresh_token_not_found');
  });
});

describe('with short lifetimes', () => {
  let authd: RunningAuthd;
  beforeAll(async () => {
    // Token expiry is counted in whole seconds, so a 2 s lifetime leaves a renewed token at least
    // one second of life.
    authd = await startAuthd({ accessTokenTtl: 2, codeTtl: 1, resendInterval: 1 });
  });
  afterAll(() => authd.stop());
  const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

  it('refuses an expired code and sends a new one once the interval has passed', async () => {
    const email = newAddress();
    const c = client(authd);
    await c.auth.signUp({ email, password: 'secret1' });
    const old = authd.lastCode(email);
    await pause(1100);
    expect((await c.auth.verifyOtp({ email, token: old, type: 'email' })).error?.code).toBe('otp_expired');
    expect((await c.auth.resend({ email, type: 'signup' })).error).toBeNull();
    expect(authd.outbox().filter((m) => m.to === email)).toHaveLength(2);
    expect((await c.auth.verifyOtp({ email, token: authd.lastCode(email), type: 'signup' })).error).toBeNull();
  });

  it('renews an expired access token through the client, and the server refuses the old one', async () => {
    const owner = await confirmedOwner(authd);
    const stale = (await owner.auth.getSession()).data.session!.access_token;
    await pause(2100);
    const direct = await raw(authd, 'GET', '/user', { headers: { Authorization: `Bearer ${stale}` } });
    expect(direct.status).toBe(403);
    expect(direct.body.code).toBe('bad_jwt');

    const { data, error } = await owner.auth.getUser();
    expect(error).toBeNull();
    expect(data.user?.email).toBe(owner.email);
    expect(owner.events).toContain('TOKEN_REFRESHED');
    expect((await owner.auth.getSession()).data.session!.access_token).not.toBe(stale);
  });
});

describe('with autoconfirm', () => {
  let authd: RunningAuthd;
  beforeAll(async () => {
    authd = await startAuthd({ autoconfirm: true });
  });
  afterAll(() => authd.stop());

  it('signs up straight into a session and refuses the same address again', async () => {
    const email = newAddress();
    const c = client(authd);
    const up = await c.auth.signUp({ email, password: 'secret1', options: { data: profile } });
    expect(up.error).toBeNull();
    expect(up.data.session?.user.email).toBe(email);
    expect(c.events).toEqual(['SIGNED_IN']);
    expect(authd.outbox()).toEqual([]);
    const again = await client(authd).auth.signUp({ email, password: 'secret1' });
    expect(again.error).toMatchObject({ message: 'User already registered', status: 422, code: 'user_already_exists' });
  });
});
