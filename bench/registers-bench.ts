// Opening each register and redrawing it after a save and a delete, with a generated branch of
// typical and of large scale, in the desktop window (WebKitWebDriver under Xvfb) and in Chromium
// against the served bundle. The floors are measured in the same page: a raw getAll of the
// screen's stores for opening, a raw add of one record for a write.
// Usage: tsx bench/registers-bench.ts [runs] [targets, e.g. window,chromium]
// Needs the test bundle (scripts/build.sh test) and build/bench-registers/{seed,measure}.js.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createOwner, startTestAuthd, uniqueEmail } from '../tests/e2e/support/app';
import { repoRoot } from '../tests/e2e/support/serve';
import { chromiumTarget, windowTarget, type Target } from './app-targets';
import type { Scale } from './generator';

const runs = Number(process.argv[2] ?? 5);
const targets = (process.argv[3] ?? 'window,chromium').split(',');
const seedCode = readFileSync(join(repoRoot, 'build/bench-registers/seed.js'), 'utf8');
const measureCode = readFileSync(join(repoRoot, 'build/bench-registers/measure.js'), 'utf8');
const SCALES = (process.env.BENCH_REGISTERS_SCALES ?? 'typical,large').split(',') as Scale[];

interface Register {
  name: string;
  path: string;
  stores: string[];
  newLabel: string;
  fields: (name: string) => [string, string][];
  /** A record of the register's own store for the write floor. */
  record: Record<string, unknown>;
}

const REGISTERS: Register[] = [
  {
    name: 'items',
    path: '/register/items',
    stores: ['items', 'purchases', 'feed'],
    newLabel: 'New Item',
    fields: (name) => [['Item Name', name], ['Weight', '2.5']],
    record: { name: 'floor', weight: 2.5, unit: 'Kg', createdAt: 0 },
  },
  {
    name: 'vendors',
    path: '/register/vendors',
    stores: ['vendors'],
    newLabel: 'New Vendor',
    fields: (name) => [['Vendor Name', name], ['Address', '1 Dock Road'], ['Phone Number', '8012345678'], ['Email', 'b@x.example']],
    record: { name: 'floor', address: 'a', phoneCode: '+1', phone: '1', email: 'e', createdAt: 0 },
  },
  {
    name: 'customers',
    path: '/register/customers',
    stores: ['customers'],
    newLabel: 'New Customer',
    fields: (name) => [['Name', name], ['Phone', '555 0101']],
    record: { name: 'floor', address: '', phone: '1', email: '', createdAt: 0 },
  },
  {
    name: 'ponds',
    path: '/register/ponds',
    stores: ['ponds'],
    newLabel: 'New Pond',
    fields: (name) => [['Pond Name', name], ['Length', '10'], ['Width', '20']],
    record: { name: 'floor', length: 1, width: 1, unit: 'Feet', createdAt: 0 },
  },
  {
    name: 'products',
    path: '/register/products',
    stores: ['products', 'ponds', 'sales', 'deaths'],
    newLabel: 'New Product',
    fields: (name) => [['Product Name (fish in the pool)', name], ['Quantity (initial stock)', '100']],
    record: { name: 'floor', quantity: 1, createdAt: 0 },
  },
];

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const ms = (value: number) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;

async function idle(target: Target) {
  await target.go('/bench-idle');
  await target.exec(measureCode, `() => pondwiseMeasure.until(() => [...document.querySelectorAll('h1')].some((h) => h.textContent === 'Page not found'), 'the idle page')`, []);
}

async function benchTarget(target: Target, authd: Awaited<ReturnType<typeof startTestAuthd>>) {
  const email = uniqueEmail('bench');
  const password = 'bench-secret-1';
  await createOwner(authd, email, password, { company_name: 'Bench Fisheries' });
  await target.go('/');
  await target.exec(measureCode, 'pondwiseMeasure.signIn', [email, password]);
  // The sign-in and the first-branch set-up reload the page; ask again until a page answers.
  let database = '';
  for (let attempt = 0; !database; attempt++) {
    try {
      database = await target.exec<string>(
        measureCode,
        `() => pondwiseMeasure.until(() => { const id = localStorage.getItem('fp.activeUserId'); const branch = id && localStorage.getItem('fp.currentBranchId.' + id); return branch && document.querySelector('h1') && 'FishPondDB_' + id + '_' + branch; }, 'the first branch', 60000)`,
        [],
      );
    } catch (error) {
      if (attempt > 20) throw error;
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  }

  for (const scale of SCALES) {
    await idle(target);
    const records = await target.exec<number>(seedCode, 'pondwiseSeed', [database, scale]);
    for (const register of REGISTERS) {
      const opens: number[] = [];
      const reads: number[] = [];
      const saves: number[] = [];
      const deletes: number[] = [];
      const writes: number[] = [];
      let rows = 0;
      for (let run = 0; run < runs; run++) {
        await idle(target);
        const open = await target.exec<{ openMs: number; floorMs: number; rows: number }>(measureCode, 'pondwiseMeasure.openRegister', [
          register.path,
          database,
          register.stores,
          run % 2 === 0,
        ]);
        opens.push(open.openMs);
        reads.push(open.floorMs);
        rows = open.rows;
        const name = `Bench ${register.name} ${run}`;
        const write = await target.exec<{ saveMs: number; deleteMs: number }>(measureCode, 'pondwiseMeasure.saveThenDelete', [
          register.newLabel,
          register.fields(name),
          name,
        ]);
        saves.push(write.saveMs);
        deletes.push(write.deleteMs);
        writes.push(await target.exec<number>(measureCode, 'pondwiseMeasure.writeFloor', [database, register.name, register.record]));
      }
      const open = median(opens);
      const read = median(reads);
      const openRatio = open / read;
      const openHeld = openRatio <= 1.5 && (scale !== 'typical' || open <= 300);
      const where = `${scale} (${target.name}, ${records} records, ${rows} rows)`;
      console.log(
        `register-open ${register.name}  ${where}  median ${ms(open)}  read floor ${ms(read)}  ratio ${openRatio.toFixed(2)}  ` +
          `goal (≤1.5× read floor${scale === 'typical' ? ', ≤300 ms' : ''}) ${openHeld ? 'held' : 'NOT held'}`,
      );
      const write = median(writes);
      for (const [kind, values] of [['save', saves], ['delete', deletes]] as const) {
        const value = median(values);
        console.log(
          `register-${kind} ${register.name}  ${where}  median ${ms(value)}  write floor ${ms(write)}  ratio ${(value / write).toFixed(2)}  ` +
            `goal (≤150 ms) ${value <= 150 ? 'held' : 'NOT held'}`,
        );
      }
    }
  }
}

const authd = await startTestAuthd({ autoconfirm: true });
try {
  for (const name of targets) {
    const target = name === 'window' ? await windowTarget() : await chromiumTarget();
    try {
      await benchTarget(target, authd);
    } finally {
      await target.close();
    }
  }
} finally {
  await authd.stop();
}
