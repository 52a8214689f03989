// The Pond Economics tab in the desktop window (WebKitGTK under Xvfb): from the reports screen just
// loaded (its first tab's reads under way), the tab chosen and timed until the table's first row,
// against the read floor (a raw IndexedDB getAll of the tab's seven stores in one transaction,
// same window, same run). The first tab's reads that are in flight when the tab changes count
// against the economics tab, so the figure errs on the slow side. Prints one line per scale.
// Usage: tsx bench/economics-window.ts [runs] [scales…]

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openWindow, startWebDriver, startXvfb, waitUntil, type WindowSession } from '../tests/e2e/support/window';
import { generateBranch, GENERATED_STORES, type Scale } from './generator';
import { openBenchBranch, putRecords, readFloor } from './window-stores';

const runs = Number(process.argv[2] ?? 5);
const scales = (process.argv.length > 3 ? process.argv.slice(3) : ['typical', 'large']) as Scale[];
const ORIGIN = 'pondwise://localhost';
const STORES = ['products', 'items', 'purchases', 'feed', 'sales', 'deaths', 'samplings'];

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function until(session: WindowSession, script: string, what: string) {
  await waitUntil(async () => {
    try {
      return await session.run<boolean>(script);
    } catch {
      return false;
    }
  }, what);
}

/** Fills the branch's database with raw puts, store by store. */
async function fill(session: WindowSession, database: string, scale: Scale) {
  const data = generateBranch(scale);
  await putRecords(session, database, 'settings', data.settings);
  for (const store of GENERATED_STORES) await putRecords(session, database, store, data[store]);
}

/** Chooses the Pond Economics tab (Radix tabs change on the pointer going down) and times its first row. */
function openTab(session: WindowSession): Promise<number> {
  return session.run<number>(
    `const tab = [...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.trim() === 'Pond Economics');
     const started = performance.now();
     tab.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0, pointerType: 'mouse' }));
     tab.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       const cell = document.querySelector('[role=tabpanel] tbody tr td');
       if (cell && cell.textContent.trim() !== '' && tab.getAttribute('aria-selected') === 'true' && document.body.innerText.includes('total')) {
         return performance.now() - started;
       }
       if (performance.now() - started > 120000) throw new Error('no economics rows');
     }`,
  );
}

const root = await mkdtemp(join(tmpdir(), 'pondwise-economics-bench-'));
const display = await startXvfb();
const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
let session: WindowSession | undefined;
try {
  session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  for (const scale of scales) {
    const database = await openBenchBranch(session, `bench-economics-${scale}`);
    await fill(session, database, scale);

    const opens: number[] = [];
    const floors: number[] = [];
    for (let run = 0; run < runs; run++) {
      await session.navigate(`${ORIGIN}/nowhere`);
      await until(session, `return document.querySelector('h1')?.textContent === 'Page not found';`, 'the 404 page');
      await new Promise((r) => setTimeout(r, 300));
      floors.push(await readFloor(session, database, STORES));
      await session.run(`history.pushState(null, '', '/report'); dispatchEvent(new PopStateEvent('popstate'));`);
      await until(session, `return [...document.querySelectorAll('[role=tab]')].some((t) => t.textContent.trim() === 'Pond Economics');`, 'the tabs');
      opens.push(await openTab(session));
    }
    const open = median(opens);
    const floor = median(floors);
    console.log(
      `economics-open  window  ${scale}  median ${open.toFixed(0)} ms  floor ${floor.toFixed(0)} ms (read of ${STORES.length} stores)  ratio ${(open / floor).toFixed(2)}  ` +
        `goal (≤1.5× read floor) ${open <= 1.5 * floor ? 'held' : 'NOT held'}  (n=${runs})`,
    );
  }
} finally {
  await session?.close();
  await driver.stop();
  await display.stop();
  await rm(root, { recursive: true, force: true });
}
