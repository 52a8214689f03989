// Debian Chromium through playwright-core, headless, with a fresh profile for every launch.
import { readdirSync, readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';

export const chromiumPath = '/usr/bin/chromium';

export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface LaunchedBrowser {
  context: BrowserContext;
  /** The context's first page, ready to navigate. */
  page: Page;
  /** Closes the browser and removes its profile folder. */
  close: () => Promise<void>;
}

export interface LaunchOptions {
  viewport?: { width: number; height: number };
  /** A profile folder to open (and keep) instead of a fresh one: a later launch finds its data. */
  userDataDir?: string;
}

export async function launchChromium(options: LaunchOptions = {}): Promise<LaunchedBrowser> {
  const kept = options.userDataDir !== undefined;
  const userDataDir = options.userDataDir ?? (await mkdtemp(join(tmpdir(), 'pondwise-chromium-')));
  let context: BrowserContext;
  try {
    context = await chromium.launchPersistentContext(userDataDir, {
      executablePath: chromiumPath,
      headless: true,
      args: chromiumArgs,
      viewport: options.viewport ?? { width: 1280, height: 800 },
      timeout: 60_000,
    });
  } catch (e) {
    if (!kept) await rm(userDataDir, { recursive: true, force: true });
    throw e;
  }
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    close: async () => {
      await context.close().catch(() => undefined);
      if (!kept) await rm(userDataDir, { recursive: true, force: true });
    },
  };
}

/** Kills every process of the Chromium running on `userDataDir` with SIGKILL, as a crash would. */
export async function killChromium(userDataDir: string): Promise<void> {
  const arg = `--user-data-dir=${userDataDir}`;
  for (let i = 0; i < 50; i++) {
    const pids = processesWith(arg);
    if (!pids.length) return;
    for (const pid of pids) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`Chromium on ${userDataDir} did not die`);
}

function processesWith(arg: string): number[] {
  const pids: number[] = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0');
      if (cmdline.includes(arg)) pids.push(Number(name));
    } catch {
      // the process ended while listing
    }
  }
  return pids;
}
