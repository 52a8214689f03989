// Restore of a large branch from the cloud copy, in Chromium through the real gateway and
// PostgreSQL, against its floor measured in the same run: the database's read floor (the same
// rows read back over a direct connection, in the same page size, as the gateway's role) plus
// the local write floor (raw IndexedDB puts of the same records, measured in the page).
// Usage: tsx bench/cloud-restore-bench.ts [runs] [typical|large]; needs PONDWISE_CLOUD_DB.

import { createServer } from 'node:http';
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { as, call, connect } from '../cloud/tests/support/database';
import { startCloudAccount } from '../tests/integration/support/cloud-account';
import { launchChromium } from '../tests/e2e/support/browser';
import { PULL_PAGE } from '../ui/cloud/cloud-restore';
import { STORE_NAMES } from '../ui/data/stores';
import { generateBranch } from './generator';
import type { CloudRestoreBenchResult } from './cloud-restore-page/main';

const runs = Number(process.argv[2] ?? 3);
const scaleName = process.argv[3] === 'typical' ? 'typical' : 'large';
const script = readFileSync('build/bench-cloud-restore/cloud-restore-bench.js', 'utf8');
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

const { authd, userId, token } = await startCloudAccount('bench-restore-');
const db = await connect();
try {
  const owner = { sub: userId };

  // The copy of a generated branch, written straight into the database.
  const branch = randomUUID();
  const data = generateBranch(scaleName, 1) as unknown as Record<string, { id: number }[]>;
  const changes = STORE_NAMES.flatMap((store) => (data[store] ?? []).map((r) => ({ store, id: r.id, data: r })));
  const copy = randomUUID();
  const home = randomUUID();
  for (let at = 0; at < changes.length; at += 5000) {
    await call(db, owner, 'pondwise_push', {
      branch,
      machine: home,
      machineName: 'Old office PC',
      name: 'Lakeside',
      copy,
      done: at + 5000 >= changes.length,
      changes: changes.slice(at, at + 5000),
    });
  }

  const readFloor: number[] = [];
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    let rows = 0;
    await as(db, owner, async () => {
      let after: [string, number] = ['', 0];
      for (;;) {
        const page = await db.query(
          `select store, record_id, data from pondwise.records
            where owner_id = $1 and branch_uid = $2 and data is not null and (store, record_id) > ($3, $4)
            order by store, record_id limit ${PULL_PAGE}`,
          [owner.sub, branch, after[0], after[1]],
        );
        rows += page.rows.length;
        if (page.rows.length < PULL_PAGE) return;
        const last = page.rows[page.rows.length - 1] as { store: string; record_id: string };
        after = [last.store, Number(last.record_id)];
      }
    });
    readFloor.push(performance.now() - started);
    if (rows !== changes.length) throw new Error(`read back ${rows} of ${changes.length} rows`);
  }

  const server = createServer((_, res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>bench</title>'));
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  const browser = await launchChromium();
  let result: CloudRestoreBenchResult;
  const copyFirst: number[] = [];
  const copyRefresh: number[] = [];
  try {
    await browser.page.goto(`http://127.0.0.1:${(server.address() as { port: number }).port}/`);
    await browser.page.addScriptTag({ content: script });
    const settings = { url: authd.url, key: authd.key, token: token, branch, runs };
    type Bench = Record<string, (s: typeof settings) => Promise<{ elapsed: number; records?: number; changed?: number }>>;
    for (let run = 0; run < runs; run++) {
      const first = await browser.page.evaluate((s) => (window as unknown as Bench).readCopyFirst!(s), settings);
      if (first.records !== changes.length) throw new Error(`copied ${first.records} of ${changes.length} records`);
      copyFirst.push(first.elapsed);
      // One change on the branch's home, as its outbox would send it.
      const kept = ((await call(db, owner, 'pondwise_branches', {})) as { branch: string; kept: number }[]).find((b) => b.branch === branch)!.kept;
      const item = changes.find((c) => c.store === 'items')!;
      await call(db, owner, 'pondwise_push', {
        branch, machine: home, machineName: 'Old office PC', after: kept,
        changes: [{ seq: kept + 1, store: 'items', id: item.id, data: { ...item.data, name: `changed ${run}` } }],
      });
      const refreshed = await browser.page.evaluate((s) => (window as unknown as Bench).refreshCopyOnce!(s), settings);
      if (refreshed.changed !== 1) throw new Error(`the refresh read ${refreshed.changed} changes, not 1`);
      copyRefresh.push(refreshed.elapsed);
    }
    result = await browser.page.evaluate(
      (settings) => (window as unknown as { runCloudRestoreBench: (s: unknown) => Promise<CloudRestoreBenchResult> }).runCloudRestoreBench(settings),
      { url: authd.url, key: authd.key, token: token, branch, runs },
    );
  } finally {
    await browser.close();
    server.close();
  }
  if (result.records !== changes.length) throw new Error(`restored ${result.records} of ${changes.length} records`);

  const ms = (n: number) => `${n.toFixed(0)} ms`;
  const floor = median(readFloor) + median(result.writeFloor);
  const ratio = median(result.restore) / floor;
  console.log(
    `cloud restore  chromium  ${scaleName}, 1 branch, ${result.records} records  median ${ms(median(result.restore))}  ` +
      `floor ${ms(floor)} (database read ${ms(median(readFloor))} + local write ${ms(median(result.writeFloor))})  ` +
      `ratio ${ratio.toFixed(2)}  goal (≤1.5× read+write floor) ${ratio <= 1.5 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
  const copyRatio = median(copyFirst) / floor;
  console.log(
    `copy first open  chromium  ${scaleName}, 1 branch, ${result.records} records  median ${ms(median(copyFirst))}  ` +
      `floor ${ms(floor)} (database read ${ms(median(readFloor))} + local write ${ms(median(result.writeFloor))})  ` +
      `ratio ${copyRatio.toFixed(2)}  goal (≤1.5× read+write floor) ${copyRatio <= 1.5 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
  console.log(
    `copy refresh after one change  chromium  ${scaleName}, 1 branch  median ${ms(median(copyRefresh))}  ` +
      `goal (≤1 s) ${median(copyRefresh) <= 1000 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
} finally {
  await db.end();
  await authd.stop();
}
