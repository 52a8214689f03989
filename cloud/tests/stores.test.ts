// The hosted list of stores a copy may hold against the program's own: a store the program copies
// but the hosted side does not list is refused there, so the two must name the same stores.
import type pg from 'pg';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CLOUD_STORES } from '@/data/stores';
import { as, connect, newOwner } from './support/database';

let db: pg.Client;
beforeAll(async () => {
  db = await connect();
});
afterAll(() => db.end());

describe('the stores of a copy', () => {
  it('are the store catalogue’s cloud stores, in its order', async () => {
    const hosted = await as(db, newOwner(), async () => (await db.query('select pondwise.business_stores() as stores')).rows[0].stores as string[]);
    expect(hosted).toEqual([...CLOUD_STORES]);
  });
});
