// Starts a real pondwise-authd for a test: its own data folder and port unless given, waits
// until it answers, and reads back the codes it "mailed" from its outbox.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export interface OutboxMessage {
  to: string;
  type: string;
  code: string;
  sent_at: string;
}

export interface AuthdOptions {
  dataDir?: string;
  port?: number;
  autoconfirm?: boolean;
  accessTokenTtl?: number;
  /** Seconds a new code stays valid (default 3600). */
  codeTtl?: number;
  /** Seconds before another code may be sent to one address (default 60). */
  resendInterval?: number;
  /** The libpq connection string of the database behind /rest/v1/rpc. */
  cloudDb?: string;
}

export interface RunningAuthd {
  url: string;
  /** The process id, for reading its memory in benchmarks. */
  pid: number;
  key: string;
  dataDir: string;
  stop(): Promise<void>;
  outbox(): OutboxMessage[];
  lastCode(email: string, type?: string): string;
}

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '../../..');
export const authdBinary = process.env.PONDWISE_AUTHD_BIN ?? join(repoRoot, 'build/pondwise-authd');

async function freePort(): Promise<number> {
  return new Promise((ok, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      probe.close(() => ok(port));
    });
  });
}

async function waitForHealth(url: string, child: ChildProcess, log: () => string): Promise<void> {
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`pondwise-authd exited with ${child.exitCode}: ${log()}`);
    try {
      const res = await fetch(`${url}/auth/v1/health`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`pondwise-authd did not answer on ${url} within 15 s: ${log()}`);
}

export async function startAuthd(opts: AuthdOptions = {}): Promise<RunningAuthd> {
  if (!existsSync(authdBinary)) {
    throw new Error(`${authdBinary} is missing: build it first (make build, or cmake --build build --target pondwise-authd)`);
  }
  const ownDir = !opts.dataDir;
  const dataDir = opts.dataDir ?? mkdtempSync(join(tmpdir(), 'pondwise-authd-'));
  const key = execFileSync(authdBinary, ['keygen', '--data-dir', dataDir], { encoding: 'utf8' }).trim();
  const port = opts.port ?? (await freePort());
  const args = ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir];
  if (opts.autoconfirm) args.push('--autoconfirm');
  if (opts.accessTokenTtl !== undefined) args.push('--access-token-ttl', String(opts.accessTokenTtl));
  if (opts.codeTtl !== undefined) args.push('--code-ttl', String(opts.codeTtl));
  if (opts.resendInterval !== undefined) args.push('--resend-interval', String(opts.resendInterval));
  if (opts.cloudDb !== undefined) args.push('--cloud-db', opts.cloudDb);

  const child = spawn(authdBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const keep = (chunk: Buffer) => {
    output = (output + chunk.toString()).slice(-8000);
  };
  child.stdout?.on('data', keep);
  child.stderr?.on('data', keep);
  const exited = new Promise<void>((r) => child.once('exit', () => r()));
  const url = `http://127.0.0.1:${port}`;
  try {
    await waitForHealth(url, child, () => output);
  } catch (e) {
    child.kill('SIGKILL');
    throw e;
  }

  const outbox = (): OutboxMessage[] => {
    const file = join(dataDir, 'outbox.jsonl');
    if (!existsSync(file)) return [];
    return readFileSync(file, 'utf8')
      .split('\n')
      .filter((line) => line.trim() !== '')
      .map((line) => JSON.parse(line) as OutboxMessage);
  };

  return {
    url,
    pid: child.pid ?? 0,
    key,
    dataDir,
    outbox,
    lastCode(email: string, type?: string): string {
      const to = email.toLowerCase();
      const mine = outbox().filter((m) => m.to === to && (type === undefined || m.type === type));
      const last = mine[mine.length - 1];
      if (!last) throw new Error(`no ${type ?? ''} code was sent to ${email}`.replace('  ', ' '));
      return last.code;
    },
    async stop(): Promise<void> {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
        await exited;
        clearTimeout(timer);
      }
      if (ownDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
