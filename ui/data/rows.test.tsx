// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { freshEnvironment } from './test-support';
import { openBusinessStore, type BusinessStore } from './db';
import { addRecord, addRecords, clearStore, deleteRecord, deleteRecords, putRecords, replaceSale, updateRecord } from './commands';
import { readStoreRows, useStoreRows } from './rows';
import { BranchScopeContext, type BranchScope } from './branch-scope';
import type { NewPond, NewSale } from './records';

afterEach(cleanup);

const pond = (name: string, createdAt = 1): NewPond => ({ name, length: 2, width: 3, unit: 'Feet', createdAt });
const saleLine = (salesId: string, quantity: number): NewSale =>
  ({ salesId, customerId: 1, customerName: 'A', pondId: 1, pondName: 'P', productId: 1, productName: 'T', quantity, unitPrice: 1, currency: 'NGN', createdAt: 5 }) as unknown as NewSale;

/** The kept rows must always equal what a fresh read of the store gives. */
async function expectInStep(store: BusinessStore, name: 'ponds' | 'sales') {
  const kept = await readStoreRows(name, store);
  expect(kept).toEqual(await store.store(name).toArray());
}

describe('kept rows follow every committed write', () => {
  it('adds, updates, deletes, bulk writes, replacements and clearing', async () => {
    freshEnvironment();
    const store = openBusinessStore('FishPondDB_rows');
    await readStoreRows('ponds', store);
    const first = await addRecord('ponds', pond('North'), store);
    const ids = await addRecords('ponds', [pond('East'), pond('West'), pond('South')], store);
    await expectInStep(store, 'ponds');
    await updateRecord('ponds', first, { name: 'North 2' }, store);
    await store.ponds.update(ids[0]!, { name: 'East 2' }); // a write through Dexie directly is followed too
    await deleteRecord('ponds', ids[1]!, store);
    await expectInStep(store, 'ponds');
    await putRecords('ponds', [{ ...pond('Restored'), id: 100 }, { ...pond('Low'), id: 2 }], store);
    await deleteRecords('ponds', [first], store);
    await expectInStep(store, 'ponds');
    await store.ponds.where('id').between(2, 50).delete();
    await expectInStep(store, 'ponds');
    await clearStore('ponds', store);
    expect(await readStoreRows('ponds', store)).toEqual([]);

    await readStoreRows('sales', store);
    const old = await addRecords('sales', [saleLine('S1', 1), saleLine('S1', 2)], store);
    await replaceSale(old, [saleLine('S1', 3)], store);
    await expectInStep(store, 'sales');
  });

  it('keeps the rows as they were when the transaction aborts', async () => {
    freshEnvironment();
    const store = openBusinessStore('FishPondDB_rows_abort');
    await addRecord('ponds', pond('Kept'), store);
    const before = await readStoreRows('ponds', store);
    await expect(
      store.transaction('rw', store.ponds, async () => {
        await store.ponds.add(pond('Lost'));
        throw new Error('stop');
      }),
    ).rejects.toThrow('stop');
    expect(await readStoreRows('ponds', store)).toBe(before);
    await expect(addRecords('ponds', [pond('A'), { ...pond('B'), id: 1 } as NewPond], store)).rejects.toThrow();
    expect(await readStoreRows('ponds', store)).toBe(before);
  });

  it('includes a write that commits while the first read is running', async () => {
    freshEnvironment();
    const store = openBusinessStore('FishPondDB_rows_race');
    await addRecords('ponds', Array.from({ length: 500 }, (_, i) => pond(`P${i}`)), store);
    const reading = readStoreRows('ponds', store);
    await addRecord('ponds', pond('Late'), store);
    await reading;
    await expectInStep(store, 'ponds');
    expect((await readStoreRows('ponds', store)).length).toBe(501);
  });
});

it('redraws a screen after a write with a new array, and only then', async () => {
  freshEnvironment();
  const store = openBusinessStore('FishPondDB_rows_hook');
  const seen: unknown[] = [];
  function Names() {
    const { rows, loading } = useStoreRows('ponds', store);
    seen.push(rows);
    return <p>{loading ? 'loading' : rows.map((p) => p.name).join(',') || 'none'}</p>;
  }
  const view = render(<Names />);
  expect(screen.getByText('loading')).toBeTruthy();
  await waitFor(() => expect(screen.getByText('none')).toBeTruthy());
  await act(async () => {
    await addRecord('ponds', pond('North'), store);
  });
  await waitFor(() => expect(screen.getByText('North')).toBeTruthy());
  const afterWrite = seen[seen.length - 1];
  view.rerender(<Names />);
  expect(seen[seen.length - 1]).toBe(afterWrite);
});

it('under All branches shows every branch\'s rows with distinct ids, follows writes to each and narrows to one', async () => {
  freshEnvironment();
  const east = openBusinessStore('FishPondDB_rows_east');
  const hatchery = openBusinessStore('FishPondDB_rows_hatchery');
  await addRecords('ponds', [pond('North'), pond('South')], east);
  await addRecord('ponds', pond('Nursery'), hatchery);
  const scope: BranchScope = {
    kind: 'all',
    branches: [
      { id: 1, name: 'East', database: east, copy: null },
      { id: 2, name: 'Hatchery', database: hatchery, copy: null },
    ],
    skipped: [],
  };
  function Ponds({ branch }: { branch: number | null }) {
    const { rows, loading } = useStoreRows('ponds', undefined, branch);
    return <p data-testid={`ponds-${branch}`}>{loading ? 'loading' : rows.map((p) => `${p.id}:${p.name}`).join(',')}</p>;
  }
  render(
    <BranchScopeContext.Provider value={scope}>
      <Ponds branch={null} />
      <Ponds branch={1} />
    </BranchScopeContext.Provider>,
  );
  // Ids 1 and 2 of East become 2 and 4, id 1 of the Hatchery 3: in id order, none shared.
  await waitFor(() => expect(screen.getByTestId('ponds-null').textContent).toBe('2:North,3:Nursery,4:South'));
  expect(screen.getByTestId('ponds-1').textContent).toBe('3:Nursery');
  await act(async () => {
    await addRecord('ponds', pond('Tank'), hatchery);
  });
  await waitFor(() => expect(screen.getByTestId('ponds-null').textContent).toBe('2:North,3:Nursery,4:South,5:Tank'));
  expect(screen.getByTestId('ponds-1').textContent).toBe('3:Nursery,5:Tank');
});
