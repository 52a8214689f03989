// The cloud copy's gateway under load, as a hosting operator would try it: OWNERS owners push
// BATCHES batches of CHANGES changes each through a real pondwise-authd, WORKERS at once, with bad
// tokens and malformed bodies mixed in and the database restarted in the middle; every copy is
// read back. The floor is the same changes written straight into the table with
// INSERT … ON CONFLICT by as many writers. Also the service's resident memory before the load, at
// its peak and after it ended (once the service has been idle a few seconds). Loopback only.
// Writes the "Cloud copy gateway" section of bench/RESULTS.md.
//   npx tsx bench/authd-cloud-bench.ts     (the test database must be running; see bench-authd-cloud.sh)
import { execFile, execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { startAuthd } from '../authd/tests/support/authd';
import { buildLoadClient } from './authd-bench';
import { machineLine, writeSection } from './results-section';

const run = promisify(execFile);
const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..');
const env = (name: string, fallback: number) => Number(process.env[name] ?? fallback);
const OWNERS = env('BENCH_CLOUD_OWNERS', 16);
const WORKERS = env('BENCH_CLOUD_WORKERS', 16);
const BATCHES = env('BENCH_CLOUD_BATCHES', 100);
const CHANGES = env('BENCH_CLOUD_CHANGES', 50);
const ABUSE_EVERY = env('BENCH_CLOUD_ABUSE_EVERY', 4);
const RESTART_AFTER_MS = env('BENCH_CLOUD_RESTART_AFTER_MS', 3000);
const GOAL_RATIO = 0.5;
const GOAL_P99_MS = 250;

interface Figures {
  changes: number;
  seconds: number;
  per_s: number;
  p50_ms: number;
  p99_ms: number;
  failures: number;
  retries_503?: number;
  abuse_sent?: number;
  abuse_wrong?: number;
  wrong_copies?: number;
}

function rssMb(pid: number): number {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
  return Number(line?.split(/\s+/)[1] ?? 0) / 1024;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const conninfo = process.env.PONDWISE_CLOUD_DB;
  if (!conninfo) throw new Error('PONDWISE_CLOUD_DB is not set (bench/bench-authd-cloud.sh starts the test database)');
  const load = buildLoadClient();
  const plan = [String(OWNERS), String(WORKERS), String(BATCHES), String(CHANGES)];
  const floor = JSON.parse(execFileSync(load, ['floor', conninfo, ...plan], { encoding: 'utf8' })) as Figures;
  const load1Floor = loadavg()[0];

  const authd = await startAuthd({ autoconfirm: true, cloudDb: conninfo });
  let gateway: Figures;
  let before = 0;
  let peak = 0;
  let after = 0;
  let restarted = false;
  const loads: number[] = [];
  try {
    const pid = authd.pid;
    await sleep(1500);
    before = rssMb(pid);
    const port = new URL(authd.url).port;
    const pushing = run(load, ['push', port, authd.key, ...plan, String(ABUSE_EVERY)], { maxBuffer: 1 << 20 }).catch(
      (e: { stdout?: string; stderr?: string }) => {
        process.stderr.write(e.stderr ?? '');
        return { stdout: e.stdout ?? '{}' };
      },
    );
    let done = false;
    void pushing.then(() => (done = true));
    const sampler = (async () => {
      while (!done) {
        peak = Math.max(peak, rssMb(pid));
        loads.push(loadavg()[0]);
        await sleep(100);
      }
    })();
    // The database goes away in the middle of the run and comes back; the pushes retry on 503.
    await sleep(RESTART_AFTER_MS);
    if (!done) {
      await run('scripts/cloud-db.sh', ['test', 'stop'], { cwd: repoRoot });
      await sleep(500);
      await run('scripts/cloud-db.sh', ['test', 'resume'], { cwd: repoRoot });
      restarted = true;
    }
    gateway = JSON.parse((await pushing).stdout) as Figures;
    await sampler;
    // Idle long enough for the service to hand back what the burst freed.
    await sleep(4000);
    after = rssMb(pid);
  } finally {
    await authd.stop();
  }

  const ratio = gateway.per_s / floor.per_s;
  const load1 = loads.length ? loads.reduce((a, b) => a + b, 0) / loads.length : loadavg()[0];
  const lines = [
    `INSERT … ON CONFLICT (floor), ${WORKERS} writers, ${OWNERS} owners × ${BATCHES} batches × ${CHANGES} changes, ${floor.per_s.toFixed(0)} changes/s, p50 ${floor.p50_ms.toFixed(1)} ms, p99 ${floor.p99_ms.toFixed(1)} ms, load ${load1Floor.toFixed(1)}`,
    `gateway pondwise_push, ${WORKERS} workers, same changes${restarted ? ', database restarted mid-run' : ''}, ${gateway.abuse_sent ?? 0} abusive requests mixed in, ${gateway.per_s.toFixed(0)} changes/s, p50 ${gateway.p50_ms.toFixed(1)} ms, p99 ${gateway.p99_ms.toFixed(1)} ms, floor ${floor.per_s.toFixed(0)}/s, ratio ${ratio.toFixed(2)}, goal >= ${GOAL_RATIO} ${ratio >= GOAL_RATIO ? 'held' : 'MISSED'}, p99 goal <= ${GOAL_P99_MS} ms ${gateway.p99_ms <= GOAL_P99_MS ? 'held' : 'MISSED'}, load ${load1.toFixed(1)}`,
    `gateway resident memory: before ${before.toFixed(1)} MB, peak ${peak.toFixed(1)} MB, after ${after.toFixed(1)} MB (${(after / before).toFixed(2)}× before, goal <= 1.5× ${after <= 1.5 * before ? 'held' : 'MISSED'})`,
    `gateway faults: ${gateway.failures} failed pushes, ${gateway.retries_503 ?? 0} retried after 503, ${gateway.abuse_wrong ?? 0} abusive requests not refused as they should be, ${gateway.wrong_copies ?? 0} copies read back wrong`,
  ];
  for (const l of lines) console.log(l);

  writeSection(join(repoRoot, 'bench/RESULTS.md'), 'Cloud copy gateway', [
    `${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${machineLine().split(', ').slice(1).join(', ')}; bench/bench-authd-cloud.sh, one run, loopback, the local PostgreSQL of the tests; "load" is the 1-minute load average (mean over the run). The p99 takes in the pushes that waited out the database restart.`,
    '',
    '```',
    ...lines,
    '```',
    '',
    '',
  ]);
  if (gateway.failures + (gateway.abuse_wrong ?? 0) + (gateway.wrong_copies ?? 0) + floor.failures > 0) process.exitCode = 1;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
