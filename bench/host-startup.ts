// Desktop start-up and memory: build/pondwise (the WebKitGTK window) against two references measured
// in the same run under one Xvfb: Debian Chromium in --app mode opening the same bundle from
// `pondwise --serve`, and build/pondwise-floor-window, the host's own window code showing a
// one-element page (the platform's floor: what WebKitGTK costs before the application adds anything).
//
// Start: wall-clock time from spawning the process to the page's first contentful paint. The
// host reports it when PONDWISE_BENCH=1 (a page script posts performance.timeOrigin + the paint
// entry's startTime); Chromium's is read the same way over the DevTools protocol.
// Memory: PSS (/proc/PID/smaps_rollup) summed over the process and all its descendants, a few
// seconds after the first paint.
//
// Usage: npx tsx bench/host-startup.ts [--runs N] [--variant-runs N] [--results bench/RESULTS.md]
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { startServe, hostBinary, stopProcess, repoRoot } from '../tests/e2e/support/serve';
import { startXvfb } from '../tests/e2e/support/window';
import { chromiumPath } from '../tests/e2e/support/browser';
import { machineLine, writeSection } from './results-section';

const arg = (name: string, fallback: number) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const RUNS = arg('--runs', 5);
const VARIANT_RUNS = arg('--variant-runs', 3);
const resultsIndex = process.argv.indexOf('--results');
const RESULTS = resultsIndex > 0 ? process.argv[resultsIndex + 1] : join(repoRoot, 'bench/RESULTS.md');
const SETTLE_MS = 3000;
const TIMEOUT_MS = 60_000;

interface Sample {
  startMs: number;
  pssKb: number;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

function descendants(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(name)]);
    } catch {
      // gone
    }
  }
  const out = [root];
  for (let i = 0; i < out.length; i++) out.push(...(children.get(out[i]) ?? []));
  return out;
}

function pssKb(root: number): number {
  let total = 0;
  for (const pid of descendants(root)) {
    try {
      const m = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (m) total += Number(m[1]);
    } catch {
      // gone
    }
  }
  return total;
}

async function stopTree(child: ChildProcess) {
  const pids = child.pid ? descendants(child.pid) : [];
  await stopProcess(child);
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

function waitForLine(child: ChildProcess, pattern: RegExp): Promise<RegExpExecArray> {
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no ${pattern} within ${TIMEOUT_MS} ms`)), TIMEOUT_MS);
    child.stdout!.on('data', (c: Buffer) => {
      out += c.toString();
      const m = pattern.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(m);
      }
    });
    child.on('exit', (code) => reject(new Error(`exited with ${code} before ${pattern}`)));
  });
}

const floorBinary = join(repoRoot, 'build/pondwise-floor-window');

async function hostRun(display: string, dataDir: string, env: Record<string, string>, binary = hostBinary): Promise<Sample> {
  const t0 = Date.now();
  const child = spawn(binary, ['--data-dir', dataDir], {
    env: { ...process.env, DISPLAY: display, PONDWISE_BENCH: '1', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr!.on('data', (c: Buffer) => (stderr += c.toString()));
  try {
    const m = await waitForLine(child, /PONDWISE_BENCH first-paint (\w+) ([\d.]+)/).catch((e: Error) => {
      throw new Error(`${e.message}\n${stderr.slice(-2000)}`);
    });
    if (m[1] !== 'fcp') throw new Error('the host reported no paint timing entry');
    const startMs = Number(m[2]) - t0;
    await sleep(SETTLE_MS);
    return { startMs, pssKb: pssKb(child.pid!) };
  } finally {
    await stopTree(child);
  }
}

async function chromiumRun(display: string, profile: string, url: string): Promise<Sample> {
  rmSync(join(profile, 'DevToolsActivePort'), { force: true });
  const t0 = Date.now();
  const child = spawn(
    chromiumPath,
    [
      `--app=${url}/`,
      `--user-data-dir=${profile}`,
      '--remote-debugging-port=0',
      '--window-size=800,600',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    { env: { ...process.env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'ignore'] },
  );
  try {
    const portFile = join(profile, 'DevToolsActivePort');
    const deadline = Date.now() + TIMEOUT_MS;
    while (!existsSync(portFile) || !readFileSync(portFile, 'utf8').includes('\n')) {
      if (Date.now() > deadline) throw new Error('Chromium did not open its DevTools port');
      await sleep(50);
    }
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { timeout: TIMEOUT_MS });
    let paintEpoch: number | undefined;
    try {
      while (paintEpoch === undefined) {
        const page = browser.contexts().flatMap((c) => c.pages()).find((p) => p.url().startsWith(url));
        if (page) {
          paintEpoch = await page
            .evaluate(() => {
              const e = performance.getEntriesByName('first-contentful-paint')[0];
              return e ? performance.timeOrigin + e.startTime : undefined;
            })
            .catch(() => undefined);
        }
        if (paintEpoch === undefined) {
          if (Date.now() > deadline) throw new Error('Chromium reported no first paint');
          await sleep(100);
        }
      }
    } finally {
      await browser.close(); // disconnects; the browser keeps running
    }
    await sleep(SETTLE_MS);
    return { startMs: paintEpoch - t0, pssKb: pssKb(child.pid!) };
  } finally {
    await stopTree(child);
  }
}

interface Variant {
  name: string;
  env: Record<string, string>;
}

const variants: Variant[] = [
  { name: 'default', env: {} },
  // The host's own switch: GDK's GLX probe and WebKit's EGL display back in the window process.
  { name: 'default + PONDWISE_HOST_GL=on', env: { PONDWISE_HOST_GL: 'on' } },
  // Compositing with software GL: a dialog's overlay then goes on a layer of its own, so closing it
  // recomposites the window instead of repainting it (see Operations screens for the redraws).
  { name: 'default + PONDWISE_WEBKIT_COMPOSITING=on', env: { PONDWISE_WEBKIT_COMPOSITING: 'on' } },
  // WebKit's and its libraries' switches, each on top of the default.
  { name: 'default + JSC_useFTLJIT=false', env: { JSC_useFTLJIT: 'false' } },
  { name: 'default + JSC_useDFGJIT=false', env: { JSC_useDFGJIT: 'false' } },
  { name: 'default + JSC_useJIT=false', env: { JSC_useJIT: 'false' } },
  { name: 'default + MALLOC_ARENA_MAX=2', env: { MALLOC_ARENA_MAX: '2' } },
];

async function main() {
  const scratch = mkdtempSync(join(tmpdir(), 'pondwise-bench-host-'));
  const display = await startXvfb();
  const served = await startServe();
  const lines: string[] = [];
  try {
    const profile = join(scratch, 'chromium');
    const dataDir = join(scratch, 'host');
    // One warm-up each: the first start creates the profile / storage folders.
    await chromiumRun(display.display, profile, served.url);
    await hostRun(display.display, dataDir, {});
    const floorDir = join(scratch, 'floor');
    await hostRun(display.display, floorDir, {}, floorBinary);

    const samples = new Map<string, Sample[]>([
      ['chromium', []],
      ['bare window', []],
      ...variants.map((v) => [v.name, []] as [string, Sample[]]),
    ]);
    for (let i = 0; i < RUNS; i++) {
      // Interleaved, so a noisy moment on the machine falls on every side.
      samples.get('chromium')!.push(await chromiumRun(display.display, profile, served.url));
      samples.get('bare window')!.push(await hostRun(display.display, floorDir, {}, floorBinary));
      for (const v of variants) {
        if (v === variants[0] || i < VARIANT_RUNS) samples.get(v.name)!.push(await hostRun(display.display, dataDir, v.env));
      }
    }
    const floor = samples.get('chromium')!;
    const floorStart = median(floor.map((s) => s.startMs));
    const floorPss = median(floor.map((s) => s.pssKb));
    const bare = samples.get('bare window')!;
    const bareStart = median(bare.map((s) => s.startMs));
    const barePss = median(bare.map((s) => s.pssKb));
    for (const v of variants) {
      const s = samples.get(v.name)!;
      if (s.length === 0) continue;
      const start = median(s.map((x) => x.startMs));
      const pss = median(s.map((x) => x.pssKb));
      const tag = v === variants[0] ? 'host-startup' : `host-startup [${v.name}]`;
      lines.push(
        `${tag} start: median ${start.toFixed(0)} ms, floor (Chromium --app) ${floorStart.toFixed(0)} ms, ratio ${(start / floorStart).toFixed(2)}, goal <= 1.0 ${start / floorStart <= 1.0 ? 'held' : 'NOT held'} (n=${s.length})`,
        `${tag} pss: median ${(pss / 1024).toFixed(1)} MB, floor (Chromium --app) ${(floorPss / 1024).toFixed(1)} MB, ratio ${(pss / floorPss).toFixed(2)}, goal <= 0.6 ${pss / floorPss <= 0.6 ? 'held' : 'NOT held'} (n=${s.length})`,
      );
      if (v !== variants[0]) continue;
      lines.push(
        `${tag} start: median ${start.toFixed(0)} ms, floor (bare window) ${bareStart.toFixed(0)} ms, ratio ${(start / bareStart).toFixed(2)}, goal <= 1.15 ${start / bareStart <= 1.15 ? 'held' : 'NOT held'} (n=${s.length})`,
        `${tag} pss: median ${(pss / 1024).toFixed(1)} MB, floor (bare window) ${(barePss / 1024).toFixed(1)} MB, ratio ${(pss / barePss).toFixed(2)}, goal <= 1.05 ${pss / barePss <= 1.05 ? 'held' : 'NOT held'} (n=${s.length})`,
      );
    }
  } finally {
    await served.stop();
    await display.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
  for (const l of lines) console.log(l);
  writeResults(lines);
}

// Rewrites only this benchmark's section of the shared results file.
function writeResults(lines: string[]) {
  writeSection(RESULTS, 'Desktop host', [
    `${machineLine()}, Xvfb, software rendering; bench/bench-host-startup.sh, median of ${RUNS} runs (settings compared: ${VARIANT_RUNS} runs each).`,
    '',
    '```',
    ...lines,
    '```',
    '',
    'PSS splits each shared library page among all processes that map it, so other WebKit or Chromium',
    'processes on the machine (other test runs) lower both sides, Chromium far more (its floor fell to',
    '236-252 MB in runs beside other Chromium tests, ratio 0.76-0.82); only the ratio of a quiet run',
    'is comparable. The chosen settings are the first lines: document-viewer cache model, compositing and',
    'the DMA-BUF renderer off, and no OpenGL in the window process (GDK_GL=disable while GTK starts,',
    'no EGL vendor for the host), which keeps Mesa and LLVM out of it. Measured before and not kept:',
    'the web-browser cache model and compositing on (0.62 to 0.87 of the floor), WebKitSettings',
    'features the UI does not use turned off (WebAudio, WebGL, media, WebRTC, page cache: no',
    'difference), G_SLICE=always-malloc and JSC_forceRAMSize=256M (no difference). bench/host-js-speed.ts',
    'gives what the JIT switches cost a CPU-heavy page script. Compositing on stays among the compared',
    'settings because it is what the redraws after a save would gain from (see Operations screens).',
    '',
  ]);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
