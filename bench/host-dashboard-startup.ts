// Desktop start to a painted dashboard: a signed-in owner's branch at the typical scale, from
// spawning build/pondwise to the first frame painted with the dashboard's figures, against a floor
// measured in the same run under one Xvfb: the bare window's start (build/pondwise-floor-window,
// the host's own window code showing a one-element page) plus 1.5 × the read floor (a raw
// IndexedDB open and getAll of every store the dashboard reads, in a fresh bare window on the
// same data folder, so no application code has touched the database in that process).
//
// Once per run the data folder is prepared in the real window: an owner signed up on a real
// pondwise-authd signs in through the sign-in screen, the branch's business store is filled with
// the generator's typical scale (dated up to today, so the 14-day charts have data), and the
// dashboard is checked to show the generated counts. The authd keeps running for the timed
// starts, as it would on a desktop, though a stored session starts without it.
//
// Usage: npx tsx bench/host-dashboard-startup.ts [--runs N] [--results bench/RESULTS.md]
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createOwner, startTestAuthd, uniqueEmail } from '../tests/e2e/support/app';
import { hostBinary, repoRoot, stopProcess } from '../tests/e2e/support/serve';
import { descendantPids, entryUrl, hostPidsWith, openWindow, startWebDriver, startXvfb, waitUntil, type Driver, type WindowSession } from '../tests/e2e/support/window';
import { GENERATED_STORES, generateBranch, SCALES, type BranchData } from './generator';
import { machineLine, writeSection } from './results-section';

const arg = (name: string, fallback: number) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const RUNS = arg('--runs', 5);
const resultsIndex = process.argv.indexOf('--results');
const RESULTS = resultsIndex > 0 ? process.argv[resultsIndex + 1] : join(repoRoot, 'bench/RESULTS.md');
const TIMEOUT_MS = 90_000;
const DAY = 86_400_000;

/** The stores the dashboard reads (ui/reporting/use-dashboard-records.ts). */
const DASHBOARD_STORES = ['items', 'ponds', 'purchases', 'feed', 'customers', 'products', 'sales', 'deaths'] as const;

const floorBinary = join(repoRoot, 'build/pondwise-floor-window');
const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

/** Ends a started program and every process of its web view. */
async function stopTree(child: ChildProcess) {
  const pids = child.pid ? descendantPids(child.pid) : [];
  await stopProcess(child);
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended with its parent
    }
  }
}

/** Spawns a host build on a data folder with PONDWISE_BENCH=1; gives ms from spawn to the line. */
async function timedStart(binary: string, display: string, dataDir: string, line: RegExp): Promise<number> {
  const t0 = Date.now();
  const child = spawn(binary, ['--data-dir', dataDir], {
    env: { ...process.env, DISPLAY: display, PONDWISE_BENCH: '1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stderr!.on('data', (c: Buffer) => (err += c.toString()));
  try {
    const epoch = await new Promise<number>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${line} within ${TIMEOUT_MS} ms\n${out}${err.slice(-2000)}`)), TIMEOUT_MS);
      child.stdout!.on('data', (c: Buffer) => {
        out += c.toString();
        const m = line.exec(out);
        if (m) {
          clearTimeout(timer);
          resolve(Number(m[1]));
        }
      });
      child.on('exit', (code) => reject(new Error(`exited with ${code} before ${line}\n${err.slice(-2000)}`)));
    });
    return epoch - t0;
  } finally {
    await stopTree(child);
  }
}

// XPath 1.0 has no string escaping; the texts used here hold no apostrophes.
const byText = (tag: string, text: string) => `//${tag}[normalize-space()='${text}']`;
const labelled = (label: string) => `//*[@id=//label[normalize-space()='${label}']/@for]`;

/** The figure cards' values by label, as the dashboard shows them (empty until they are read). */
const FIGURES_SHOWN = `
  const out = {};
  for (const label of args[0]) {
    const p = [...document.querySelectorAll('p')].find((n) => n.textContent === label);
    out[label] = p?.nextElementSibling?.textContent ?? '';
  }
  return out;`;

/** Signs an owner in through the window, fills the branch and checks the dashboard shows it. */
async function prepare(driver: Driver, dataDir: string, email: string, password: string, data: BranchData): Promise<string> {
  let session: WindowSession | undefined = await openWindow(driver, ['--data-dir', dataDir]);
  try {
    await session.navigate(entryUrl);
    await session.click(byText('button', 'Business Owner'), 60_000);
    await session.type(labelled('Email'), email);
    await session.type(labelled('Password'), password);
    await session.click(byText('button', 'Sign In as Owner'));
    // Signed in, the branch chosen and its store opened by the dashboard's first read.
    let database = '';
    await waitUntil(
      async () => {
        database = await session!
          .run<string>(
            `const user = localStorage.getItem('fp.activeUserId');
             const branch = user && localStorage.getItem('fp.currentBranchId.' + user);
             if (!branch || location.pathname !== '/') return '';
             const name = 'FishPondDB_' + user + '_' + branch;
             return (await indexedDB.databases()).some((d) => d.name === name) ? name : '';`,
          )
          .catch(() => ''); // the page was reloading
        return database !== '';
      },
      'the signed-in dashboard and its store',
      TIMEOUT_MS,
    );
    const counts = await session.run<Record<string, number>>(
      `const [name, data, stores] = args;
       const db = await new Promise((resolve, reject) => {
         const open = indexedDB.open(name);
         open.onsuccess = () => resolve(open.result);
         open.onerror = () => reject(open.error);
       });
       const missing = stores.filter((s) => !db.objectStoreNames.contains(s));
       if (missing.length) throw new Error(name + ' has no store ' + missing.join(', '));
       const counts = {};
       for (const store of stores) {
         await new Promise((resolve, reject) => {
           const tx = db.transaction(store, 'readwrite');
           const os = tx.objectStore(store);
           for (const record of data[store]) os.put(record);
           tx.oncomplete = resolve;
           tx.onerror = () => reject(tx.error);
           tx.onabort = () => reject(tx.error);
         });
         counts[store] = await new Promise((resolve, reject) => {
           const req = db.transaction(store).objectStore(store).count();
           req.onsuccess = () => resolve(req.result);
           req.onerror = () => reject(req.error);
         });
       }
       db.close();
       return counts;`,
      database,
      Object.fromEntries(GENERATED_STORES.map((s) => [s, data[s]])),
      GENERATED_STORES,
    );
    for (const store of GENERATED_STORES) {
      if (counts[store] !== data[store].length) throw new Error(`${store} holds ${counts[store]} records, not ${data[store].length}`);
    }

    // The dashboard, loaded again, shows the generated branch.
    await session.navigate(entryUrl);
    const expected = { Items: String(data.items.length), 'Feed Records': String(data.feed.length), Ponds: String(data.ponds.length) };
    let shown: Record<string, string> = {};
    await waitUntil(
      async () => {
        shown = await session!.run<Record<string, string>>(FIGURES_SHOWN, Object.keys(expected)).catch(() => shown);
        return Object.entries(expected).every(([label, value]) => shown[label] === value);
      },
      `the dashboard to show ${JSON.stringify(expected)}`,
      TIMEOUT_MS,
    ).catch((e: Error) => {
      throw new Error(`${e.message}; shown ${JSON.stringify(shown)}`);
    });
    await session.close();
    session = undefined;
    await waitUntil(() => hostPidsWith(dataDir).length === 0, 'the program to end');
    return database;
  } finally {
    await session?.close();
  }
}

/** Raw open + getAll of every store the dashboard reads, in a fresh bare window on the data folder. */
async function readFloor(driver: Driver, dataDir: string, database: string, records: number): Promise<number> {
  const session = await openWindow(driver, ['--data-dir', dataDir], floorBinary);
  try {
    await waitUntil(async () => (await session.title().catch(() => '')) === 'PONDWISE', 'the bare page', TIMEOUT_MS);
    const result = await session.run<{ ms: number; read: number }>(
      `const [name, stores] = args;
       const started = performance.now();
       const db = await new Promise((resolve, reject) => {
         const open = indexedDB.open(name);
         open.onsuccess = () => resolve(open.result);
         open.onerror = () => reject(open.error);
       });
       const tx = db.transaction(stores);
       const all = await Promise.all(stores.map((s) => new Promise((resolve, reject) => {
         const req = tx.objectStore(s).getAll();
         req.onsuccess = () => resolve(req.result);
         req.onerror = () => reject(req.error);
       })));
       const ms = performance.now() - started;
       db.close();
       return { ms, read: all.reduce((n, rows) => n + rows.length, 0) };`,
      database,
      DASHBOARD_STORES,
    );
    if (result.read !== records) throw new Error(`the read floor read ${result.read} records, not ${records}`);
    return result.ms;
  } finally {
    await session.close();
    await waitUntil(() => descendantPids(process.pid).every((pid) => !isFloorOn(pid, dataDir)), 'the bare window to end');
  }
}

function isFloorOn(pid: number, dataDir: string): boolean {
  try {
    const argv = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    return argv[0] === floorBinary && argv.includes(dataDir);
  } catch {
    return false;
  }
}

async function main() {
  const scratch = mkdtempSync(join(tmpdir(), 'pondwise-bench-dashboard-'));
  const dataDir = join(scratch, 'host');
  const bareDir = join(scratch, 'bare');
  const display = await startXvfb();
  const authd = await startTestAuthd({ autoconfirm: true });
  let driver: Driver | undefined;
  const lines: string[] = [];
  try {
    driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
    const email = uniqueEmail('bench-dashboard');
    const password = 'bench-secret-1';
    await createOwner(authd, email, password, { company_name: 'Lakeside Fish Farm' });
    const today = new Date();
    const data = generateBranch('typical', 1, Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate()) - SCALES.typical.years * 365 * DAY + DAY);
    const records = DASHBOARD_STORES.reduce((n, s) => n + data[s].length, 0);
    const database = await prepare(driver, dataDir, email, password, data);

    // One warm-up each: the first starts create the bare window's folders and fill the caches.
    await timedStart(floorBinary, display.display, bareDir, /PONDWISE_BENCH first-paint fcp ([\d.]+)/);
    await timedStart(hostBinary, display.display, dataDir, /PONDWISE_BENCH dashboard ([\d.]+)/);
    await readFloor(driver, dataDir, database, records);

    const bare: number[] = [];
    const dashboard: number[] = [];
    const reads: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      // Interleaved, so a noisy moment on the machine falls on every side.
      bare.push(await timedStart(floorBinary, display.display, bareDir, /PONDWISE_BENCH first-paint fcp ([\d.]+)/));
      dashboard.push(await timedStart(hostBinary, display.display, dataDir, /PONDWISE_BENCH dashboard ([\d.]+)/));
      reads.push(await readFloor(driver, dataDir, database, records));
    }
    const start = median(dashboard);
    const bareStart = median(bare);
    const read = median(reads);
    const floor = bareStart + 1.5 * read;
    const ratio = start / floor;
    lines.push(
      `host-dashboard-startup typical (${records} records in ${DASHBOARD_STORES.length} stores): median ${start.toFixed(0)} ms, ` +
        `floor ${floor.toFixed(0)} ms (bare window ${bareStart.toFixed(0)} ms + 1.5 × read floor ${read.toFixed(0)} ms), ` +
        `ratio ${ratio.toFixed(2)}, goal <= 1.0 ${ratio <= 1 ? 'held' : 'NOT held'} (n=${RUNS})`,
      `  runs: dashboard ${dashboard.map((x) => x.toFixed(0)).join(' ')}; bare window ${bare.map((x) => x.toFixed(0)).join(' ')}; read floor ${reads.map((x) => x.toFixed(0)).join(' ')}`,
    );
  } finally {
    await driver?.stop();
    await authd.stop();
    await display.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
  for (const l of lines) console.log(l);
  writeResults(lines);
}

// Rewrites only this benchmark's section of the shared results file.
function writeResults(lines: string[]) {
  writeSection(RESULTS, 'Desktop start to the dashboard', [
    `${machineLine()}, Xvfb, software rendering; bench/bench-host-dashboard.sh, median of ${RUNS} runs.`,
    '',
    '```',
    ...lines,
    '```',
    '',
    'A signed-in owner with a typical branch: process start to the first frame painted after the',
    'dashboard shows its figures. Floor: the bare window\'s start (process start to the first paint',
    'of a one-element page) plus 1.5 × the read floor (raw IndexedDB open and getAll of the eight',
    'stores the dashboard reads, in a fresh bare window on the same data folder). Goal: ratio <= 1.',
    '',
  ]);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
