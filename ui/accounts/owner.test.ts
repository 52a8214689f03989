import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startAuthd } from '../../authd/tests/support/authd';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { loadOwnerService, settle, type OwnerService } from './owner-test-support';
import type { OwnerSession, OwnerSessionChange, SignUpProfile } from './owner';

type Authd = Awaited<ReturnType<typeof startAuthd>>;

const SESSION_KEY = 'sb-owner-auth-token';
const PROFILE: SignUpProfile = {
  representative_name: '  Jane Doe ',
  company_name: ' Blue Pond Farm ',
  contact_phone: ' +1 555 000 0000 ',
  country: 'Kenya',
  role: 'Founder / Owner',
  annual_gross_revenue: '$0 - $50,000',
};

let storage: MemoryStorage;

function watch(service: OwnerService): Array<[OwnerSessionChange, string | null]> {
  const seen: Array<[OwnerSessionChange, string | null]> = [];
  service.watchOwnerSession((change, session) => seen.push([change, session?.user.id ?? null]));
  return seen;
}

function stored(): OwnerSession | null {
  const text = storage.getItem(SESSION_KEY);
  return text ? (JSON.parse(text) as OwnerSession) : null;
}

function rewriteStored(change: Partial<OwnerSession>): void {
  storage.setItem(SESSION_KEY, JSON.stringify({ ...stored(), ...change }));
}

let mailbox = 0;
const freshEmail = () => `owner${++mailbox}-${Date.now()}@example.com`;

beforeEach(() => {
  storage = freshEnvironment();
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('with a connection', () => {
  let authd: Authd;
  let service: OwnerService;

  beforeAll(async () => {
    authd = await startAuthd({ resendInterval: 0 });
  });
  afterAll(async () => {
    await authd?.stop();
  });
  beforeEach(async () => {
    service = await loadOwnerService(authd.url, authd.key);
  });

  /** Registers and verifies a new owner, leaving them signed in. */
  async function signedInOwner(password = 'secret-1'): Promise<{ email: string; session: OwnerSession }> {
    const email = freshEmail();
    expect((await service.registerOwner(email, password, PROFILE)).error).toBeNull();
    const verified = await service.verifyEmailCode(email, authd.lastCode(email)!);
    expect(verified.error).toBeNull();
    return { email, session: verified.session! };
  }

  it('signs up without a session, verifies the e-mail code and keeps the session under its own key', async () => {
    const seen = watch(service);
    const email = freshEmail();
    const registered = await service.registerOwner(email, 'secret-1', PROFILE);
    expect(registered).toEqual({ session: null, error: null });
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
    expect(seen).toEqual([['initial', null]]);

    const unconfirmed = await service.signInOwner(email, 'secret-1');
    expect(unconfirmed.error?.message).toMatch(/confirm/i);

    const wrongCode = await service.verifyEmailCode(email, '000000' === authd.lastCode(email) ? '111111' : '000000');
    expect(wrongCode.session).toBeNull();
    expect(wrongCode.error?.message).toBeTruthy();

    const verified = await service.verifyEmailCode(email, authd.lastCode(email)!);
    expect(verified.error).toBeNull();
    const id = verified.session!.user.id;
    await settle();
    expect(seen).toEqual([['initial', null], ['signed-in', id]]);
    expect(stored()?.access_token).toBe(verified.session!.access_token);
    expect(await service.getOwnerSession()).toMatchObject({ access_token: verified.session!.access_token });
    for (let i = 0; i < storage.length; i++) expect(storage.key(i)).not.toMatch(/^(fp|pondwise)\./);

    const account = await service.fetchOwnerAccount();
    expect(account).toMatchObject({
      id,
      email,
      user_metadata: {
        representative_name: 'Jane Doe',
        company_name: 'Blue Pond Farm',
        contact_phone: '+1 555 000 0000',
        country: 'Kenya',
        role: 'Founder / Owner',
        annual_gross_revenue: '$0 - $50,000',
      },
    });
    expect(account!.user_metadata).not.toHaveProperty('address');
  });

  it('refuses a sign-up the service refuses, with its message', async () => {
    const result = await service.registerOwner(freshEmail(), '123', PROFILE);
    expect(result.session).toBeNull();
    expect(result.error?.message).toMatch(/password/i);
  });

  it('a failed sign-in leaves the signed-in owner signed in', async () => {
    const { email } = await signedInOwner();
    const before = storage.getItem(SESSION_KEY);
    const failed = await service.signInOwner(email, 'wrong-password');
    expect(failed.session).toBeNull();
    expect(failed.error?.message).toBe('Invalid login credentials');
    expect(storage.getItem(SESSION_KEY)).toBe(before);
    expect(await service.getOwnerSession()).not.toBeNull();
  });

  it('changes the password and profile in place, keeping the tokens', async () => {
    const { email, session } = await signedInOwner('first-pass');
    const seen = watch(service);
    await settle();

    const tooShort = await service.setOwnerPassword('123');
    expect(tooShort.account).toBeNull();
    expect(tooShort.error?.message).toBeTruthy();

    const changed = await service.setOwnerPassword('second-pass');
    expect(changed.error).toBeNull();
    expect(stored()?.access_token).toBe(session.access_token);

    const profile = { ...PROFILE, company_name: 'Green Pond Farm', address: '1 Lake Road' };
    const updated = await service.updateOwnerProfile(profile);
    expect(updated.error).toBeNull();
    expect(updated.account?.user_metadata).toMatchObject({ company_name: 'Green Pond Farm', address: '1 Lake Road' });
    expect(stored()?.user.user_metadata).toMatchObject({ address: '1 Lake Road' });
    expect(stored()?.access_token).toBe(session.access_token);
    await settle();
    expect(seen.map(([change]) => change)).toEqual(['initial', 'account-updated', 'account-updated']);

    expect((await service.signInOwner(email, 'first-pass')).error?.message).toBe('Invalid login credentials');
    expect((await service.signInOwner(email, 'second-pass')).error).toBeNull();
  });

  it('refuses account changes without a session', async () => {
    expect((await service.setOwnerPassword('new-pass-1')).error?.message).toBeTruthy();
    expect((await service.updateOwnerProfile({ ...PROFILE, address: '' })).error?.message).toBeTruthy();
    expect(await service.fetchOwnerAccount()).toBeNull();
  });

  it('resends a sign-up code, and reports what the service refuses', async () => {
    const email = freshEmail();
    await service.registerOwner(email, 'secret-1', PROFILE);
    const first = authd.lastCode(email);
    expect(await service.resendSignupCode(email)).toEqual({ error: null });
    expect(authd.lastCode(email)).not.toBe(first);
    expect((await service.resendSignupCode('not-an-address')).error?.message).toBeTruthy();
  });

  it('resets a password through a recovery session that announces itself as one', async () => {
    const { email } = await signedInOwner('old-pass-1');
    await service.signOutOwner();
    const seen = watch(service);
    await settle();

    expect(await service.requestPasswordReset(email)).toEqual({ error: null });
    const wrong = await service.verifyRecoveryCode(email, '00000x');
    expect(wrong.error?.message).toBeTruthy();
    const recovered = await service.verifyRecoveryCode(email, ` ${authd.lastCode(email, 'recovery')} `);
    expect(recovered.error).toBeNull();
    expect(service.isRecoverySession(recovered.session)).toBe(true);

    expect((await service.setOwnerPassword('new-pass-1')).error).toBeNull();
    await service.signOutOwner();
    await settle();
    const id = recovered.session!.user.id;
    expect(seen).toEqual([['initial', null], ['recovery', id], ['recovery', id], ['signed-out', null]]);
    expect(storage.getItem(SESSION_KEY)).toBeNull();

    const signedIn = await service.signInOwner(email, 'new-pass-1');
    expect(signedIn.error).toBeNull();
    expect(service.isRecoverySession(signedIn.session)).toBe(false);
  });

  it('reports a reset request the service refuses', async () => {
    expect((await service.requestPasswordReset('')).error?.message).toBeTruthy();
  });

  it('signs out on the service and locally', async () => {
    const { session } = await signedInOwner();
    const seen = watch(service);
    const gone: OwnerSessionChange[] = [];
    const watchEnded = service.watchOwnerSession((change) => gone.push(change));
    await settle();
    watchEnded.unsubscribe();
    expect(await service.signOutOwner()).toEqual({ error: null });
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
    expect(seen.map(([change]) => change)).toEqual(['initial', 'signed-out']);
    expect(gone).toEqual(['initial']);
    // The global sign-out ended the session on the service too.
    storage.setItem(SESSION_KEY, JSON.stringify({ ...session, expires_at: Math.floor(Date.now() / 1000) - 10 }));
    const reloaded = await loadOwnerService(authd.url, authd.key);
    expect(await reloaded.getOwnerSession()).toBeNull();
  });

  it('renews a session about to expire once for concurrent callers', async () => {
    await signedInOwner();
    const reloaded = await loadOwnerService(authd.url, authd.key);
    rewriteStored({ expires_at: Math.floor(Date.now() / 1000) + 20 });
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const sessions = await Promise.all([reloaded.getOwnerSession(), reloaded.getOwnerSession(), reloaded.getOwnerSession()]);
    await settle();
    const renewals = fetchSpy.mock.calls.filter(([input]) => String(input).includes('grant_type=refresh_token'));
    expect(renewals).toHaveLength(1);
    const renewed = stored()!;
    expect(renewed.expires_at! * 1000).toBeGreaterThan(Date.now() + 120_000);
    for (const session of sessions) expect(session?.access_token).toBe(renewed.access_token);
  });

  it.each([
    ['renewal first', ['renew', 'signOut']],
    ['sign-out first', ['signOut', 'renew']],
  ])('a renewal never brings back a session signed out at the same time (%s)', async (_case, order) => {
    await signedInOwner();
    const reloaded = await loadOwnerService(authd.url, authd.key);
    rewriteStored({ expires_at: Math.floor(Date.now() / 1000) - 5 });
    await Promise.all(order.map((step) => (step === 'renew' ? reloaded.getOwnerSession() : reloaded.signOutOwner())));
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
  });

  it('drops the session and announces signed out when the service refuses the refresh token', async () => {
    await signedInOwner();
    const reloaded = await loadOwnerService(authd.url, authd.key);
    rewriteStored({ expires_at: Math.floor(Date.now() / 1000) - 5, refresh_token: 'refused-token-0000' });
    const seen = watch(reloaded);
    expect(await reloaded.getOwnerSession()).toBeNull();
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
    expect(seen.map(([change]) => change)).toContain('signed-out');
  });

  it("asks the service to point its e-mails back at the interface's own origin", async () => {
    vi.stubGlobal('location', { origin: 'pondwise://localhost' });
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const email = freshEmail();
    await service.registerOwner(email, 'secret-1', PROFILE);
    await service.requestPasswordReset(email);
    const urls = fetchSpy.mock.calls.map(([input]) => new URL(String(input)));
    expect(urls.map((u) => [u.pathname, u.searchParams.get('redirect_to')])).toEqual([
      ['/auth/v1/signup', 'pondwise://localhost'],
      ['/auth/v1/recover', 'pondwise://localhost'],
    ]);
  });

  it("sends a signed-in owner's access token as bearer and the key as apikey", async () => {
    const { session } = await signedInOwner();
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    expect(await service.fetchOwnerAccount()).not.toBeNull();
    const [input, init] = fetchSpy.mock.calls[0];
    expect(String(input)).toBe(`${authd.url}/auth/v1/user`);
    const headers = new Headers(init?.headers);
    expect(headers.get('apikey')).toBe(authd.key);
    expect(headers.get('authorization')).toBe(`Bearer ${session.access_token}`);
  });

  it.each([
    ['a token-kind key', 'eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmF0dXJl', true],
    ['a publishable key', 'sb_publishable_0123456789abcdef', false],
    ['a secret key', 'sb_secret_0123456789abcdef', false],
  ])('without a session sends %s as apikey, and as bearer only if it is a token', async (_case, key, asBearer) => {
    const other = await loadOwnerService(authd.url, key);
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    await other.signInOwner('someone@example.com', 'secret-1');
    const [input, init] = fetchSpy.mock.calls[0];
    expect(String(input)).toBe(`${authd.url}/auth/v1/token?grant_type=password`);
    const headers = new Headers(init?.headers);
    expect(headers.get('apikey')).toBe(key);
    expect(headers.get('authorization')).toBe(asBearer ? `Bearer ${key}` : null);
  });
});

describe('a sign-up the service confirms at once', () => {
  let authd: Authd;
  beforeAll(async () => {
    authd = await startAuthd({ autoconfirm: true });
  });
  afterAll(async () => {
    await authd?.stop();
  });

  it('stores the session it returns and announces signed in', async () => {
    const service = await loadOwnerService(authd.url, authd.key);
    const seen = watch(service);
    const result = await service.registerOwner(freshEmail(), 'secret-1', PROFILE);
    expect(result.error).toBeNull();
    expect(result.session).not.toBeNull();
    await settle();
    expect(stored()?.access_token).toBe(result.session!.access_token);
    expect(seen).toEqual([['initial', null], ['signed-in', result.session!.user.id]]);
  });
});

describe('a session kept while the service was unreachable', () => {
  it('is renewed by the next start with a connection', async () => {
    const dataDir = mkdtempSync(join(tmpdir(), 'pondwise-owner-'));
    let authd = await startAuthd({ dataDir, autoconfirm: true });
    const port = Number(new URL(authd.url).port);
    try {
      const first = await loadOwnerService(authd.url, authd.key);
      const registered = await first.registerOwner(freshEmail(), 'secret-1', PROFILE);
      expect(registered.error).toBeNull();
      await authd.stop();

      rewriteStored({ expires_at: Math.floor(Date.now() / 1000) - 5 });
      const kept = storage.getItem(SESSION_KEY);
      vi.spyOn(console, 'error').mockImplementation(() => {});
      const offline = await loadOwnerService(authd.url, authd.key);
      expect(await offline.getOwnerSession()).toBeNull();
      expect(storage.getItem(SESSION_KEY)).toBe(kept);

      authd = await startAuthd({ dataDir, port, autoconfirm: true });
      const online = await loadOwnerService(authd.url, authd.key);
      const renewed = await online.getOwnerSession();
      expect(renewed?.user.id).toBe(registered.session!.user.id);
      // Renewed: a rotated refresh token and an expiry ahead (the stored one had passed).
      expect(renewed?.refresh_token).not.toBe(registered.session!.refresh_token);
      expect(renewed!.expires_at! * 1000).toBeGreaterThan(Date.now());
      expect(stored()?.refresh_token).toBe(renewed?.refresh_token);
    } finally {
      await authd.stop();
      rmSync(dataDir, { recursive: true, force: true });
    }
  });
});
