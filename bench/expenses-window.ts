// The Expenses screen in the desktop window (WebKitGTK under Xvfb) at the large scale plus 20,000
// expenses: opening the screen until its first rows show, against the read floor (a raw IndexedDB
// getAll of every store the screen reads, same window, same run). Prints one line with the
// 1-minute load average beside it.
// Usage: tsx bench/expenses-window.ts [runs] [expenses]

import { mkdtemp, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { openWindow, startWebDriver, startXvfb, type WindowSession } from '../tests/e2e/support/window';
import { EXPENSE_CATEGORIES } from '../ui/data/expense-categories';
import type { Expense } from '../ui/data/records';
import { generateBranch, GENERATED_STORES, seededRandom, type BranchData } from './generator';
import { loadPage, openBenchBranch, putRecords, readFloor } from './window-stores';

const runs = Number(process.argv[2] ?? 5);
const count = Number(process.argv[3] ?? 20_000);
const STORES = ['expenses', 'ponds', 'products', 'vendors'];
const FIRST_ROW = 'table[aria-label="Expenses"] tr[aria-rowindex]';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const ms = (value: number) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;

/** Five years of expenses: a third for the whole farm, a third for a pond, a third for a stock; a few in dollars. */
function benchExpenses(data: BranchData, n: number): Expense[] {
  const random = seededRandom(29);
  const int = (below: number) => Math.floor(random() * below);
  const start = Date.UTC(2021, 0, 1);
  return Array.from({ length: n }, (_, i) => {
    const kind = i % 3;
    const pond = data.ponds[int(data.ponds.length)]!;
    const product = data.products[int(data.products.length)]!;
    const vendor = int(4) === 0 ? data.vendors[int(data.vendors.length)] : undefined;
    return {
      id: i + 1,
      category: int(20) === 0 ? 'Security' : EXPENSE_CATEGORIES[int(EXPENSE_CATEGORIES.length)]!,
      amount: 1000 + int(200_000),
      currency: int(10) === 0 ? 'USD' : 'NGN',
      ...(vendor ? { vendorId: vendor.id, vendorName: vendor.name } : {}),
      ...(kind === 1 ? { pondId: pond.id, pondName: pond.name } : {}),
      ...(kind === 2 ? { productId: product.id, productName: product.name } : {}),
      reference: `EXP-${i + 1}`,
      note: '',
      createdAt: start + Math.floor((i / n) * 5 * 365 * 86_400_000),
    };
  });
}


/** From a page that has read none of the screen's stores, moves to the screen in place and times its first rows. */
function openScreen(session: WindowSession): Promise<number> {
  return session.run<number>(
    `const [firstRow] = args;
     const started = performance.now();
     history.pushState(null, '', '/expenses');
     dispatchEvent(new PopStateEvent('popstate'));
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       if (document.querySelector(firstRow)) return performance.now() - started;
       if (performance.now() - started > 60000) throw new Error('no expenses listed');
     }`,
    FIRST_ROW,
  );
}

const root = await mkdtemp(join(tmpdir(), 'pondwise-expenses-bench-'));
const display = await startXvfb();
const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
let session: WindowSession | undefined;
try {
  session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  const database = await openBenchBranch(session, 'bench-expenses-large');
  const data = generateBranch('large');
  await putRecords(session, database, 'settings', data.settings);
  for (const store of GENERATED_STORES) await putRecords(session, database, store, data[store]);
  await putRecords(session, database, 'expenses', benchExpenses(data, count));

  const opens: number[] = [];
  const floors: number[] = [];
  for (let run = 0; run < runs; run++) {
    await loadPage(session, '/nowhere', 'h1');
    await new Promise((r) => setTimeout(r, 300));
    floors.push(await readFloor(session, database, STORES));
    opens.push(await openScreen(session));
  }
  const open = median(opens);
  const floor = median(floors);
  const load1 = loadavg()[0]!.toFixed(2);
  console.log(
    `expenses-open  large+${count} expenses  median ${ms(open)}  floor ${ms(floor)}  ratio ${(open / floor).toFixed(2)}  load ${load1}${Number(load1) >= 2 ? ' (loaded)' : ''}  goal (≤1.5× read floor) ${open <= 1.5 * floor ? 'held' : 'NOT held'}`,
  );
} finally {
  await session?.close();
  await driver.stop();
  await display.stop();
  await rm(root, { recursive: true, force: true });
}
