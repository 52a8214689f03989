// Keeps the copies of other computers' branches current while the owner's cloud copy is on: a
// round lists the account's branches (new ones appear as copies, a branch of this computer whose
// home moved away is handed to `onMovedAway`), then brings every copy up to date, the open one
// first. Rounds run every few seconds and at once when asked (the window gained focus, a send
// was refused). A failed round is tried again at the next; offline, the copies stay as they are.

import { getCurrentBranchId, registry } from '@/data/branch-registry';
import type { BusinessStore } from '@/data/db';
import type { Machine } from '@/data/machine';
import type { CloudRpc } from './cloud-copy';
import { listAccountBranches, mirrorAccount, refreshCopy, type MovedAway } from './cloud-copies';

/** How often copies are brought up to date: well within the 30 s a copy may be behind. */
export const COPY_REFRESH_MS = 10_000;

export interface CopyReaderOptions {
  rpc: CloudRpc;
  machine: () => Promise<Machine>;
  /** The business store of a branch of this computer. */
  storeOf: (branchId: number) => BusinessStore;
  onMovedAway: (moved: MovedAway, store: BusinessStore) => Promise<void>;
  /** After a round that changed something: `listing` when branches appeared, turned into copies or became readable. */
  onChanged: (what: { listing: boolean; records: boolean }) => void;
  online?: () => boolean;
  everyMs?: number;
}

export class CopyReader {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private running: Promise<void> | null = null;
  private again = false;
  private stopped = true;
  /** The last round's failure, if it failed. */
  lastError: unknown = null;

  constructor(private readonly options: CopyReaderOptions) {}

  start(): void {
    if (!this.stopped) return;
    this.stopped = false;
    this.schedule(0);
  }

  async stop(): Promise<void> {
    this.stopped = true;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    await this.running;
  }

  /** Reads now, or right after the round under way. */
  nudge(): void {
    if (this.stopped) return;
    if (this.running) this.again = true;
    else this.schedule(0);
  }

  /** Runs one round now (after the one under way); for tests and for the owner's own actions. */
  async round(): Promise<void> {
    while (this.running) await this.running;
    this.running = this.read().finally(() => {
      this.running = null;
    });
    await this.running;
  }

  private schedule(ms: number): void {
    if (this.stopped) return;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.round().then(() => {
        const soon = this.again;
        this.again = false;
        this.schedule(soon ? 0 : (this.options.everyMs ?? COPY_REFRESH_MS));
      });
    }, ms);
  }

  private async read(): Promise<void> {
    const { rpc, storeOf } = this.options;
    if (this.options.online && !this.options.online()) return;
    let listing = false;
    let records = false;
    try {
      const machine = await this.options.machine();
      const mirrored = await mirrorAccount(await listAccountBranches(rpc, machine), machine);
      for (const moved of mirrored.movedAway) await this.options.onMovedAway(moved, storeOf(moved.branch.id));
      listing = mirrored.added > 0 || mirrored.movedAway.length > 0;
      const current = getCurrentBranchId();
      const copies = (await registry().branches.toArray())
        .filter((b) => b.copy && !b.restoring)
        .sort((a, b) => Number(b.id === current) - Number(a.id === current));
      this.lastError = null;
      for (const branch of copies) {
        try {
          const outcome = await refreshCopy(rpc, branch, storeOf(branch.id));
          if (branch.copy!.refreshedAt === null && outcome.copy.refreshedAt !== null) listing = true;
          if (outcome.changed || outcome.inFull) records = true;
        } catch (error) {
          // One copy that cannot be read now leaves the others to be read.
          this.lastError = error;
        }
      }
    } catch (error) {
      this.lastError = error;
    }
    if (listing || records) this.options.onChanged({ listing, records });
  }
}
