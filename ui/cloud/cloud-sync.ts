// Keeps the cloud copy of every branch of this computer current while the owner's switch is on:
// the open branch first, then the others, each with its first copy and then its own outbox in
// sequence order, sent again a moment after each write, and a status the header shows. The
// other branches are listed afresh on every round, so a branch made later is copied too. A failure is
// retried with a growing pause (1 s doubling up to a minute) and is shown as failing, with its
// reason, until a send succeeds; a lost connection shows as paused. Nothing here ever reports
// success that the hosted side did not answer.

import Dexie from 'dexie';
import { CLOUD_OUTBOX_STORE, CloudError, sendFirstCopy, sendOutbox, waitingChanges, type CloudRpc, type CopyIdentity } from './cloud-copy';

export type CopyStatus =
  | { state: 'starting' }
  | { state: 'copying'; sent: number; total: number }
  | { state: 'waiting'; count: number }
  | { state: 'up-to-date' }
  | { state: 'paused' }
  | { state: 'failing'; reason: string };

/** The status in the words the header shows. */
export function copyStatusText(status: CopyStatus): string {
  switch (status.state) {
    case 'starting':
      return 'Cloud copy: starting';
    case 'copying':
      return `Cloud copy: copying ${status.total ? Math.floor((status.sent / status.total) * 100) : 100}%`;
    case 'waiting':
      return `Cloud copy: ${status.count} change${status.count === 1 ? '' : 's'} waiting`;
    case 'up-to-date':
      return 'Cloud copy: up to date';
    case 'paused':
      return 'Cloud copy: paused (offline)';
    case 'failing':
      return `Cloud copy: failing: ${status.reason}`;
  }
}

/** One branch of this computer: its business store and how the copy names it. */
export interface CopyTarget {
  db: Dexie;
  identity: CopyIdentity;
}

export interface CopySyncOptions {
  /** The open branch's store and identity; null while the open branch is another computer's. */
  db: Dexie;
  rpc: CloudRpc;
  identity: () => Promise<CopyIdentity | null>;
  /** This computer's other branches, sent after the open one. */
  otherBranches?: () => Promise<CopyTarget[]>;
  /** False while the computer has no network. */
  online?: () => boolean;
  /** How often the outbox is looked at while all is well. */
  checkEveryMs?: number;
  /**
   * Called when the hosted copy names another computer as a branch's home: whoever turns that
   * branch into a copy here; meanwhile sending waits and is not shown as failing.
   */
  onNotHome?: () => void;
}

export const RETRY_FIRST_MS = 1000;
export const RETRY_MOST_MS = 60_000;

export class CopySync {
  private current: CopyStatus = { state: 'starting' };
  private readonly listeners = new Set<() => void>();
  private timer: ReturnType<typeof setTimeout> | null = null;
  private running: Promise<void> | null = null;
  private stopped = true;
  private failures = 0;
  private unlisten: (() => void) | null = null;

  constructor(private readonly options: CopySyncOptions) {}

  get status(): CopyStatus {
    return this.current;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  start(): void {
    if (!this.stopped) return;
    this.stopped = false;
    // A committed write that put a change in an outbox is sent at once, not at the next look.
    const written = (parts: Record<string, unknown>) => {
      if (Object.keys(parts).some((part) => part.includes(`/${CLOUD_OUTBOX_STORE}/`))) this.nudge();
    };
    Dexie.on('storagemutated', written);
    this.unlisten = () => Dexie.on('storagemutated').unsubscribe(written);
    this.schedule(0);
  }

  /** Stops after the send under way, if any. */
  async stop(): Promise<void> {
    this.stopped = true;
    this.unlisten?.();
    this.unlisten = null;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    await this.running;
  }

  /** Sends soon, e.g. right after a write or when the network came back. */
  nudge(): void {
    if (!this.stopped && !this.running) this.schedule(0);
  }

  private set(status: CopyStatus): void {
    this.current = status;
    for (const listener of this.listeners) listener();
  }

  private schedule(ms: number): void {
    if (this.stopped) return;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.running = this.cycle().finally(() => {
        this.running = null;
      });
    }, ms);
  }

  private async targets(): Promise<CopyTarget[]> {
    const identity = await this.options.identity();
    const others = (await this.options.otherBranches?.()) ?? [];
    return identity ? [{ db: this.options.db, identity }, ...others] : others;
  }

  private async cycle(): Promise<void> {
    const { rpc } = this.options;
    const online = this.options.online ?? (() => true);
    try {
      const targets = await this.targets();
      const waiting = await waitingIn(targets);
      if (!online()) {
        this.set({ state: 'paused' });
        return this.schedule(RETRY_FIRST_MS);
      }
      if (waiting > 0 && this.current.state !== 'failing') this.set({ state: 'waiting', count: waiting });
      for (const { db, identity } of targets) {
        await sendFirstCopy(db, rpc, identity, (p) => this.set({ state: 'copying', sent: p.sent, total: p.total }));
        await sendOutbox(db, rpc, identity);
      }
      this.failures = 0;
      const left = await waitingIn(targets);
      this.set(left ? { state: 'waiting', count: left } : { state: 'up-to-date' });
      this.schedule(this.options.checkEveryMs ?? 1000);
    } catch (error) {
      if (error instanceof CloudError && error.hint === 'not_home' && this.options.onNotHome) {
        this.options.onNotHome();
        return this.schedule(RETRY_FIRST_MS);
      }
      this.failures += 1;
      if (error instanceof CloudError && error.status === 0 && !online()) this.set({ state: 'paused' });
      else this.set({ state: 'failing', reason: error instanceof Error ? error.message : String(error) });
      this.schedule(Math.min(RETRY_MOST_MS, RETRY_FIRST_MS * 2 ** (this.failures - 1)));
    }
  }
}

async function waitingIn(targets: readonly CopyTarget[]): Promise<number> {
  const counts = await Promise.all(targets.map((t) => waitingChanges(t.db)));
  return counts.reduce((a, b) => a + b, 0);
}
