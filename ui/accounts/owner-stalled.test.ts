// The owner service against an auth address that accepts connections but never gives a whole
// answer: each request ends at its limit and counts as no connection, and the queue moves on.
import { createServer, type Server, type Socket } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshEnvironment, MemoryStorage } from '@/data/test-support';
import { loadOwnerService, settle, storeOwnerSession as storeSession, type OwnerService } from './owner-test-support';
import type { OwnerSessionChange } from './owner';

const SESSION_KEY = 'sb-owner-auth-token';
const UNREACHABLE = 'The account service cannot be reached';

const sockets = new Set<Socket>();
/** Connections made to any of the servers so far. */
let connections = 0;

/** A loopback server whose every connection gets `answer` (possibly nothing) and is then held open or closed. */
async function brokenServer(answer: string, then: 'hold' | 'close'): Promise<{ url: string; server: Server }> {
  const server = createServer((socket) => {
    connections++;
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => undefined);
    // Wait for the request head so the client is really waiting for the answer.
    socket.once('data', () => {
      if (answer) socket.write(answer);
      if (then === 'close') socket.destroy();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as { port: number };
  return { url: `http://127.0.0.1:${port}`, server };
}


const servers: Record<string, { url: string; server: Server }> = {};
beforeAll(async () => {
  servers.silent = await brokenServer('', 'hold');
  // Status line and headers promise a body that never comes whole.
  servers['cut mid-answer'] = await brokenServer(
    'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n{"access_token":"abc',
    'close',
  );
  servers['stalled mid-answer'] = await brokenServer(
    'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n{"access_token":"abc',
    'hold',
  );
});
afterAll(async () => {
  sockets.forEach((socket) => socket.destroy());
  await Promise.all(Object.values(servers).map(({ server }) => new Promise((resolve) => server.close(resolve))));
});

let storage: MemoryStorage;
beforeEach(() => {
  storage = freshEnvironment();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

describe.each(['silent', 'cut mid-answer', 'stalled mid-answer'])('an auth service that is %s', (name) => {
  let service: OwnerService;
  beforeEach(async () => {
    service = await loadOwnerService(servers[name]!.url, 'anon-key');
    // Short limits keep the test quick; what is checked is the outcome, never the time taken.
    service.setRequestLimits({ renewalMs: 150, requestMs: 200, signInMs: 250 });
  });

  it('fails sign-in, sign-up and code checks as unreachable, one after another', async () => {
    const text = storeSession(storage, 3600);
    // Queued behind one another: a request that never ended would hold up all that follow.
    const results = await Promise.all([
      service.signInOwner('a@example.com', 'secret-1'),
      service.verifyEmailCode('a@example.com', '123456'),
      service.registerOwner('b@example.com', 'secret-1', {
        representative_name: 'B',
        company_name: 'B Farms',
        contact_phone: '1',
        country: 'Kenya',
        role: 'Owner',
        annual_gross_revenue: '',
      }),
      service.requestPasswordReset('a@example.com'),
    ]);
    expect(results.map((r) => r.error?.message)).toEqual([UNREACHABLE, UNREACHABLE, UNREACHABLE, UNREACHABLE]);
    // The owner signed in before is still signed in, on the token that still works.
    expect(storage.getItem(SESSION_KEY)).toBe(text);
    expect((await service.getOwnerSession())?.access_token).toBe('header.payload.signature');
  });

  it('applies the offline rules to an expired session: none now, kept for later, no account', async () => {
    const text = storeSession(storage, -5);
    const seen: OwnerSessionChange[] = [];
    service.watchOwnerSession((change) => seen.push(change));
    expect(await service.getOwnerSession()).toBeNull();
    expect(await service.fetchOwnerAccount()).toBeNull();
    expect((await service.setOwnerPassword('new-pass-1')).error?.message).toBe(UNREACHABLE);
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBe(text);
    expect(seen).toEqual(['initial']);
  });

  it('answers a reload at once after the service did not answer, and asks again on a retry', async () => {
    const session = new MemoryStorage();
    Object.defineProperty(globalThis, 'sessionStorage', { value: session, configurable: true, writable: true });
    try {
      storeSession(storage, -5);
      expect(await service.getOwnerSession()).toBeNull();
      expect(service.ownerSessionUnanswered()).toBe(true);
      // The page the lost session reloads into: a new client, the same window's note.
      const reloaded = await loadOwnerService(servers[name]!.url, 'anon-key');
      reloaded.setRequestLimits({ renewalMs: 60_000, requestMs: 60_000, signInMs: 60_000 });
      expect(reloaded.ownerSessionUnanswered()).toBe(true);
      // With a minute's limit this would outlast the test if it waited for the service again.
      expect(await reloaded.getOwnerSession()).toBeNull();
      // A retry asks the service again, on a page whose requests end at the short limit.
      const retried = await loadOwnerService(servers[name]!.url, 'anon-key');
      retried.setRequestLimits({ renewalMs: 150, requestMs: 200, signInMs: 250 });
      const before = connections;
      expect(await retried.retryOwnerSession()).toBe(true);
      expect(connections).toBeGreaterThan(before);
      // A later start, past the time the note is believed, asks the service again first.
      session.setItem('owner-service-unanswered-at', String(Date.now() - 61_000));
      expect((await loadOwnerService(servers[name]!.url, 'anon-key')).ownerSessionUnanswered()).toBe(false);
    } finally {
      Reflect.deleteProperty(globalThis, 'sessionStorage');
    }
  });

  it('signs out locally and announces it', async () => {
    storeSession(storage, 3600);
    const seen: OwnerSessionChange[] = [];
    service.watchOwnerSession((change) => seen.push(change));
    await settle();
    expect(await service.signOutOwner()).toEqual({ error: { message: UNREACHABLE } });
    await settle();
    expect(storage.getItem(SESSION_KEY)).toBeNull();
    expect(seen).toEqual(['initial', 'signed-out']);
  });
});
