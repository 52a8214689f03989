// Drives the real desktop window: a private Xvfb display, WebKitWebDriver on a free port, and
// WebDriver sessions that start build/pondwise with --automation.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { hostBinary, repoRoot, stopProcess } from './serve';

/** Where the window starts: the origin's root, which the host answers with the entry page. */
export const entryUrl = 'pondwise://localhost/';

export interface Display {
  display: string;
  stop: () => Promise<void>;
}

/** Starts Xvfb on the first free display number (Xvfb picks it and reports it on a pipe). */
export function startXvfb(timeoutMs = 30_000): Promise<Display> {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      void stopProcess(child);
      reject(new Error(`Xvfb did not start in ${timeoutMs} ms: ${err}`));
    }, timeoutMs);
    child.stderr!.on('data', (c: Buffer) => (err += c.toString()));
    (child.stdio[3] as NodeJS.ReadableStream).on('data', (c: Buffer) => {
      out += c.toString();
      if (out.includes('\n')) {
        clearTimeout(timer);
        resolve({ display: `:${out.trim()}`, stop: () => stopProcess(child) });
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb exited with ${code}: ${err}`));
    });
  });
}

export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => (typeof address === 'object' && address ? resolve(address.port) : reject(new Error('no port'))));
    });
  });
}

export class WebDriverError extends Error {}

// A benchmark that reads a very large store in one call may ask for longer.
const COMMAND_TIMEOUT_MS = Number(process.env.PONDWISE_WEBDRIVER_TIMEOUT_MS ?? 90_000);

export interface Driver {
  url: string;
  process: ChildProcess;
  stop: () => Promise<void>;
}

/** Starts WebKitWebDriver on a free port of 127.0.0.1, with the given environment for the host. */
export async function startWebDriver(env: NodeJS.ProcessEnv, timeoutMs = 30_000): Promise<Driver> {
  const port = await freePort();
  const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const url = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const res = await fetch(`${url}/status`);
      if (res.ok) break;
    } catch {
      // not listening yet
    }
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    if (Date.now() > deadline) {
      await stopProcess(child);
      throw new Error(`WebKitWebDriver did not answer in ${timeoutMs} ms`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  return { url, process: child, stop: () => stopProcess(child) };
}

async function command(driver: Driver, method: string, path: string, body?: unknown): Promise<unknown> {
  // A command the driver never answers would otherwise hold the test until its own time-out, with
  // nothing said about where it stopped.
  const res = await fetch(`${driver.url}${path}`, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(COMMAND_TIMEOUT_MS),
  }).catch((e: Error) => {
    throw new WebDriverError(`${method} ${path}: no answer (${e.name === 'TimeoutError' ? `${COMMAND_TIMEOUT_MS} ms` : e.message})`);
  });
  const json = (await res.json()) as { value: unknown };
  if (!res.ok) {
    const v = json.value as { error?: string; message?: string };
    throw new WebDriverError(`${method} ${path}: ${v?.error ?? res.status} ${v?.message ?? ''}`);
  }
  return json.value;
}

export interface WindowSession {
  id: string;
  navigate: (url: string) => Promise<void>;
  title: () => Promise<string>;
  /** Runs `body` as the body of an async function in the page; the extra arguments are `args` there. */
  run: <T>(body: string, ...args: unknown[]) => Promise<T>;
  /** Clicks the first element matching an XPath with the driver's own pointer, waiting for it to appear. */
  click: (xpath: string, timeoutMs?: number) => Promise<void>;
  /** Types text into the first element matching an XPath with the driver's own keyboard. */
  type: (xpath: string, text: string, timeoutMs?: number) => Promise<void>;
  /** Closes the window, which ends the program. */
  close: () => Promise<void>;
}

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

/**
 * Page script: resolves once the element (args[0]) is what a pointer at its centre hits and no
 * finite animation is running, for two frames in a row; gives up quietly after args[1] ms.
 */
const ACTIONABLE = `
  const [el, waitMs] = args;
  const frame = () => new Promise((r) => { requestAnimationFrame(() => r()); setTimeout(r, 50); });
  el.scrollIntoView({ block: 'center', inline: 'center' });
  const ready = () => {
    const moving = document.getAnimations().some((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations !== Infinity);
    const box = el.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return !moving && hit !== null && (hit === el || el.contains(hit));
  };
  const end = Date.now() + waitMs;
  let calm = 0;
  while (calm < 2 && Date.now() < end) {
    calm = ready() ? calm + 1 : 0;
    await frame();
  }
  return calm >= 2;`;

/** Starts build/pondwise (or another build of the host) under the driver with --automation and the given extra arguments. */
export async function openWindow(driver: Driver, args: string[], binary = hostBinary): Promise<WindowSession> {
  const created = (await command(driver, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
        timeouts: { script: 30_000, pageLoad: 20_000, implicit: 0 },
      },
    },
  })) as { sessionId: string };
  const id = created.sessionId;
  const base = `/session/${id}`;
  const execute = async <T>(body: string, args: unknown[], waitMs?: number): Promise<T> => {
    const r = (await command(driver, 'POST', `${base}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
               (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
                 .then((v) => done({ ok: v }), (e) => done({ error: String(e && e.stack || e) }));`,
      args: waitMs === undefined ? args : [...args, waitMs],
    })) as { ok?: T; error?: string };
    if (r.error !== undefined) throw new Error(r.error);
    return r.ok as T;
  };
  const find = async (xpath: string, timeoutMs = 20_000): Promise<string> => {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      try {
        const found = (await command(driver, 'POST', `${base}/element`, { using: 'xpath', value: xpath })) as Record<string, string>;
        return found[ELEMENT_KEY]!;
      } catch (e) {
        if (!(e instanceof WebDriverError) || !/no such element/.test(e.message) || Date.now() > deadline) throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  };
  return {
    id,
    // A page that reloads itself while it loads (a first branch being made, say) can leave the
    // driver waiting for a load it no longer tracks: past the load time-out the callers go on and
    // wait for what they expect to see, as they do after any navigation.
    navigate: async (url) => {
      await command(driver, 'POST', `${base}/url`, { url }).catch((e: unknown) => {
        if (!(e instanceof WebDriverError) || !/: timeout /.test(e.message)) throw e;
      });
    },
    title: async () => (await command(driver, 'GET', `${base}/title`)) as string,
    run: <T>(body: string, ...args: unknown[]) => execute<T>(body, args),
    click: async (xpath, timeoutMs = 20_000) => {
      // A click sent while a dialog is still closing lands on its overlay (or on a page that does not
      // take pointer events yet) and is refused or lost: wait until the element is what the pointer
      // would hit and nothing is moving, and try again if the driver still finds it covered.
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const element = await find(xpath, Math.max(deadline - Date.now(), 0));
        await execute(ACTIONABLE, [{ [ELEMENT_KEY]: element }], 5_000).catch(() => undefined);
        try {
          await command(driver, 'POST', `${base}/element/${element}/click`, {});
          return;
        } catch (e) {
          if (!(e instanceof WebDriverError) || !/click intercepted|stale element|not interactable/.test(e.message)) throw e;
          if (Date.now() > deadline) throw e;
          await new Promise((r) => setTimeout(r, 100));
        }
      }
    },
    type: async (xpath, text, timeoutMs) => {
      const element = await find(xpath, timeoutMs);
      await command(driver, 'POST', `${base}/element/${element}/value`, { text });
    },
    close: async () => {
      await command(driver, 'DELETE', `${base}/window`).catch(() => undefined);
      await command(driver, 'DELETE', base).catch(() => undefined);
    },
  };
}

/** Pids of running host processes whose command line contains `marker` (e.g. a unique data folder). */
export function hostPidsWith(marker: string): number[] {
  const pids: number[] = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const argv = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0');
      if (argv[0] === hostBinary && argv.includes(marker)) pids.push(Number(name));
    } catch {
      // the process ended while we looked
    }
  }
  return pids;
}

/** Pids of every process below `pid` (the web view's own processes of a host), children first found first. */
export function descendantPids(pid: number): number[] {
  const parentOf = new Map<number, number>();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The command name in parentheses may hold blanks; the fields after it are fixed.
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended while we looked
    }
  }
  const found: number[] = [];
  const queue = [pid];
  while (queue.length) {
    const parent = queue.shift()!;
    for (const [child, ppid] of parentOf) {
      if (ppid === parent) {
        found.push(child);
        queue.push(child);
      }
    }
  }
  return found;
}

export async function waitUntil(check: () => boolean | Promise<boolean>, what: string, timeoutMs = 60_000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Waits for a notification whose title is exactly `text` and returns its kind ("success", "error" …). */
export async function waitForToast(session: WindowSession, text: string, timeoutMs = 60_000): Promise<string | null> {
  let kind: string | null = null;
  await waitUntil(
    async () => {
      kind = await session.run<string | null>(
        `const t = [...document.querySelectorAll('[data-sonner-toast]')].find((n) => n.querySelector('[data-title]')?.textContent === args[0]);
         return t ? t.getAttribute('data-type') : null;`,
        text,
      );
      return kind !== null;
    },
    `the notification "${text}"`,
    timeoutMs,
  );
  return kind;
}

/** XPath of a `tag` element whose whole text is `text`. */
export const byText = (tag: string, text: string) => `//${tag}[normalize-space()='${text}']`;

/** XPath of the control a `<label>` with this text names, optionally inside the element `within` selects. */
export const labelled = (label: string, within = '') => `${within}//*[@id=${within}//label[normalize-space()='${label}']/@for]`;

/** Signs in as the owner through the sign-in screen shown in the window (it may still be loading). */
export async function signInOwnerInWindow(session: WindowSession, email: string, password: string): Promise<void> {
  await session.click(byText('button', 'Business Owner'), 60_000);
  await session.type(labelled('Email'), email);
  await session.type(labelled('Password'), password);
  await session.click(byText('button', 'Sign In as Owner'));
}

/** Opens the window as a signed-in staff member of the owner's first branch, at `path`. */
export async function openAsStaff(session: WindowSession, owner: string, username: string, path: string): Promise<void> {
  await session.navigate(`${entryUrl}robots.txt`);
  await session.run(`localStorage.setItem('fp.staffSession', JSON.stringify(args[0]));`, {
    staffId: 1,
    username,
    ownerUserId: owner,
    branchId: 1,
    branchName: 'Main Branch',
  });
  await session.navigate(`${entryUrl}${path.replace(/^\//, '')}`);
}

/** Puts `records` into one store with plain IndexedDB in the page, in chunks the driver carries well. */
export async function putInStore(session: WindowSession, database: string, store: string, records: readonly object[]): Promise<void> {
  for (let at = 0; at < records.length; at += 10_000) {
    await session.run(
      `const [name, store, records] = args;
       // The app makes its databases after the page shows: wait for the store, never make it.
       const opened = () => new Promise((resolve, reject) => {
         const open = indexedDB.open(name);
         open.onupgradeneeded = () => open.transaction.abort();
         open.onsuccess = () => {
           if (open.result.objectStoreNames.contains(store)) return resolve(open.result);
           open.result.close();
           resolve(null);
         };
         open.onerror = (event) => {
           event.preventDefault();
           if (open.error.name === 'AbortError') resolve(null);
           else reject(open.error);
         };
       });
       let db = await opened();
       for (const deadline = Date.now() + 30000; !db && Date.now() < deadline; db = await opened()) await new Promise((r) => setTimeout(r, 100));
       if (!db) throw new Error(name + ' has no store ' + store);
       await new Promise((resolve, reject) => {
         const tx = db.transaction(store, 'readwrite');
         for (const record of records) tx.objectStore(store).put(record);
         tx.oncomplete = resolve;
         tx.onerror = () => reject(tx.error);
       });
       db.close();`,
      database,
      store,
      records.slice(at, at + 10_000),
    );
  }
}

/** The visible top-level window of the host process `pid` on `display`, as an X window id. */
export function hostWindow(display: string, pid: number): string {
  const found = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(pid), '--name', '.'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
    timeout: 60_000,
  });
  return found.trim().split('\n')[0];
}

/**
 * Gives the window this size in pixels at the screen's top left corner, where all of it is on the
 * 1280×1024 screen (centred at 800 px wide, a wider window would reach past its edge and show
 * black there); returns once the X server has it (there is no window manager).
 */
export function sizeWindow(display: string, window: string, width: number, height: number): void {
  const options = { env: { ...process.env, DISPLAY: display }, timeout: 60_000 };
  execFileSync('xdotool', ['windowmove', '--sync', window, '0', '0'], options);
  execFileSync('xdotool', ['windowsize', '--sync', window, String(width), String(height)], options);
}

/**
 * Writes a PNG of the window as the X server shows it. The driver's own screenshot call can hang
 * on a busy machine; this reads the pixels of the display instead.
 */
export function grabWindow(display: string, window: string, file: string): void {
  execFileSync(`${repoRoot}build/host/pondwise-screen-grab`, [file, window], { env: { ...process.env, DISPLAY: display }, timeout: 60_000 });
}
