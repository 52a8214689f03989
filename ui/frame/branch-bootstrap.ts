// Makes sure the page runs on an existing branch of the active owner before the layout is shown.
// Any correction is stored and takes effect through a reload, so one page load never re-points
// the business store it opened at start-up. A stale choice needs at most two reloads: one to
// clear it and one to select the oldest branch.

import {
  clearCurrentBranchId,
  createPrimaryBranch,
  dbNameForBranch,
  getCurrentBranchId,
  hasAnyBranch,
  listBranches,
  registry,
  setCurrentBranchId,
} from '@/data/branch-registry';
import { writeSetting } from '@/data/commands';
import { openBusinessStore } from '@/data/db';
import { reloadPage } from '@/data/navigation';

export const FALLBACK_BRANCH_NAME = 'Main Branch';
export const AUTO_CREATE_FAILED = 'Failed to auto-create branch';

/** The owner account as far as the first branch needs it. */
export interface BootstrapAccount {
  email?: string | null;
  user_metadata?: Record<string, unknown> | null;
}

export type BootstrapOutcome = { kind: 'ready' } | { kind: 'reloading' } | { kind: 'failed'; message: string };

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

async function createFirstBranch(fetchAccount: () => Promise<BootstrapAccount | null>): Promise<BootstrapOutcome> {
  let account: BootstrapAccount | null = null;
  try {
    account = await fetchAccount();
  } catch {
    // Without the service the branch is still created, just without the company's details.
    account = null;
  }
  const metadata = account?.user_metadata ?? {};
  const name = text(metadata.company_name) || FALLBACK_BRANCH_NAME;
  const address = text(metadata.address);
  const phone = text(metadata.contact_phone);
  const email = text(account?.email);

  try {
    // Another page of the same owner may have created it while the account was being fetched.
    if (await hasAnyBranch()) {
      reloadPage();
      return { kind: 'reloading' };
    }
    const branch = await createPrimaryBranch(name, address, phone, email);
    const store = openBusinessStore(dbNameForBranch(branch.id));
    try {
      await writeSetting({ companyName: branch.name, address, phone, email }, store);
    } finally {
      store.close();
    }
  } catch (error) {
    return { kind: 'failed', message: messageOf(error) };
  }
  reloadPage();
  return { kind: 'reloading' };
}

function messageOf(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message.trim() ? message : AUTO_CREATE_FAILED;
}

export async function bootstrapBranch(fetchAccount: () => Promise<BootstrapAccount | null>): Promise<BootstrapOutcome> {
  try {
    if (!(await hasAnyBranch())) return await createFirstBranch(fetchAccount);

    const currentId = getCurrentBranchId();
    if (currentId === null) {
      const [oldest] = await listBranches();
      if (oldest) {
        setCurrentBranchId(oldest.id);
        reloadPage();
        return { kind: 'reloading' };
      }
      return { kind: 'ready' };
    }

    if (!(await registry().branches.get(currentId))) {
      clearCurrentBranchId();
      reloadPage();
      return { kind: 'reloading' };
    }
    return { kind: 'ready' };
  } catch (error) {
    return { kind: 'failed', message: messageOf(error) };
  }
}

let pending: Promise<BootstrapOutcome> | null = null;

/** Runs the check once per page load, however often the layout is mounted. */
export function bootstrapBranchOnce(fetchAccount: () => Promise<BootstrapAccount | null>): Promise<BootstrapOutcome> {
  pending ??= bootstrapBranch(fetchAccount);
  return pending;
}

/** Stands in for a page reload between test cases. */
export function resetBranchBootstrapForTests(): void {
  pending = null;
}
