// The local PostgreSQL of the cloud copy, as the test run started it (scripts/cloud-db.sh test
// start; scripts/test.sh does it and exports PONDWISE_CLOUD_DB). Tests connect as the gateway's
// login role, which may only switch to `anon` or `authenticated`, exactly what the gateway does.
import { readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import pg from 'pg';

/** The libpq connection string the gateway uses. */
export function cloudConninfo(): string {
  const conninfo = process.env.PONDWISE_CLOUD_DB;
  if (!conninfo) {
    throw new Error(
      'PONDWISE_CLOUD_DB is not set: start the test database with `scripts/cloud-db.sh test start` and export ' +
        'PONDWISE_CLOUD_DB="$(scripts/cloud-db.sh test conninfo)" (scripts/test.sh does both)',
    );
  }
  return conninfo;
}

/** The keyword=value pairs of a libpq connection string, with the password from its passfile. */
function clientConfig(conninfo: string): pg.ClientConfig {
  const kv = new Map<string, string>();
  for (const pair of conninfo.trim().split(/\s+/)) {
    const eq = pair.indexOf('=');
    if (eq > 0) kv.set(pair.slice(0, eq), pair.slice(eq + 1));
  }
  let password = kv.get('password');
  const passfile = kv.get('passfile');
  if (password === undefined && passfile) {
    const line = readFileSync(passfile, 'utf8').split('\n').find((l) => l.trim() !== '');
    password = line?.split(':').slice(4).join(':');
  }
  return {
    host: kv.get('host'),
    port: Number(kv.get('port') ?? 5432),
    database: kv.get('dbname'),
    user: kv.get('user'),
    password,
  };
}

export async function connect(): Promise<pg.Client> {
  const client = new pg.Client(clientConfig(cloudConninfo()));
  await client.connect();
  return client;
}

export type Caller = { sub: string } | 'anon';

/**
 * Runs `use` in a transaction as the gateway would for `caller`: role `authenticated` with the
 * claims set, or `anon`. Commits when `use` returns, rolls back when it throws (and rethrows).
 */
export async function as<T>(db: pg.Client, caller: Caller, use: () => Promise<T>): Promise<T> {
  await db.query('begin');
  try {
    if (caller === 'anon') {
      await db.query('set local role anon');
      await db.query(`select set_config('request.jwt.claims', '{"role":"anon"}', true)`);
    } else {
      await db.query('set local role authenticated');
      await db.query(`select set_config('request.jwt.claims', $1, true)`, [
        JSON.stringify({ sub: caller.sub, role: 'authenticated', aud: 'authenticated' }),
      ]);
    }
    const result = await use();
    await db.query('commit');
    return result;
  } catch (error) {
    await db.query('rollback');
    throw error;
  }
}

/** Calls public.<fn>(body) as `caller`; answers the function's JSON. */
export async function call(db: pg.Client, caller: Caller, fn: string, body: unknown): Promise<unknown> {
  return as(db, caller, async () => {
    const res = await db.query(`select public.${fn}($1::jsonb) as answer`, [JSON.stringify(body)]);
    return res.rows[0].answer as unknown;
  });
}

export const newOwner = () => ({ sub: randomUUID() });
