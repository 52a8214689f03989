// @vitest-environment jsdom
import { afterEach, expect, it } from 'vitest';
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { freshEnvironment } from './test-support';
import { openBusinessStore } from './db';
import { listOrdered } from './queries';
import { addRecord } from './commands';
import { useLiveRows } from './live';

afterEach(cleanup);

it('shows loading until the first rows arrive, then redraws after a write', async () => {
  freshEnvironment();
  const store = openBusinessStore('FishPondDB_live');
  function Names() {
    const { rows, loading } = useLiveRows(() => listOrdered('ponds', 'name', 'asc', store));
    return <p>{loading ? 'loading' : rows.map((p) => p.name).join(',') || 'none'}</p>;
  }
  render(<Names />);
  expect(screen.getByText('loading')).toBeTruthy();
  await waitFor(() => expect(screen.getByText('none')).toBeTruthy());
  await act(async () => {
    await addRecord('ponds', { name: 'North', length: 1, width: 1, unit: 'Feet', createdAt: 1 }, store);
  });
  await waitFor(() => expect(screen.getByText('North')).toBeTruthy());
});
