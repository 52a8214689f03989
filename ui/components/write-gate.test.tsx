// @vitest-environment jsdom
import { afterEach, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { BranchScopeContext, type BranchScope } from '@/data/branch-scope';
import { RowActions } from './register-table';

afterEach(cleanup);

const COPY: BranchScope = { kind: 'branch', branch: { id: 2, name: 'Hatchery', database: null as never, copy: { machineName: 'Hatchery-PC', refreshedAt: 1 } } };

it('disables Edit and Delete of a copy with the reason on hover, and leaves them working on an own branch', () => {
  const onDelete = vi.fn();
  const { unmount } = render(
    <BranchScopeContext.Provider value={COPY}>
      <RowActions onEdit={vi.fn()} onDelete={onDelete} />
    </BranchScopeContext.Provider>,
  );
  const blocked = screen.getByRole('button', { name: 'Delete' });
  fireEvent.click(blocked);
  expect([blocked.hasAttribute('disabled'), blocked.parentElement!.title, onDelete.mock.calls.length]).toEqual([
    true,
    'Kept on Hatchery-PC: this copy is read-only, changes are made on Hatchery-PC.',
    0,
  ]);
  unmount();

  render(<RowActions onEdit={vi.fn()} onDelete={onDelete} />);
  const open = screen.getByRole('button', { name: 'Delete' });
  fireEvent.click(open);
  expect([open.hasAttribute('disabled'), open.title, onDelete.mock.calls.length]).toEqual([false, 'Delete', 1]);
});
