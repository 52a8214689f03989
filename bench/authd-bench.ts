// Auth service throughput on loopback: 32 clients with keep-alive connections against a real
// pondwise-authd. Token refreshes and GET /user are set beside GET /health (the same HTTP path
// with no account work) as the floor; password sign-ins beside what the password hash alone
// allows (hash slots ÷ one argon2id verify timed alone). Writes the "Auth service" section of
// bench/RESULTS.md.
//   npx tsx bench/authd-bench.ts [runs] [seconds per run]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startAuthd } from '../authd/tests/support/authd';

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..');
const RUNS = Number(process.argv[2] ?? 3);
const SECONDS = Number(process.argv[3] ?? 4);
const CLIENTS = 32;
const GOAL_PER_S = 2000;
// Must match concurrent_password_hashes in authd/src/config.hh.
const HASH_SLOTS = 2;

interface Sample {
  per_s: number;
  p50_ms: number;
  p99_ms: number;
  failures: number;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

export function buildLoadClient(): string {
  const out = join(repoRoot, 'bench/out');
  mkdirSync(out, { recursive: true });
  const bin = join(out, 'authd-load');
  execFileSync('g++', ['-O2', '-std=c++20', '-I/usr/include/postgresql', '-o', bin, join(repoRoot, 'bench/authd-load.cc'), '-lsodium', '-lpq', '-pthread']);
  return bin;
}

async function main() {
  const load = buildLoadClient();
  const verifyMs = median(
    Array.from({ length: 3 }, () => JSON.parse(execFileSync(load, ['hash-floor'], { encoding: 'utf8' })).verify_ms as number),
  );
  const authd = await startAuthd({ autoconfirm: true });
  const port = new URL(authd.url).port;
  const run = (scenario: string): Sample => {
    const text = execFileSync(load, [port, authd.key, scenario, String(CLIENTS), String(SECONDS)], { encoding: 'utf8' });
    return JSON.parse(text) as Sample;
  };
  const results: Record<string, Sample[]> = { health: [], refresh: [], user: [], signin: [] };
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const scenario of Object.keys(results)) results[scenario].push(run(scenario));
    }
  } finally {
    await authd.stop();
  }
  const m = (scenario: string, key: keyof Sample) => median(results[scenario].map((s) => s[key]));
  const floor = m('health', 'per_s');
  const lines = [
    `authd GET /health (floor), ${CLIENTS} clients, ${floor.toFixed(0)}/s, p99 ${m('health', 'p99_ms').toFixed(1)} ms`,
    ...(['refresh', 'user'] as const).map((s) => {
      const name = s === 'refresh' ? 'token refresh' : 'GET /user';
      const rate = m(s, 'per_s');
      return `authd ${name}, ${CLIENTS} clients, ${rate.toFixed(0)}/s, p50 ${m(s, 'p50_ms').toFixed(1)} ms, p99 ${m(s, 'p99_ms').toFixed(1)} ms, floor ${floor.toFixed(0)}/s, ratio ${(rate / floor).toFixed(2)}, goal >= ${GOAL_PER_S}/s ${rate >= GOAL_PER_S ? 'held' : 'MISSED'}`;
    }),
    (() => {
      const rate = m('signin', 'per_s');
      const bound = (HASH_SLOTS * 1000) / verifyMs;
      return `authd password sign-in, ${CLIENTS} clients, ${rate.toFixed(1)}/s, p99 ${m('signin', 'p99_ms').toFixed(0)} ms, floor ${bound.toFixed(1)}/s (${HASH_SLOTS} hash slots, one argon2id verify alone ${verifyMs.toFixed(0)} ms), ratio ${(rate / bound).toFixed(2)}, bounded by the hash`;
    })(),
  ];
  const failures = Object.values(results).flat().reduce((n, s) => n + s.failures, 0);
  if (failures > 0) lines.push(`authd failed requests during the runs: ${failures}`);
  for (const l of lines) console.log(l);

  const file = join(repoRoot, 'bench/RESULTS.md');
  const cpu = cpus()[0]?.model ?? 'unknown CPU';
  const section = [
    '## Auth service',
    '',
    `${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${cpus().length} cores (${cpu}); bench/bench-authd.sh, median of ${RUNS} runs of ${SECONDS} s each, keep-alive connections on loopback.`,
    '',
    '```',
    ...lines,
    '```',
    '',
    '',
  ].join('\n');
  const old = existsSync(file) ? readFileSync(file, 'utf8') : '# Benchmark results\n\n';
  const re = /^## Auth service\n[\s\S]*?(?=^## |(?![\s\S]))/m;
  writeFileSync(file, re.test(old) ? old.replace(re, section) : `${old.trimEnd()}\n\n${section}`);
  if (failures > 0) process.exitCode = 1;
}

// Also imported by the cloud copy's bench for its load client.
if (process.argv[1]?.endsWith('authd-bench.ts')) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
