// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import {
  createBranch,
  createPrimaryBranch,
  listBranches,
  registry,
  resetRegistryBindingForTests,
  setCurrentBranchId,
} from '@/data/branch-registry';
import { recordingNavigation, setNavigationHandler } from '@/data/navigation';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { BranchScopeContext } from '@/data/branch-scope';
import { BranchSwitcher } from './BranchSwitcher';

let storage: MemoryStorage;
let nav: ReturnType<typeof recordingNavigation>;
let restore: () => void;

beforeEach(() => {
  storage = freshEnvironment();
  storage.setItem('fp.activeUserId', 'owner-1');
  resetRegistryBindingForTests();
  nav = recordingNavigation();
  restore = setNavigationHandler(nav);
});
afterEach(() => {
  cleanup();
  restore();
  resetRegistryBindingForTests();
});

async function twoBranches() {
  await createPrimaryBranch('North Ponds', '', '', '');
  await createBranch('South Ponds', '', '', '');
}

describe('BranchSwitcher', () => {
  it('shows nothing with a single branch', async () => {
    await createPrimaryBranch('North Ponds', '', '', '');
    const { container } = render(<BranchSwitcher />);
    // Let the list load and render before looking.
    await act(() => listBranches());
    expect(container.innerHTML).toBe('');
  });

  it('offers "Select branch" when the current id names no listed branch', async () => {
    await twoBranches();
    setCurrentBranchId(9);
    render(<BranchSwitcher />);
    expect((await screen.findByRole('button', { name: /, switch branch$/ })).textContent).toBe('Select branch');
  });

  it('does nothing for the current branch and reloads into another one', async () => {
    await twoBranches();
    render(<BranchSwitcher />);
    const trigger = await screen.findByRole('button', { name: /, switch branch$/ });
    expect(trigger.textContent).toBe('North Ponds');

    fireEvent.click(trigger);
    const rows = screen.getAllByRole('option');
    expect(rows.map((row) => [row.textContent, row.getAttribute('aria-selected')])).toEqual([
      ['North PondsPrimary', 'true'],
      ['South Ponds', 'false'],
      ['All branches', 'false'],
    ]);
    fireEvent.click(rows[0]!);
    expect(nav.loads).toEqual([]);

    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: 'South Ponds' }));
    expect(nav.loads).toEqual(['reload']);
    expect(storage.getItem('fp.currentBranchId.owner-1')).toBe('2');
  });

  it('moves to All branches and back into one branch, marking copies and refusing one never copied', async () => {
    await twoBranches();
    await registry().branches.add({ name: 'Hatchery', address: '', phone: '', email: '', isPrimary: false, createdAt: Date.now(), copy: { machineName: 'Hatchery-PC', refreshedAt: 1 } });
    await registry().branches.add({ name: 'Far Pond', address: '', phone: '', email: '', isPrimary: false, createdAt: Date.now() + 1, copy: { machineName: 'Far-PC', refreshedAt: null } });
    const view = render(<BranchSwitcher />);
    fireEvent.click(await screen.findByRole('button', { name: /, switch branch$/ }));
    expect(screen.getByRole('option', { name: /Hatchery/ }).textContent).toBe('HatcheryKept on Hatchery-PC');
    const far = screen.getByRole('option', { name: /Far Pond/ });
    expect([far.hasAttribute('disabled'), far.getAttribute('title')]).toEqual([true, 'The records of Far Pond were never copied to this computer, so it cannot be opened here yet.']);
    fireEvent.click(screen.getByRole('option', { name: 'All branches' }));
    expect([nav.loads, storage.getItem('fp.allBranches.owner-1')]).toEqual([['reload'], '1']);

    // The reloaded page shows every branch; choosing the branch that was current leaves All branches.
    view.unmount();
    render(
      <BranchScopeContext.Provider value={{ kind: 'all', branches: [], skipped: [] }}>
        <BranchSwitcher />
      </BranchScopeContext.Provider>,
    );
    const trigger = await screen.findByRole('button', { name: 'All branches, switch branch' });
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: /North Ponds/ }));
    expect([nav.loads, storage.getItem('fp.allBranches.owner-1'), storage.getItem('fp.currentBranchId.owner-1')]).toEqual([['reload', 'reload'], null, '1']);
  });
});
