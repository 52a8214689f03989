// The wire itself, below the client: error shapes, bad input, the apikey gate and CORS.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startAuthd, type RunningAuthd } from '../support/authd';

let authd: RunningAuthd;
beforeAll(async () => {
  authd = await startAuthd();
});
afterAll(() => authd.stop());

interface Call {
  method?: string;
  path: string;
  body?: string;
  headers?: Record<string, string>;
}

async function call({ method = 'POST', path, body, headers = {} }: Call) {
  const res = await fetch(`${authd.url}/auth/v1${path}`, {
    method,
    body,
    headers: { apikey: authd.key, 'Content-Type': 'application/json;charset=UTF-8', 'X-Supabase-Api-Version': '2024-01-01', ...headers },
  });
  const text = await res.text();
  return { status: res.status, headers: res.headers, text, json: text ? JSON.parse(text) : null };
}

// A token with a valid shape signed by someone else, and one that claims no signature at all.
const b64 = (o: object) => Buffer.from(JSON.stringify(o)).toString('base64url');
const claims = { sub: '00000000-0000-4000-8000-000000000000', exp: Math.floor(Date.now() / 1000) + 3600 };
const forged = `${b64({ alg: 'HS256', typ: 'JWT' })}.${b64(claims)}.${Buffer.from('x'.repeat(32)).toString('base64url')}`;
const unsigned = `${b64({ alg: 'none', typ: 'JWT' })}.${b64(claims)}.`;

describe('refused requests', () => {
  const cases: Array<[string, Call, number, string, string?]> = [
    ['no apikey', { method: 'GET', path: '/settings', headers: { apikey: '' } }, 401, 'no_api_key', 'No API key found in request'],
    ['wrong apikey', { method: 'GET', path: '/settings', headers: { apikey: 'sb_publishable_wrong' } }, 401, 'invalid_api_key'],
    ['malformed JSON', { path: '/signup', body: '{"email":"a@b.co",' }, 400, 'bad_json'],
    ['a JSON array', { path: '/signup', body: '[]' }, 400, 'bad_json'],
    ['a number for the address', { path: '/signup', body: '{"email":5,"password":"secret1"}' }, 400, 'bad_json'],
    ['no body', { path: '/recover' }, 400, 'bad_json'],
    ['a body over 1 MiB', { path: '/signup', body: JSON.stringify({ email: 'big@farm.example', password: 'secret1', data: { pad: 'x'.repeat(1024 * 1024) } }) }, 413, 'request_entity_too_large'],
    ['an unknown path', { method: 'GET', path: '/nowhere' }, 404, 'not_found'],
    ['a wrong method', { method: 'DELETE', path: '/signup' }, 405, 'method_not_allowed'],
    ['no bearer token', { method: 'GET', path: '/user' }, 401, 'no_authorization', 'This endpoint requires a valid Bearer token'],
    ['a forged token', { method: 'GET', path: '/user', headers: { Authorization: `Bearer ${forged}` } }, 403, 'bad_jwt'],
    ['an unsigned token', { method: 'GET', path: '/user', headers: { Authorization: `Bearer ${unsigned}` } }, 403, 'bad_jwt'],
    ['an unknown grant', { path: '/token?grant_type=magic', body: '{}' }, 400, 'invalid_credentials', 'unsupported_grant_type'],
    ['sign-up without an address', { path: '/signup', body: '{"password":"secret1"}' }, 422, 'anonymous_provider_disabled'],
    ['sign-up without a password', { path: '/signup', body: '{"email":"a@farm.example"}' }, 400, 'validation_failed', 'Signup requires a valid password'],
    ['a malformed address', { path: '/signup', body: '{"email":"not-an-address","password":"secret1"}' }, 400, 'validation_failed', 'Unable to validate email address: invalid format'],
    ['a password over 72 bytes', { path: '/signup', body: JSON.stringify({ email: 'a@farm.example', password: 'p'.repeat(73) }) }, 400, 'validation_failed', 'Password cannot be longer than 72 characters'],
    ['verify without a type', { path: '/verify', body: '{"email":"a@farm.example","token":"123456"}' }, 400, 'validation_failed', 'Verify requires a verification type'],
    ['resend of an unknown kind', { path: '/resend', body: '{"email":"a@farm.example","type":"nope"}' }, 400, 'validation_failed'],
    ['recovery without an address', { path: '/recover', body: '{}' }, 400, 'validation_failed', 'Password recovery requires an email'],
  ];
  it.each(cases)('%s', async (_name, request, status, code, message) => {
    const r = await call(request);
    expect(r.status).toBe(status);
    expect(r.json.code).toBe(code);
    expect(typeof r.json.message).toBe('string');
    if (message) expect(r.json.message).toBe(message);
    expect(r.headers.get('x-supabase-api-version')).toBe('2024-01-01');
  });

  it('uses the older shape when the client names no version, and the OAuth shape for a missing refresh token', async () => {
    const legacy = await call({ path: '/token?grant_type=password', body: '{"email":"nobody@farm.example","password":"secret1"}', headers: { 'X-Supabase-Api-Version': '' } });
    expect(legacy.status).toBe(400);
    expect(legacy.json).toEqual({ code: 400, error_code: 'invalid_credentials', msg: 'Invalid login credentials' });
    expect(legacy.headers.get('x-supabase-api-version')).toBeNull();

    const oauth = await call({ path: '/token?grant_type=refresh_token', body: '{}' });
    expect(oauth.status).toBe(400);
    expect(oauth.json).toEqual({ error: 'invalid_request', error_description: 'refresh_token required' });
  });

  it('keeps serving and writes nothing for a refused body', async () => {
    const email = `halfway${Date.now()}@farm.example`;
    await call({ path: '/signup', body: `{"email":"${email}","password":"secret1","data":` });
    await call({ path: '/signup', body: JSON.stringify({ email, password: 'secret1', data: { pad: 'x'.repeat(2 * 1024 * 1024) } }) });
    expect(authd.outbox().filter((m) => m.to === email)).toEqual([]);
    const ok = await call({ path: '/signup', body: JSON.stringify({ email, password: 'secret1' }) });
    expect(ok.status).toBe(200);
    expect(ok.json.identities).toHaveLength(1);
    expect(authd.outbox().filter((m) => m.to === email)).toHaveLength(1);
  });
});

describe('concurrent requests', () => {
  it('creates one account and sends one code when the same address signs up many times at once', async () => {
    const email = `race${Date.now()}@farm.example`;
    const replies = await Promise.all(
      Array.from({ length: 10 }, () => call({ path: '/signup', body: JSON.stringify({ email, password: 'secret1' }) })),
    );
    const ok = replies.filter((r) => r.status === 200);
    expect(ok.length).toBeGreaterThanOrEqual(1);
    // The losers of the race are told to wait, as for any resend within the interval.
    for (const r of replies.filter((r) => r.status !== 200)) expect(r.json.code).toBe('over_email_send_rate_limit');
    expect(new Set(ok.map((r) => r.json.id)).size).toBe(1);
    expect(authd.outbox().filter((m) => m.to === email)).toHaveLength(1);
  });
});

describe('CORS', () => {
  it('answers the preflight of the desktop web view and exposes the version header', async () => {
    const pre = await fetch(`${authd.url}/auth/v1/user`, {
      method: 'OPTIONS',
      headers: {
        Origin: 'pondwise://localhost',
        'Access-Control-Request-Method': 'PUT',
        'Access-Control-Request-Headers': 'apikey, authorization, content-type, x-client-info, x-supabase-api-version',
      },
    });
    expect(pre.status).toBe(200);
    expect(pre.headers.get('access-control-allow-origin')).toBe('*');
    expect(pre.headers.get('access-control-allow-methods')).toContain('PUT');
    for (const h of ['apikey', 'authorization', 'content-type', 'x-client-info', 'x-supabase-api-version']) {
      expect(pre.headers.get('access-control-allow-headers')?.toLowerCase()).toContain(h);
    }
    const refused = await call({ path: '/token?grant_type=password', body: '{"email":"x@farm.example","password":"secret1"}', headers: { Origin: 'http://127.0.0.1:9' } });
    expect(refused.headers.get('access-control-allow-origin')).toBe('*');
    expect(refused.headers.get('access-control-expose-headers')).toContain('X-Supabase-Api-Version');
  });
});
