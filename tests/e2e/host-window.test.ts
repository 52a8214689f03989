// The real window under Xvfb, driven through WebKitWebDriver: the entry page loads from the
// host's own origin, and what the UI stores is still there after the program is started again.
import { existsSync, readFileSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, expect, test } from 'vitest';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import {
  descendantPids,
  entryUrl,
  hostPidsWith,
  openWindow,
  startWebDriver,
  startXvfb,
  waitUntil,
  type Display,
  type Driver,
  type WindowSession,
} from './support/window';

let display: Display;
let driver: Driver;
let dataDir: string;
let downloads: string;
const sessions: WindowSession[] = [];

beforeAll(async () => {
  const root = await mkdtemp(join(tmpdir(), 'pondwise-window-'));
  dataDir = join(root, 'data');
  downloads = join(root, 'Downloads');
  // The downloads folder comes from the XDG user-dirs file, as on a desktop.
  await mkdir(join(root, 'config'), { recursive: true });
  await writeFile(join(root, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  display = await startXvfb();
  driver = await startWebDriver({ ...process.env, DISPLAY: display.display, XDG_CONFIG_HOME: join(root, 'config') });
}, 120_000);

// A failed test must not leave its window open: the driver allows one session at a time.
afterEach(async () => {
  while (sessions.length) await closeProgram(sessions[0]);
});

afterAll(async () => {
  await driver?.stop();
  await display?.stop();
  await rm(join(dataDir, '..'), { recursive: true, force: true });
});

async function start(): Promise<WindowSession> {
  const session = await openWindow(driver, ['--data-dir', dataDir]);
  sessions.push(session);
  await session.navigate(entryUrl);
  await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the entry page');
  return session;
}

/** Starts the program and lets it load its own start page, as a user's start does. */
async function launch(): Promise<WindowSession> {
  const session = await openWindow(driver, ['--data-dir', dataDir]);
  sessions.push(session);
  await waitUntil(async () => (await session.title().catch(() => '')) === 'PONDWISE', 'the start page');
  return session;
}

/** Waits until the page shows a heading with exactly this text (across its own reloads); gives the path. */
async function pathOfHeading(session: WindowSession, text: string): Promise<string> {
  let seen = { path: '', headings: [] as string[] };
  const shown = async () => {
    seen = await session
      .run<typeof seen>(
        `return { path: location.pathname,
                  headings: [...document.querySelectorAll('h1, h2')].map((h) => h.textContent.trim()) };`,
      )
      .catch(() => seen); // the page was reloading
    return seen.headings.includes(text);
  };
  await waitUntil(shown, `the heading ${text}`).catch((e: Error) => {
    throw new Error(`${e.message}; last seen ${JSON.stringify(seen)}`);
  });
  return seen.path;
}

async function closeProgram(session: WindowSession) {
  await session.close();
  sessions.splice(sessions.indexOf(session), 1);
  await waitUntil(() => hostPidsWith(dataDir).length === 0, 'the program to end');
}

test('the entry page loads in the window on a secure origin and mounts the UI', async () => {
  const session = await start();
  const page = await session.run<{ origin: string; secure: boolean; mounted: boolean; path: string }>(`
    for (let i = 0; i < 300 && !document.getElementById('root')?.childElementCount; i++) {
      await new Promise((r) => setTimeout(r, 100));
    }
    return { origin: location.origin, secure: isSecureContext, path: location.pathname,
             mounted: document.getElementById('root').childElementCount > 0 };`);
  expect(page).toEqual({ origin: 'pondwise://localhost', secure: true, mounted: true, path: '/' });

  // A UI route loaded in place (as after a branch switch) gets the entry page too.
  await session.navigate('pondwise://localhost/register/items');
  await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the route to load');
  await closeProgram(session);
}, 120_000);

test('IndexedDB and localStorage survive closing and starting the program again', async () => {
  const first = await start();
  await first.run(`
    localStorage.setItem('fp.hostCheck', 'kept-in-local-storage');
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('PondwiseHostCheck', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('values', { keyPath: 'id' });
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction('values', 'readwrite');
      tx.objectStore('values').put({ id: 1, text: 'kept-in-indexeddb' });
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();`);
  await closeProgram(first);

  const second = await start();
  const stored = await second.run<{ local: string | null; indexed: unknown }>(`
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('PondwiseHostCheck', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('values', { keyPath: 'id' });
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const indexed = await new Promise((resolve, reject) => {
      const req = db.transaction('values').objectStore('values').get(1);
      req.onsuccess = () => resolve(req.result ?? null);
      req.onerror = () => reject(req.error);
    });
    db.close();
    return { local: localStorage.getItem('fp.hostCheck'), indexed };`);
  expect(stored).toEqual({ local: 'kept-in-local-storage', indexed: { id: 1, text: 'kept-in-indexeddb' } });
  await closeProgram(second);
}, 180_000);

test('downloads are saved under their name without replacing an existing file', async () => {
  await mkdir(downloads, { recursive: true });
  await writeFile(join(downloads, 'Sales Report.pdf'), 'older file');
  const session = await start();
  for (const text of ['first', 'second']) {
    await session.run(
      `const link = document.createElement('a');
       link.href = URL.createObjectURL(new Blob([args[0]], { type: 'application/pdf' }));
       link.download = 'Sales Report.pdf';
       document.body.append(link);
       link.click();
       link.remove();`,
      text,
    );
    const expected = join(downloads, text === 'first' ? 'Sales Report (1).pdf' : 'Sales Report (2).pdf');
    await waitUntil(() => existsSync(expected) && readFileSync(expected, 'utf8') === text, expected);
  }
  expect(readFileSync(join(downloads, 'Sales Report.pdf'), 'utf8')).toBe('older file');
  await closeProgram(session);
}, 120_000);

test('a page cannot navigate the window to another origin', async () => {
  const session = await start();
  await session.run(`location.href = 'https://example.com/';`);
  await new Promise((r) => setTimeout(r, 1500));
  expect(await session.run<string>(`return location.origin;`)).toBe('pondwise://localhost');
  await closeProgram(session);
}, 120_000);

test('a signed-in owner starts on the dashboard at /, also when the entry page is loaded by name', async () => {
  const authd = await startTestAuthd({ autoconfirm: true });
  try {
    const email = uniqueEmail('window');
    await createOwner(authd, email, 'pond-secret-1', { company_name: 'Window Farms' });
    const res = await fetch(`${authd.url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', apikey: authd.key, authorization: `Bearer ${authd.key}` },
      body: JSON.stringify({ email, password: 'pond-secret-1' }),
    });
    const session = (await res.json()) as { expires_in: number; expires_at?: number };
    session.expires_at ??= Math.floor(Date.now() / 1000) + session.expires_in;
    const first = await start();
    await first.run(`localStorage.clear(); localStorage.setItem('sb-owner-auth-token', args[0]);`, JSON.stringify(session));
    await closeProgram(first);

    const second = await launch();
    expect(await pathOfHeading(second, 'Dashboard')).toBe('/');
    // The entry page's own address is the dashboard's too, without an extra history entry.
    await second.navigate('pondwise://localhost/index.html');
    expect(await pathOfHeading(second, 'Dashboard')).toBe('/');
    expect(await second.run<boolean>(`return [...document.querySelectorAll('h1, h2')].some((h) => h.textContent.includes('Page not found'));`)).toBe(false);
    await closeProgram(second);
  } finally {
    await authd.stop();
  }
}, 240_000);

test("a staff member's start shows the dashboard at /", async () => {
  const first = await start();
  const staff = { staffId: 4, username: 'lee', ownerUserId: `owner-${Date.now()}`, branchId: 1, branchName: 'North' };
  await first.run(`localStorage.clear(); localStorage.setItem('fp.staffSession', args[0]);`, JSON.stringify(staff));
  await closeProgram(first);

  const second = await launch();
  expect(await pathOfHeading(second, 'Dashboard')).toBe('/');
  await closeProgram(second);
}, 180_000);

test('records committed right before the program is killed are there at the next start', async () => {
  const first = await start();
  // Each record in its own transaction, as the screens write them; each awaited until committed.
  await first.run(`
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('PondwiseKillCheck', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('records', { keyPath: 'id' });
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    for (let id = 1; id <= 200; id++) {
      await new Promise((resolve, reject) => {
        const tx = db.transaction('records', 'readwrite');
        tx.objectStore('records').put({ id, name: 'record ' + id });
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
    }`);
  // The program and every process of its web view, by process id, with no chance to tidy up.
  const [host] = hostPidsWith(dataDir);
  const killed = [host!, ...descendantPids(host!)];
  for (const pid of killed) process.kill(pid, 'SIGKILL');
  await waitUntil(() => killed.every((pid) => !isRunning(pid)), 'the killed processes to end');
  sessions.splice(sessions.indexOf(first), 1);
  await first.close();

  // The data folder's lock died with the program: the next start is not blocked.
  const second = await start();
  const names = await second.run<string[]>(`
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('PondwiseKillCheck', 1);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const all = await new Promise((resolve, reject) => {
      const req = db.transaction('records').objectStore('records').getAll();
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    db.close();
    return all.map((r) => r.name);`);
  expect(names).toEqual(Array.from({ length: 200 }, (_, i) => `record ${i + 1}`));
  await closeProgram(second);
}, 180_000);

/** Running and not a zombie waiting to be reaped. */
function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

test('the content policy holds in the window: the app trips nothing, injected script is refused', async () => {
  const first = await start();
  const staff = { staffId: 5, username: 'ana', ownerUserId: `owner-policy-${Date.now()}`, branchId: 1, branchName: 'Main' };
  await first.run(`localStorage.clear(); localStorage.setItem('fp.staffSession', args[0]);`, JSON.stringify(staff));
  // The first load makes the staff member's branch and reloads, possibly onto the start page:
  // let that settle on the dashboard before moving to the register.
  await first.navigate('pondwise://localhost/');
  await pathOfHeading(first, 'Dashboard');
  await first.navigate('pondwise://localhost/register/vendors');
  await pathOfHeading(first, 'Register Vendors');
  const outcome = await first.run<{ violations: string[]; scrollLocked: boolean; dialog: boolean; pwned: string | null }>(`
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective + ' ' + e.blockedURI));
    const wait = async (check) => {
      for (let i = 0; i < 100 && !check(); i++) await new Promise((r) => setTimeout(r, 100));
    };
    // A dialog locks the page's scrolling with a style element written at run time.
    [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'New Vendor').click();
    await wait(() => document.querySelector('[role=dialog]'));
    const dialog = !!document.querySelector('[role=dialog]');
    await new Promise((r) => setTimeout(r, 300));
    const scrollLocked = getComputedStyle(document.body).overflow === 'hidden';
    const script = document.createElement('script');
    script.textContent = "window.pwned = 'inline script'";
    document.body.append(script);
    document.body.insertAdjacentHTML('beforeend', '<img src="no-such-image.png" onerror="window.pwned = \\'handler\\'">');
    await wait(() => violations.length >= 2);
    await new Promise((r) => setTimeout(r, 300));
    return { violations, scrollLocked, dialog, pwned: window.pwned ?? null };`);
  expect(outcome).toEqual({
    violations: ['script-src-elem inline', 'script-src-attr inline'],
    scrollLocked: true,
    dialog: true,
    pwned: null,
  });
  await closeProgram(first);
}, 180_000);
