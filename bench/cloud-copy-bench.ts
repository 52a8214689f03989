// The first copy of a large branch into the hosted copy, in Chromium through the real gateway and
// PostgreSQL, against its floor measured in the same run: the read floor of the branch's stores
// (in the page) plus the database's insert floor (the same JSON rows, in the sender's batches,
// as plain INSERT … ON CONFLICT over a direct connection as the gateway's role, one transaction a
// batch). Also the time from one write's commit until the copy holds it, while the copy is kept.
// Usage: tsx bench/cloud-copy-bench.ts [runs] [typical|large]; needs PONDWISE_CLOUD_DB.

import { createServer } from 'node:http';
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { as, call, connect } from '../cloud/tests/support/database';
import { startCloudAccount } from '../tests/integration/support/cloud-account';
import { launchChromium } from '../tests/e2e/support/browser';
import { batches } from '../ui/cloud/cloud-copy';
import { STORE_NAMES } from '../ui/data/stores';
import { generateBranch } from './generator';
import type { CloudCopyBenchResult } from './cloud-copy-page/main';

const runs = Number(process.argv[2] ?? 3);
const scaleName = process.argv[3] === 'typical' ? 'typical' : 'large';
const script = readFileSync('build/bench-cloud-copy/cloud-copy-bench.js', 'utf8');
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

const { authd, userId, token } = await startCloudAccount('bench-copy-');
const db = await connect();
try {
  const owner = { sub: userId };
  const machine = randomUUID();

  const data = generateBranch(scaleName, 1) as unknown as Record<string, { id: number }[]>;
  const changes = STORE_NAMES.flatMap((store) => (data[store] ?? []).map((r) => ({ store, id: r.id, data: r })));
  const insertFloor: number[] = [];
  for (let run = 0; run < runs; run++) {
    const branch = randomUUID();
    await call(db, owner, 'pondwise_push', { branch, machine, machineName: 'Bench PC', copy: randomUUID(), changes: [] });
    const started = performance.now();
    for (const store of STORE_NAMES) {
      for (const batch of batches(changes.filter((c) => c.store === store))) {
        await as(db, owner, () =>
          db.query(
            `insert into pondwise.records (owner_id, branch_uid, store, record_id, data, seq)
             select $1, $2, c ->> 'store', (c ->> 'id')::bigint, c -> 'data', 0
               from jsonb_array_elements($3::jsonb) as c
             on conflict (owner_id, branch_uid, store, record_id) do update set data = excluded.data, seq = excluded.seq`,
            [owner.sub, branch, JSON.stringify(batch)],
          ),
        );
      }
    }
    insertFloor.push(performance.now() - started);
  }

  const server = createServer((_, res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>bench</title>'));
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  const browser = await launchChromium();
  let result: CloudCopyBenchResult;
  try {
    await browser.page.goto(`http://127.0.0.1:${(server.address() as { port: number }).port}/`);
    await browser.page.addScriptTag({ content: script });
    result = await browser.page.evaluate(
      (settings) => (window as unknown as { runCloudCopyBench: (s: unknown) => Promise<CloudCopyBenchResult> }).runCloudCopyBench(settings),
      { url: authd.url, key: authd.key, token: token, machine, scale: scaleName, runs },
    );
  } finally {
    await browser.close();
    server.close();
  }
  for (const branch of result.branches) {
    const held = await as(db, owner, async () =>
      Number((await db.query('select count(*) as n from pondwise.records where branch_uid = $1 and data is not null', [branch])).rows[0].n),
    );
    // The copy holds the branch and the one write made after it.
    if (held !== result.records + 1) throw new Error(`the copy holds ${held} of ${result.records + 1} records`);
  }

  const ms = (n: number) => `${n.toFixed(0)} ms`;
  const floor = median(result.readFloor) + median(insertFloor);
  const ratio = median(result.firstCopy) / floor;
  console.log(
    `cloud first copy  chromium  ${scaleName}, 1 branch, ${result.records} records  median ${ms(median(result.firstCopy))}  ` +
      `floor ${ms(floor)} (local read ${ms(median(result.readFloor))} + database insert ${ms(median(insertFloor))})  ` +
      `ratio ${ratio.toFixed(2)}  goal (≤1.5× read+insert floor) ${ratio <= 1.5 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
  const visible = median(result.writeVisible);
  console.log(
    `cloud write visible  chromium  ${scaleName}, one item while the copy is kept  median ${ms(visible)}  ` +
      `worst ${ms(Math.max(...result.writeVisible))}  goal (≤2 s after commit) ${Math.max(...result.writeVisible) <= 2000 ? 'held' : 'NOT held'}  (n=${runs})`,
  );
} finally {
  await db.end();
  await authd.stop();
}
