// Re-applying the migrations to the live database, as an operator would, while owners push: no
// push may be refused and none may be lost, since an owner's sender only retries and a refusal
// in the middle of a migration would look like a broken copy.
import { execFile } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import type pg from 'pg';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { as, call, cloudConninfo, connect, newOwner } from './support/database';

const run = promisify(execFile);
const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const CLIENTS = 4;
const REAPPLIES = 4;

/** `scripts/cloud-db.sh test resume` on a running cluster applies every file again. */
async function reapply() {
  await run('scripts/cloud-db.sh', ['test', 'resume'], { cwd: repoRoot });
}

describe('re-applying the migrations under load', () => {
  const clients: pg.Client[] = [];
  beforeAll(async () => {
    // The script must reach the database these tests use, or the run below proves nothing.
    const { stdout } = await run('scripts/cloud-db.sh', ['test', 'conninfo'], { cwd: repoRoot });
    expect(stdout.trim()).toBe(cloudConninfo());
    for (let i = 0; i < CLIENTS; i++) clients.push(await connect());
  });
  afterAll(() => Promise.all(clients.map((c) => c.end())));

  it('refuses no push and loses none', async () => {
    let applying = true;
    const refusals: string[] = [];
    const pushers = clients.map(async (db) => {
      const owner = newOwner();
      const branch = randomUUID();
      const machine = { machine: randomUUID(), machineName: 'Office PC' };
      let kept = 0;
      // At least a few pushes each even if the re-applies end first.
      while (applying || kept < 20) {
        const seq = kept + 1;
        try {
          await call(db, owner, 'pondwise_push', {
            branch,
            ...machine,
            after: kept,
            changes: [{ seq, store: 'items', id: seq, data: { id: seq, name: `Item ${seq}` } }],
          });
          kept = seq;
        } catch (error) {
          refusals.push(`${(error as { code?: string }).code}: ${(error as Error).message}`);
        }
      }
      return { owner, branch, kept };
    });
    try {
      for (let i = 0; i < REAPPLIES; i++) await reapply();
    } finally {
      applying = false;
    }
    const done = await Promise.all(pushers);

    expect(refusals).toEqual([]);
    for (const { owner, branch, kept } of done) {
      const count = await as(clients[0], owner, async () =>
        Number((await clients[0].query('select count(*) from pondwise.records where branch_uid = $1', [branch])).rows[0].count),
      );
      expect(count).toBe(kept);
    }
  }, 120_000);
});
