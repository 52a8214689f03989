// The REST gateway's function route of a real pondwise-authd in front of a real PostgreSQL, called
// with the real PostgREST client the way the program calls the hosted service: sessions are
// checked as for /auth/v1, each owner reaches only their own copy, and every malformed or
// unauthorised call is refused with nothing written.
import { PostgrestClient } from '@supabase/postgrest-js';
import { GoTrueClient } from '@supabase/auth-js';
import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { cloudConninfo } from '../../../cloud/tests/support/database';
import { startAuthd, type RunningAuthd } from '../support/authd';

let authd: RunningAuthd;
beforeAll(async () => {
  authd = await startAuthd({ autoconfirm: true, cloudDb: cloudConninfo() });
});
afterAll(() => authd.stop());

let mailbox = 0;
async function owner() {
  const memory = new Map<string, string>();
  const auth = new GoTrueClient({
    url: `${authd.url}/auth/v1`,
    headers: { apikey: authd.key, Authorization: `Bearer ${authd.key}` },
    storageKey: `gateway-${mailbox}`,
    storage: { getItem: (k) => memory.get(k) ?? null, setItem: (k, v) => void memory.set(k, v), removeItem: (k) => void memory.delete(k) },
    autoRefreshToken: false,
    detectSessionInUrl: false,
  });
  const { data, error } = await auth.signUp({ email: `gateway${Date.now()}-${mailbox++}@farm.example`, password: 'secret1' });
  expect(error).toBeNull();
  return { token: data.session!.access_token, db: rest(data.session!.access_token) };
}

function rest(bearer?: string) {
  const headers: Record<string, string> = { apikey: authd.key };
  headers.Authorization = `Bearer ${bearer ?? authd.key}`;
  return new PostgrestClient(`${authd.url}/rest/v1`, { headers });
}

const machine = { machine: randomUUID(), machineName: 'Office PC' };
const batch = (branch: string, changes: unknown[], after = 0) => ({ branch, ...machine, after, changes });
const item = (seq: number, id: number, name: string) => ({ seq, store: 'items', id, data: { id, name } });

async function liveRecords(db: PostgrestClient, branch: string) {
  const { data, error } = await db.rpc('pondwise_pull', { branch });
  expect(error).toBeNull();
  return (data as { records: unknown[] }).records;
}

async function post(path: string, body: string | Uint8Array, headers: Record<string, string> = {}) {
  const res = await fetch(`${authd.url}${path}`, {
    method: 'POST',
    body: body as BodyInit,
    headers: { apikey: authd.key, 'Content-Type': 'application/json', ...headers },
  });
  return { status: res.status, body: (await res.json()) as { code: string; message: string; hint: string | null } };
}

describe('two owners through the gateway', () => {
  let alice: Awaited<ReturnType<typeof owner>>;
  let bob: Awaited<ReturnType<typeof owner>>;
  const branch = randomUUID();

  beforeAll(async () => {
    alice = await owner();
    bob = await owner();
    const { data, error } = await alice.db.rpc('pondwise_push', batch(branch, [item(1, 1, 'Feed'), item(2, 2, 'Lime')]));
    expect(error).toBeNull();
    expect(data).toMatchObject({ kept: 2, applied: 2 });
  });

  it('lets each owner read back only what they wrote', async () => {
    expect(await liveRecords(alice.db, branch)).toEqual([
      { store: 'items', id: 1, data: { id: 1, name: 'Feed' } },
      { store: 'items', id: 2, data: { id: 2, name: 'Lime' } },
    ]);
    const list = await bob.db.rpc('pondwise_branches', {});
    expect(list).toMatchObject({ status: 200, data: [] });
    const pulled = await bob.db.rpc('pondwise_pull', { branch });
    expect(pulled.status).toBe(400);
    expect(pulled.error).toMatchObject({ code: 'P0001', hint: 'no_branch' });
    const adopted = await bob.db.rpc('pondwise_adopt', { branch, ...machine });
    expect(adopted.error?.hint).toBe('no_branch');
    // His push under her branch's id becomes a branch of his own.
    await bob.db.rpc('pondwise_push', batch(branch, [{ seq: 3, store: 'items', id: 1, deleted: true }]));
    expect(await liveRecords(alice.db, branch)).toHaveLength(2);
  });

  it('refuses tokens that are forged, expired or missing, and writes nothing', async () => {
    const [head, payload, signature] = alice.token.split('.');
    const claims = JSON.parse(Buffer.from(payload, 'base64url').toString()) as Record<string, unknown>;
    const forged = `${head}.${Buffer.from(JSON.stringify({ ...claims, sub: randomUUID() })).toString('base64url')}.${signature}`;
    const badSignature = `${head}.${payload}.${signature.slice(0, -4)}AAAA`;

    const attempt = (bearer: string | undefined) =>
      rest(bearer).rpc('pondwise_push', batch(branch, [{ seq: 9, store: 'items', id: 1, deleted: true }], 2));
    for (const [what, bearer, code] of [
      ['claims changed under the signature', forged, 'PGRST301'],
      ['a broken signature', badSignature, 'PGRST301'],
      ['not a token at all', 'abc', 'PGRST301'],
      ['only the project key', undefined, '42501'],
    ] as const) {
      const r = await attempt(bearer);
      expect(r.status, what).toBe(401);
      expect(r.error?.code, what).toBe(code);
    }
    expect(await liveRecords(alice.db, branch)).toHaveLength(2);
  });

  it('refuses an expired session token', async () => {
    const brief = await startAuthd({ autoconfirm: true, accessTokenTtl: 1, cloudDb: cloudConninfo() });
    try {
      const auth = new GoTrueClient({ url: `${brief.url}/auth/v1`, headers: { apikey: brief.key }, persistSession: false, autoRefreshToken: false });
      const { data } = await auth.signUp({ email: `brief${Date.now()}@farm.example`, password: 'secret1' });
      await new Promise((r) => setTimeout(r, 2100));
      const db = new PostgrestClient(`${brief.url}/rest/v1`, {
        headers: { apikey: brief.key, Authorization: `Bearer ${data.session!.access_token}` },
      });
      const r = await db.rpc('pondwise_push', batch(randomUUID(), [item(1, 1, 'x')]));
      expect([r.status, r.error?.code, r.error?.message]).toEqual([401, 'PGRST303', 'JWT expired']);
    } finally {
      await brief.stop();
    }
  });
});

describe('malformed calls', () => {
  let alice: Awaited<ReturnType<typeof owner>>;
  const branch = randomUUID();
  beforeAll(async () => {
    alice = await owner();
    await alice.db.rpc('pondwise_push', batch(branch, [item(1, 1, 'Feed')]));
  });

  it('are refused with the reason, and nothing is written', async () => {
    const auth = { Authorization: `Bearer ${alice.token}` };
    const good = JSON.stringify(batch(branch, [item(2, 2, 'x')], 1));
    const nested = (depth: number) => `{"branch":"${branch}","after":1,"changes":${'['.repeat(depth)}${']'.repeat(depth)}}`;
    // The good batch with raw bytes in the record's name.
    const [head, tail] = good.split('"name":"x"');
    const nameWith = (...bytes: number[]) => Buffer.concat([Buffer.from(`${head}"name":"x`), Buffer.from(bytes), Buffer.from(`"${tail}`)]);
    const cases: [string, string, string | Uint8Array, number, string][] = [
      // PostgreSQL's own parser would run out of stack on these (and answer 500); the gateway
      // stops reading at its depth limit and never asks the database.
      ['100,000 nested arrays', '/rest/v1/rpc/pondwise_push', nested(100_000), 400, 'PGRST102'],
      ['10,000 nested arrays', '/rest/v1/rpc/pondwise_push', nested(10_000), 400, 'PGRST102'],
      ['invalid UTF-8 in a text', '/rest/v1/rpc/pondwise_push', nameWith(0xc0, 0xaf), 400, 'PGRST102'],
      ['a lone byte of a sequence', '/rest/v1/rpc/pondwise_push', nameWith(0xe2, 0x82), 400, 'PGRST102'],
      ['a NUL byte in a text', '/rest/v1/rpc/pondwise_push', nameWith(0), 400, 'PGRST102'],
      ['a NUL byte after the body', '/rest/v1/rpc/pondwise_push', Buffer.concat([Buffer.from(good), Buffer.from([0])]), 400, 'PGRST102'],
      ['a \\u0000 the database cannot store', '/rest/v1/rpc/pondwise_push', JSON.stringify(batch(branch, [item(2, 2, 'a\u0000b')], 1)), 400, 'PGRST102'],
      ['malformed JSON', '/rest/v1/rpc/pondwise_push', '{"branch":', 400, 'PGRST102'],
      ['an empty body', '/rest/v1/rpc/pondwise_push', '', 400, 'PGRST102'],
      ['an unknown function', '/rest/v1/rpc/pondwise_drop_everything', good, 404, 'PGRST202'],
      ['a built-in function', '/rest/v1/rpc/pg_sleep', '{}', 404, 'PGRST202'],
      ['a quoted name', '/rest/v1/rpc/pondwise_push%22', good, 404, 'PGRST202'],
      ['a schema-qualified name', '/rest/v1/rpc/pg_catalog.pg_sleep', '{}', 404, 'PGRST202'],
      ['a store the business does not have', '/rest/v1/rpc/pondwise_push', JSON.stringify(batch(branch, [{ seq: 2, store: 'auth.users', id: 2, data: {} }], 1)), 400, '22023'],
      ['a fractional id', '/rest/v1/rpc/pondwise_push', JSON.stringify(batch(branch, [{ seq: 2, store: 'items', id: 2.5, data: {} }], 1)), 400, '22023'],
      ['an id as text', '/rest/v1/rpc/pondwise_push', JSON.stringify(batch(branch, [{ seq: 2, store: 'items', id: '2', data: {} }], 1)), 400, '22023'],
    ];
    for (const [what, path, body, status, code] of cases) {
      const r = await post(path, body, auth);
      expect([r.status, r.body.code], what).toEqual([status, code]);
      expect(r.body.message, what).toBeTruthy();
    }
    const other = await post('/rest/v1/rpc/pondwise_push', good, { ...auth, 'Content-Profile': 'pondwise' });
    expect(other.status).toBe(406);

    // Over the body limit of the rest of the service (1 MiB).
    const huge = JSON.stringify(batch(branch, [{ seq: 2, store: 'items', id: 2, data: { id: 2, note: 'x'.repeat(1024 * 1024) } }], 1));
    const tooBig = await fetch(`${authd.url}/rest/v1/rpc/pondwise_push`, {
      method: 'POST',
      body: huge,
      headers: { apikey: authd.key, 'Content-Type': 'application/json', ...auth },
    });
    expect(tooBig.status).toBe(413);
    const deepAndBig = await post('/rest/v1/rpc/pondwise_push', '['.repeat(1024 * 1024 + 1), auth);
    expect(deepAndBig.status).toBe(413);

    expect(await liveRecords(alice.db, branch)).toEqual([{ store: 'items', id: 1, data: { id: 1, name: 'Feed' } }]);
  });

  it('answers a browser preflight like the auth routes', async () => {
    const res = await fetch(`${authd.url}/rest/v1/rpc/pondwise_push`, {
      method: 'OPTIONS',
      headers: { Origin: 'pondwise://localhost', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'apikey, authorization, content-type, content-profile, x-client-info' },
    });
    expect(res.status).toBe(200);
    expect(res.headers.get('access-control-allow-headers')).toContain('content-profile');
    const r = await alice.db.rpc('pondwise_branches', {});
    expect(r.status).toBe(200);
  });
});
