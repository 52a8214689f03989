// Purchases, feed allocation and sales in the desktop window (WebKitGTK under Xvfb) at the typical
// and the large scale: opening each screen against the read floor (a raw IndexedDB getAll of every
// store the screen reads, same window, same run), the redraw after a delete and after an invoice
// edit, and a receipt of 500 lines. Prints one line per benchmark.
// Usage: tsx bench/operations-window.ts [runs] [scales…]

import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { openWindow, startWebDriver, startXvfb, type WindowSession } from '../tests/e2e/support/window';
import { generateBranch, GENERATED_STORES, type Scale } from './generator';
import { loadPage as load, openBenchBranch, putRecords, readFloor } from './window-stores';

const runs = Number(process.argv[2] ?? 5);
const scales = (process.argv.length > 3 ? process.argv.slice(3) : ['typical', 'large']) as Scale[];

const SCREENS = [
  { path: '/purchase', name: 'purchase', stores: ['purchases', 'items', 'vendors'], firstRow: '[data-group-line]' },
  { path: '/feed', name: 'feed', stores: ['feed', 'purchases', 'items', 'ponds'], firstRow: 'table[aria-label="Feed allocations"] tr[aria-rowindex]' },
  { path: '/sales', name: 'sales', stores: ['sales', 'customers', 'products', 'ponds', 'deaths'], firstRow: '[data-group-line]' },
] as const;

// The window's compositing is chosen by PONDWISE_WEBKIT_COMPOSITING (see the host); named on each line when on.
const COMPOSITING = process.env.PONDWISE_WEBKIT_COMPOSITING === 'on' ? '  (compositing on)' : '';
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value: number) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;


const NOT_FOUND = 'h1';

/**
 * In-page code that breaks one write down, from the click to the frame after the list changed: the
 * app's step marks (ui/data/step-marks.ts: before-read, store write, journal and outbox records,
 * commit, rows applied), the dialog leaving the document and the list's React commit (seen by a
 * mutation observer), the layout that commit needs (forced there and timed), the next frame and
 * the one after it (the changed frame painted). `watchSteps(listChanged)` returns `{ started, steps }`.
 */
const WATCH_STEPS = `
  const watchSteps = (listChanged) => {
    window.pondwiseStepMarks = true;
    performance.clearMarks();
    const seen = {};
    let done;
    const finished = new Promise((resolve) => { done = resolve; });
    const observer = new MutationObserver(() => {
      const now = performance.now();
      if (seen.dialogGone === undefined && !document.querySelector('[role=alertdialog],[role=dialog]')) seen.dialogGone = now;
      if (seen.listCommit !== undefined || !listChanged()) return;
      seen.listCommit = now;
      document.body.getBoundingClientRect();
      seen.layout = performance.now();
      requestAnimationFrame(() => {
        seen.nextFrame = performance.now();
        requestAnimationFrame(() => { seen.painted = performance.now(); done(); });
      });
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    const started = performance.now();
    const steps = finished.then(() => {
      observer.disconnect();
      window.pondwiseStepMarks = false;
      const marks = performance.getEntriesByType('mark').filter((m) => m.startTime >= started);
      const first = (name) => marks.find((m) => m.name === name)?.startTime;
      const last = (name) => marks.filter((m) => m.name === name).pop()?.startTime;
      const at = {
        write: first('write'), 'before read': first('read-before'), stored: first('stored'), recorded: last('recorded'),
        committed: first('committed'), 'rows applied': last('rows-applied'), 'dialog gone': seen.dialogGone,
        'list commit': seen.listCommit, layout: seen.layout, 'next frame': seen.nextFrame, painted: seen.painted,
      };
      return Object.fromEntries(Object.entries(at).map(([k, v]) => [k, v === undefined ? null : v - started]));
    });
    return { started, steps };
  };`;

type Steps = Record<string, number | null>;
interface Timed {
  elapsed: number;
  steps: Steps;
}

/** The median of each step over several runs, as one line after the benchmark's own. */
function stepsLine(name: string, scale: Scale, runs: Timed[]) {
  const names = Object.keys(runs[0]!.steps);
  const parts = names.map((step) => {
    const values = runs.map((r) => r.steps[step]).filter((v): v is number => v !== null);
    return values.length ? `${step} ${median(values).toFixed(0)}` : `${step} -`;
  });
  console.log(`  ${name}  ${scale}  steps from the click (ms, median): ${parts.join(', ')}`);
}

/** Fills the branch's database with raw puts, store by store. */
async function fill(session: WindowSession, database: string, scale: Scale) {
  const data = generateBranch(scale);
  const stores: [string, object[]][] = [['settings', data.settings], ...GENERATED_STORES.map((s) => [s, data[s]] as [string, object[]])];
  // A sale of 500 lines dated after everything else, so it is listed first: the receipt benchmark.
  const now = Date.now() + 86_400_000;
  const big = Array.from({ length: 500 }, (_, i) => ({
    id: data.sales.length + 1 + i,
    salesId: 'BENCH-500',
    customerId: 1,
    customerName: data.customers[0].name,
    pondId: data.products[i % data.products.length].pondId ?? 0,
    pondName: data.products[i % data.products.length].pondName ?? '',
    productId: data.products[i % data.products.length].id,
    productName: data.products[i % data.products.length].name,
    quantitySold: 1 + (i % 9),
    salesPrice: 1250.5 + i,
    currency: 'NGN',
    createdAt: now,
  }));
  stores.push(['sales', big]);
  for (const [store, records] of stores) await putRecords(session, database, store, records);
}

/** From a page that has read none of the screen's stores, moves to the screen in place and times its first rows. */
function openScreen(session: WindowSession, path: string, firstRow: string): Promise<number> {
  return session.run<number>(
    `const [path, firstRow] = args;
     const started = performance.now();
     history.pushState(null, '', path);
     dispatchEvent(new PopStateEvent('popstate'));
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       if (document.querySelector(firstRow)) return performance.now() - started;
       if (performance.now() - started > 60000) throw new Error('no rows at ' + path);
     }`,
    path,
    firstRow,
  );
}

/** Moves in place to the not-found page and waits until the screen's rows have left the document. */
function leaveScreen(session: WindowSession, firstRow: string): Promise<void> {
  return session.run<void>(
    `const [firstRow] = args;
     history.pushState(null, '', '/nowhere');
     dispatchEvent(new PopStateEvent('popstate'));
     for (let i = 0; document.querySelector(firstRow); i++) {
       if (i > 2000) throw new Error('the rows stayed');
       await new Promise((r) => requestAnimationFrame(r));
     }`,
    firstRow,
  );
}

/** Deletes the first listed entry through its confirmation and times the list's redraw without it. */
function deleteFirst(session: WindowSession, screen: (typeof SCREENS)[number]): Promise<Timed> {
  return session.run<Timed>(
    `const [screen] = args;${WATCH_STEPS}
     const frame = () => new Promise((r) => requestAnimationFrame(r));
     const until = async (check, what) => {
       for (let i = 0; i < 2000; i++) { const v = check(); if (v) return v; await frame(); }
       throw new Error('timed out: ' + what);
     };
     let marker, deleteButton;
     if (screen === 'feed') {
       const row = document.querySelector('table[aria-label="Feed allocations"] tr[aria-rowindex]');
       marker = () => row.isConnected;
       deleteButton = row.querySelector('button[aria-label="Delete"]');
     } else {
       const header = document.querySelector('tr[data-group]');
       const key = header.getAttribute('data-group');
       marker = () => [...document.querySelectorAll('tr[data-group]')].some((r) => r.getAttribute('data-group') === key);
       deleteButton = header.querySelector('button[aria-label="Delete"]');
     }
     deleteButton.click();
     const confirm = await until(() => [...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Delete'), 'confirmation');
     const { started, steps } = watchSteps(() => !marker());
     confirm.click();
     await until(() => !marker(), 'redraw');
     const elapsed = performance.now() - started;
     await until(() => !document.querySelector('[role=alertdialog]'), 'confirmation to close');
     return { elapsed, steps: await steps };`,
    screen.name,
  );
}

/** Edits the first invoice's first line quantity and times from "Update Invoice" to the list showing it. */
function editFirstInvoice(session: WindowSession, quantity: number): Promise<Timed> {
  return session.run<Timed>(
    `const [quantity] = args;${WATCH_STEPS}
     const frame = () => new Promise((r) => requestAnimationFrame(r));
     const until = async (check, what) => {
       for (let i = 0; i < 2000; i++) { const v = check(); if (v) return v; await frame(); }
       throw new Error('timed out: ' + what);
     };
     const header = document.querySelector('tr[data-group]');
     const key = header.getAttribute('data-group');
     header.querySelector('button[aria-label="Edit"]').click();
     const dialog = await until(() => document.querySelector('[role=dialog]'), 'dialog');
     const qty = await until(() => dialog.querySelector('input[aria-label="Qty"]'), 'quantity box');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(qty, String(quantity));
     qty.dispatchEvent(new Event('input', { bubbles: true }));
     const update = await until(() => [...dialog.querySelectorAll('button')].find((b) => b.textContent === 'Update Invoice' && !b.disabled), 'update');
     const shows = () => [...document.querySelectorAll('tr[data-group-line]')]
       .filter((r) => r.getAttribute('data-group-line') === key)
       .some((r) => [...r.cells].some((c) => c.textContent === String(quantity)));
     const { started, steps } = watchSteps(shows);
     update.click();
     await until(shows, 'edited line');
     const elapsed = performance.now() - started;
     await until(() => !document.querySelector('[role=dialog]'), 'dialog to close');
     return { elapsed, steps: await steps };`,
    quantity,
  );
}

/** Clicks "Download Receipt" on the first sale and times until the file was handed over. */
function receipt(session: WindowSession): Promise<number> {
  return session.run<number>(
    `const frame = () => new Promise((r) => requestAnimationFrame(r));
     const header = document.querySelector('tr[data-group]');
     if (header.getAttribute('data-group') !== 'BENCH-500') throw new Error('the 500-line sale is not first');
     const toasts = () => [...document.querySelectorAll('[data-sonner-toast]')].filter((t) => t.textContent.includes('Download Successful!')).length;
     const before = toasts();
     const started = performance.now();
     header.querySelector('button[aria-label="Download Receipt"]').click();
     for (;;) {
       await frame();
       if (toasts() > before) return performance.now() - started;
       if (document.body.textContent.includes('could not be written')) throw new Error('the receipt failed');
       if (performance.now() - started > 60000) throw new Error('no receipt');
     }`,
  );
}

function line(name: string, scale: Scale, value: number, floor: number | null, goal: string, held: boolean) {
  const ratio = floor === null ? '' : `  floor ${ms(floor)}  ratio ${(value / floor).toFixed(2)}`;
  console.log(`${name}  ${scale}  median ${ms(value)}${ratio}  goal (${goal}) ${held ? 'held' : 'NOT held'}  load ${loadavg()[0].toFixed(2)}${COMPOSITING}`);
}

const root = await mkdtemp(join(tmpdir(), 'pondwise-ops-bench-'));
await mkdir(join(root, 'config'), { recursive: true });
await writeFile(join(root, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${join(root, 'Downloads')}"\n`);
const display = await startXvfb();
const driver = await startWebDriver({ ...process.env, DISPLAY: display.display, XDG_CONFIG_HOME: join(root, 'config') });
let session: WindowSession | undefined;
try {
  session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  for (const scale of scales) {
    const database = await openBenchBranch(session, `bench-ops-${scale}`);
    await fill(session, database, scale);

    for (const screen of SCREENS) {
      const opens: number[] = [];
      const floors: number[] = [];
      for (let run = 0; run < runs; run++) {
        // A fresh page that has read none of the screen's stores.
        await load(session, '/nowhere', NOT_FOUND);
        await new Promise((r) => setTimeout(r, 300));
        floors.push(await readFloor(session, database, screen.stores));
        opens.push(await openScreen(session, screen.path, screen.firstRow));
      }
      const open = median(opens);
      const floor = median(floors);
      const limit = scale === 'typical' ? ' and ≤300 ms' : '';
      line(`operations-open-${screen.name}`, scale, open, floor, `≤1.5× read floor${limit}`, open <= 1.5 * floor && (scale !== 'typical' || open <= 300));
      // Again from another screen of the same page: the rows are in memory, no read to wait for.
      const warm: number[] = [];
      for (let run = 0; run < runs; run++) {
        await leaveScreen(session, screen.firstRow);
        warm.push(await openScreen(session, screen.path, screen.firstRow));
      }
      const warmOpen = median(warm);
      line(`operations-open-warm-${screen.name}`, scale, warmOpen, floor, `≤1.5× read floor${limit}`, warmOpen <= 1.5 * floor && (scale !== 'typical' || warmOpen <= 300));

      if (screen.name === 'sales') {
        // The 500-line sale is dated last, so it is listed first; its receipts come before the deletes.
        const receipts: number[] = [];
        for (let run = 0; run < Math.min(runs, 3); run++) receipts.push(await receipt(session));
        line('operations-receipt-500-lines', scale, median(receipts), null, '≤2000 ms', median(receipts) <= 2000);
      }
      const redraws: Timed[] = [];
      for (let run = 0; run < runs; run++) redraws.push(await deleteFirst(session, screen));
      const redraw = median(redraws.map((r) => r.elapsed));
      line(`operations-redraw-delete-${screen.name}`, scale, redraw, null, '≤150 ms', redraw <= 150);
      stepsLine(`operations-redraw-delete-${screen.name}`, scale, redraws);
      if (screen.name === 'purchase') {
        const edits: Timed[] = [];
        for (let run = 0; run < runs; run++) edits.push(await editFirstInvoice(session, 700 + run));
        const edit = median(edits.map((r) => r.elapsed));
        line('operations-redraw-edit-purchase', scale, edit, null, '≤150 ms, write included', edit <= 150);
        stepsLine('operations-redraw-edit-purchase', scale, edits);
      }
    }
  }
} finally {
  await session?.close();
  await driver.stop();
  await display.stop();
  await rm(root, { recursive: true, force: true });
}
