// Starts the desktop host in its loopback HTTP mode for a test: `build/pondwise --serve
// 127.0.0.1:0` (the host picks a free port and prints it), and waits until it answers.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const repoRoot = fileURLToPath(new URL('../../..', import.meta.url));
/** build/pondwise, or PONDWISE_HOST_BINARY when set (a build in another folder). */
export const hostBinary = process.env.PONDWISE_HOST_BINARY ?? `${repoRoot}build/pondwise`;

export interface ServedBundle {
  /** Origin of the served bundle, without a trailing slash: `http://127.0.0.1:41234`. */
  url: string;
  /** Stops the server; safe to call twice. */
  stop: () => Promise<void>;
}

export interface ServeOptions {
  /** HOST part of --serve; loopback only. Default 127.0.0.1. */
  host?: string;
  /** Port to listen on; default 0 (a free one). */
  port?: number;
  timeoutMs?: number;
}

export async function startServe(options: ServeOptions = {}): Promise<ServedBundle> {
  if (!existsSync(hostBinary)) throw new Error(`${hostBinary} is missing: run scripts/build.sh first`);
  const host = options.host ?? '127.0.0.1';
  const timeoutMs = options.timeoutMs ?? 30_000;
  const child = spawn(hostBinary, ['--serve', `${host}:${options.port ?? 0}`], { stdio: ['ignore', 'pipe', 'pipe'] });
  const stop = () => stopProcess(child);
  try {
    const url = await waitForAddress(child, timeoutMs);
    await waitUntilAnswering(`${url}/robots.txt`, timeoutMs);
    return { url, stop };
  } catch (e) {
    await stop();
    throw e;
  }
}

function waitForAddress(child: ChildProcess, timeoutMs: number): Promise<string> {
  return new Promise((resolve, reject) => {
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`pondwise --serve did not start in ${timeoutMs} ms: ${err}`)), timeoutMs);
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const m = /Serving PONDWISE at (http:\/\/\S+?)\/?\s/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.stderr!.on('data', (chunk: Buffer) => (err += chunk.toString()));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`pondwise --serve exited with ${code}: ${err}`));
    });
  });
}

async function waitUntilAnswering(url: string, timeoutMs: number) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const res = await fetch(url);
      await res.arrayBuffer();
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error(`${url} did not answer in ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** SIGTERM, then SIGKILL if the process is still there after a few seconds. */
export function stopProcess(child: ChildProcess, graceMs = 5000): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), graceMs);
    child.once('exit', () => {
      clearTimeout(timer);
      resolve();
    });
    child.kill('SIGTERM');
  });
}
