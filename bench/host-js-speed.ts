// What the JavaScriptCore settings the host may choose cost a CPU-heavy page script: the real
// window (build/pondwise under WebKitWebDriver) runs a report-like workload in the page, once
// with every JIT tier (the floor) and once per setting, interleaved, in the same run.
//
// Two workloads, timed apart: one builds records, groups and sorts them, formats figures and
// round-trips JSON, as the UI does when it prepares a report; the other crunches bytes, as the PDF
// writer's compression does. Each is repeated in one page so the later JIT tiers have time to
// compile it, as they would in a long session.
//
// Usage: npx tsx bench/host-js-speed.ts [--runs N]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { entryUrl, openWindow, startWebDriver, startXvfb, waitUntil } from '../tests/e2e/support/window';

const runsIndex = process.argv.indexOf('--runs');
const RUNS = runsIndex > 0 ? Number(process.argv[runsIndex + 1]) : 3;
const ROUNDS = 8;
const workloads = ['report', 'bytes'] as const;
type Workload = (typeof workloads)[number];

const workload = `
  const t0 = performance.now();
  let check = 0;
  for (let round = 0; round < ${ROUNDS}; round++) {
    const rows = [];
    for (let i = 0; i < 60000; i++) {
      rows.push({ pond: 'P' + (i % 37), day: i % 365, kg: ((i * 7919) % 1000) / 10, price: 2 + (i % 13) / 4 });
    }
    const byPond = new Map();
    for (const r of rows) {
      const g = byPond.get(r.pond) ?? { pond: r.pond, kg: 0, value: 0, n: 0 };
      g.kg += r.kg;
      g.value += r.kg * r.price;
      g.n++;
      byPond.set(r.pond, g);
    }
    const sorted = rows.slice().sort((a, b) => a.kg * a.price - b.kg * b.price || a.day - b.day);
    const lines = [...byPond.values()].map((g) => g.pond + ';' + g.kg.toFixed(1) + ';' + (g.value / g.n).toFixed(2));
    const back = JSON.parse(JSON.stringify(sorted.slice(0, 20000)));
    check += lines.join('\\n').length + back.length;
  }
  const report = performance.now() - t0;
  // Byte crunching like the PDF writer's compression: checksums and a hash over typed arrays.
  const t1 = performance.now();
  const bytes = new Uint8Array(4 << 20);
  for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 2654435761) >>> 24;
  for (let round = 0; round < ${ROUNDS}; round++) {
    let a = 1, b = 0, h = 0;
    for (let i = 0; i < bytes.length; i++) {
      a = (a + bytes[i]) % 65521;
      b = (b + a) % 65521;
      h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
    }
    check += ((b << 16) | a) ^ h;
  }
  return { report, bytes: performance.now() - t1, check };
`;

const settings: { name: string; env: Record<string, string> }[] = [
  { name: 'every JIT tier', env: {} },
  { name: 'JSC_useFTLJIT=false', env: { JSC_useFTLJIT: 'false' } },
  { name: 'JSC_useDFGJIT=false', env: { JSC_useDFGJIT: 'false' } },
  { name: 'JSC_useJIT=false', env: { JSC_useJIT: 'false' } },
];

const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function timeOnce(display: string, dataDir: string, env: Record<string, string>): Promise<Record<Workload, number>> {
  const driver = await startWebDriver({ ...process.env, DISPLAY: display, ...env });
  try {
    const session = await openWindow(driver, ['--data-dir', dataDir]);
    try {
      await session.navigate(entryUrl);
      await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the entry page');
      const { check, ...ms } = await session.run<Record<Workload, number> & { check: number }>(workload);
      if (check === 0) throw new Error('the workload computed nothing');
      return ms;
    } finally {
      await session.close();
    }
  } finally {
    await driver.stop();
  }
}

async function main() {
  const scratch = mkdtempSync(join(tmpdir(), 'pondwise-bench-js-'));
  const display = await startXvfb();
  const times = new Map(settings.map((s) => [s.name, [] as Record<Workload, number>[]]));
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const s of settings) times.get(s.name)!.push(await timeOnce(display.display, join(scratch, 'data'), s.env));
    }
  } finally {
    await display.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
  for (const w of workloads) {
    const floor = median(times.get(settings[0].name)!.map((t) => t[w]));
    for (const s of settings) {
      const t = median(times.get(s.name)!.map((x) => x[w]));
      console.log(
        `host-js-speed ${w} [${s.name}]: median ${t.toFixed(0)} ms, floor (every JIT tier) ${floor.toFixed(0)} ms, ratio ${(t / floor).toFixed(2)} (n=${RUNS})`,
      );
    }
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
