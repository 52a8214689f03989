// One running program per data folder, in the real window under Xvfb with a window manager
// (openbox), started as a user starts it: a second start on the same folder brings the running
// window to the front and ends with status 0; another folder runs a program of its own. (A start
// after the running program was killed is in host-window.test.ts.)
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { hostBinary, stopProcess } from './support/serve';
import { hostPidsWith, startXvfb, waitUntil, type Display } from './support/window';

let display: Display;
let windowManager: ChildProcess;
let root: string;
const programs: ChildProcess[] = [];

beforeAll(async () => {
  root = await mkdtemp(join(tmpdir(), 'pondwise-instance-'));
  display = await startXvfb();
  windowManager = spawn('openbox', ['--sm-disable'], { env: { ...process.env, DISPLAY: display.display }, stdio: 'ignore' });
  await waitUntil(() => x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK').includes('window id'), 'the window manager');
}, 60_000);

afterAll(async () => {
  for (const program of programs) await stopProcess(program);
  if (windowManager) await stopProcess(windowManager);
  await display?.stop();
  await rm(root, { recursive: true, force: true });
});

/** Runs an X tool on the test display; its output, or '' when it failed. */
function x(tool: string, ...args: string[]): string {
  const run = spawnSync(tool, args, { env: { ...process.env, DISPLAY: display.display }, encoding: 'utf8' });
  return run.status === 0 ? run.stdout.trim() : '';
}

function startProgram(dataDir: string): ChildProcess {
  const program = spawn(hostBinary, ['--data-dir', dataDir], {
    env: { ...process.env, DISPLAY: display.display },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  programs.push(program);
  return program;
}

function exitOf(program: ChildProcess): Promise<number | null> {
  if (program.exitCode !== null || program.signalCode !== null) return Promise.resolve(program.exitCode);
  return new Promise((resolve) => program.once('exit', (code) => resolve(code)));
}

/** The visible PONDWISE window of a process, once it is there. */
async function windowOf(program: ChildProcess): Promise<string> {
  let id = '';
  await waitUntil(() => {
    // --all: by default xdotool takes a window matching any one condition, so a search by name
    // alone would find the other program's PONDWISE window too.
    id = x('xdotool', 'search', '--all', '--onlyvisible', '--pid', String(program.pid), '--name', '^PONDWISE$').split('\n')[0] ?? '';
    return id !== '';
  }, `the window of process ${program.pid}`);
  return id;
}

const minimised = (id: string) => x('xprop', '-id', id, 'WM_STATE').includes('Iconic');
const active = () => x('xdotool', 'getactivewindow');

test('a second start on one data folder brings the running window to the front and ends with 0', async () => {
  const first = startProgram(join(root, 'shop'));
  const firstWindow = await windowOf(first);
  // Another folder runs a program of its own beside it, which takes the focus.
  const other = startProgram(join(root, 'other-shop'));
  const otherWindow = await windowOf(other);
  await waitUntil(() => active() === otherWindow, 'the other window to have the focus');
  x('xdotool', 'windowminimize', firstWindow);
  await waitUntil(() => minimised(firstWindow), 'the first window to be minimised');

  const second = startProgram(join(root, 'shop'));
  expect(await exitOf(second)).toBe(0);
  await waitUntil(() => !minimised(firstWindow) && active() === firstWindow, 'the first window to come to the front').catch(
    (e: Error) => {
      throw new Error(`${e.message}: ${x('xprop', '-id', firstWindow, 'WM_STATE')}; active ${active()}, first ${firstWindow}`);
    },
  );
  // Both first programs still run, each alone on its folder.
  expect(first.exitCode).toBeNull();
  expect(other.exitCode).toBeNull();
  expect(hostPidsWith(join(root, 'shop'))).toEqual([first.pid]);
  expect(hostPidsWith(join(root, 'other-shop'))).toEqual([other.pid]);

  await stopProcess(first);
  await stopProcess(other);
}, 180_000);
