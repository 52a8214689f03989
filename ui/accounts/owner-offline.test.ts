// The owner service where the account service cannot help: build settings missing, or nothing
// listening at its address.
import { createServer } from 'node:net';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { loadOwnerService, settle, storeOwnerSession as storeSession, type OwnerService } from './owner-test-support';
import type { OwnerSessionChange } from './owner';


const SESSION_KEY = 'sb-owner-auth-token';
let storage: MemoryStorage;

/** An address where nothing listens: a port just freed. */
async function deadAddress(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as { port: number };
  await new Promise((resolve) => server.close(resolve));
  return `http://127.0.0.1:${port}`;
}


function watch(service: OwnerService): OwnerSessionChange[] {
  const seen: OwnerSessionChange[] = [];
  service.watchOwnerSession((change) => seen.push(change));
  return seen;
}

beforeEach(() => {
  storage = freshEnvironment();
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

describe('build settings', () => {
  it.each([
    ['both settings', '', '', 'SUPABASE_URL, SUPABASE_PUBLISHABLE_KEY'],
    ['only the key', 'http://127.0.0.1:1', '', 'SUPABASE_PUBLISHABLE_KEY'],
    ['only the address', '', 'key', 'SUPABASE_URL'],
  ])('without %s, fails the first operation with the missing names', async (_case, url, key, names) => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = await loadOwnerService(url, key);
    const message = `Missing Supabase environment variable(s): ${names}.`;
    expect(await service.signInOwner('a@example.com', 'secret1')).toEqual({ session: null, error: { message } });
    expect(consoleError).toHaveBeenCalledWith(`[Supabase] ${message}`);
    expect(await service.signOutOwner()).toEqual({ error: { message } });
    expect(await service.getOwnerSession()).toBeNull();
    expect(await service.fetchOwnerAccount()).toBeNull();
  });
});

describe('without a connection', () => {
  let service: OwnerService;
  beforeEach(async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    service = await loadOwnerService(await deadAddress(), 'anon-key');
  });

  it('returns a session whose access token is valid, but fetches no account', async () => {
    const text = storeSession(storage, 3600);
    expect((await service.getOwnerSession())?.access_token).toBe('header.payload.signature');
    expect(await service.fetchOwnerAccount()).toBeNull();
    const failed = await service.signInOwner('a@example.com', 'secret-1');
    expect(failed.session).toBeNull();
    expect(failed.error?.message).toBeTruthy();
    expect(storage.getItem(SESSION_KEY)).toBe(text);
  });

  it('returns a token about to expire that cannot be renewed yet', async () => {
    storeSession(storage, 30);
    expect((await service.getOwnerSession())?.access_token).toBe('header.payload.signature');
  });

  it('returns no session for an expired token, promptly, and keeps it for a later renewal', async () => {
    // The client alone would retry the renewal with back-off for about 25 s per call.
    const text = storeSession(storage, -5);
    const seen = watch(service);
    expect(await service.getOwnerSession()).toBeNull();
    expect(await service.getOwnerSession()).toBeNull();
    expect(await service.fetchOwnerAccount()).toBeNull();
    const update = await service.setOwnerPassword('new-pass-1');
    expect(update.error?.message).toBeTruthy();
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBe(text);
    expect(seen).toEqual(['initial']);
  }, 10_000);

  it.each([
    ['a valid token', 3600],
    ['an expired token', -5],
  ])('signs out locally with %s and announces it', async (_case, expiresIn) => {
    storeSession(storage, expiresIn);
    const seen = watch(service);
    await settle();
    const result = await service.signOutOwner();
    expect(result.error?.message).toBeTruthy();
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
    expect(await service.getOwnerSession()).toBeNull();
    expect(seen).toEqual(['initial', 'signed-out']);
  }, 10_000);
});
