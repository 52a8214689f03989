// The copy of a branch in the owner's hosted database: the outbox that every committed write
// feeds, and the sender that empties it and streams a first full copy.
//
// The outbox is a recorder on the change capture, so each change of a business store is added to
// `cloudOutbox` in the write's own transaction: a write and its outbox entry commit or abort
// together. An entry keeps the record as written (or that it was deleted) under a rising
// sequence number. The sender pushes entries in batches bounded in records and bytes, and removes
// them only after the hosted side has answered with the last sequence number it keeps; a batch
// sent again after a lost answer changes nothing there.
//
// A first copy streams every store in key order in chunks, all under one copy id, and remembers
// where it stopped (in the key-value store, outside backups), so a copy cut short by a crash
// resumes with the next chunk. The outbox is sent only once the first copy is complete.

import type Dexie from 'dexie';
import type { CapturedMutation, Recorder } from '@/data/change-capture';
import { readKey, removeKey, writeKey } from '@/data/key-value';
import type { StoreName } from '@/data/records';
import { CLOUD_OUTBOX_STORE, CLOUD_STORES } from '@/data/stores';

export { CLOUD_OUTBOX_STORE };

export interface OutboxEntry {
  seq: number;
  store: string;
  id: number;
  /** The record as written; null when the write deleted it. */
  data: Record<string, unknown> | null;
}

/** Limits of one batch: the gateway refuses bodies over 1 MiB. */
export const BATCH_LIMITS = { records: 500, bytes: 512 * 1024 };

const copied = new Set<string>(CLOUD_STORES);

/** The note of a write that brings records from the cloud copy: the copy holds them already. */
export const FROM_COPY_NOTE = { fromCopy: true } as const;

export const cloudOutboxRecorder: Recorder = {
  store: CLOUD_OUTBOX_STORE,
  needsBefore: false,
  recordMutation(mutation: CapturedMutation) {
    if (!copied.has(mutation.store) || mutation.context.note?.fromCopy === true) return [];
    return mutation.changes.map((c) => ({ store: c.store, id: c.id, data: c.after }));
  },
};

/** A refusal or failure of the hosted side, with its reason in its own words. */
export class CloudError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly code?: string,
    readonly hint?: string,
  ) {
    super(message);
    this.name = 'CloudError';
  }
}

/** Calls one function of the copy protocol and answers its JSON, or throws a CloudError. */
export type CloudRpc = (fn: string, body: Record<string, unknown>) => Promise<unknown>;

/** Which branch of which computer this is, as the hosted copy names them. */
export interface CopyIdentity {
  branch: string;
  machine: string;
  machineName: string;
  /** The branch's name and registry entry, sent along so a restore can show them. */
  name?: string;
  entry?: Record<string, unknown>;
}

interface PushAnswer {
  kept: number;
  applied: number;
  skipped: number;
  complete: boolean;
}

function asPushAnswer(value: unknown): PushAnswer {
  const a = value as Partial<PushAnswer> | null;
  if (!a || typeof a !== 'object' || !Number.isSafeInteger(a.kept) || typeof a.complete !== 'boolean') {
    throw new CloudError('The cloud copy gave an answer that is not the one expected', 0);
  }
  return a as PushAnswer;
}

/** Where a copy stands, kept per branch outside the business store and outside backups. */
export interface CopyState {
  copyId: string;
  /** The last store and id a full copy sent; null before the first chunk. */
  at: { store: string; id: number } | null;
  complete: boolean;
  /** The last sequence number the hosted copy answered it keeps. */
  kept: number;
}

const stateKey = (branch: string) => `cloud-copy.${branch}`;

export function readCopyState(branch: string): CopyState | null {
  const text = readKey(stateKey(branch));
  if (!text) return null;
  try {
    return JSON.parse(text) as CopyState;
  } catch {
    return null;
  }
}

export function writeCopyState(branch: string, state: CopyState): void {
  writeKey(stateKey(branch), JSON.stringify(state));
}

export function forgetCopyState(branch: string): void {
  removeKey(stateKey(branch));
}

const encoder = new TextEncoder();

/** Splits records into batches within BATCH_LIMITS (a record larger than the byte limit goes alone). */
export function* batches<T>(items: readonly T[], limits = BATCH_LIMITS): Generator<T[]> {
  let batch: T[] = [];
  let bytes = 0;
  for (const item of items) {
    const size = encoder.encode(JSON.stringify(item)).length;
    if (batch.length && (batch.length >= limits.records || bytes + size > limits.bytes)) {
      yield batch;
      batch = [];
      bytes = 0;
    }
    batch.push(item);
    bytes += size;
  }
  if (batch.length) yield batch;
}

export interface CopyProgress {
  store: StoreName;
  sent: number;
  total: number;
}

/**
 * Streams every store of the branch into the hosted copy, unless a full copy already completed.
 * Resumes after the last chunk the hosted side answered. Reports progress after each chunk.
 */
export async function sendFirstCopy(
  db: Dexie,
  rpc: CloudRpc,
  who: CopyIdentity,
  onProgress: (p: CopyProgress) => void = () => {},
): Promise<void> {
  let state = readCopyState(who.branch) ?? { copyId: crypto.randomUUID(), at: null, complete: false, kept: 0 };
  if (state.complete) return;
  const counts = await Promise.all(CLOUD_STORES.map((s) => db.table(s).count()));
  const total = counts.reduce((a, b) => a + b, 0);
  let sent = 0;
  const startIndex = state.at ? CLOUD_STORES.indexOf(state.at.store as StoreName) : 0;
  for (let i = 0; i < startIndex; i++) sent += counts[i]!;
  for (let i = Math.max(startIndex, 0); i < CLOUD_STORES.length; i++) {
    const store = CLOUD_STORES[i]!;
    const last = i === CLOUD_STORES.length - 1;
    let after = state.at?.store === store ? state.at.id : 0;
    if (after) sent += await db.table(store).where(':id').belowOrEqual(after).count();
    const read = (above: number) => db.table(store).where(':id').above(above).limit(BATCH_LIMITS.records).toArray() as Promise<{ id: number }[]>;
    let reading = read(after);
    for (;;) {
      const rows = await reading;
      const chunks = [...batches(rows)];
      const lastChunkOfStore = rows.length < BATCH_LIMITS.records;
      // The next rows are read while this chunk travels.
      if (!lastChunkOfStore) reading = read(rows[rows.length - 1]!.id);
      for (const [n, chunk] of chunks.entries()) {
        const done = last && lastChunkOfStore && n === chunks.length - 1;
        const answer = asPushAnswer(
          await rpc('pondwise_push', {
            ...identityFields(who),
            copy: state.copyId,
            done,
            changes: chunk.map((r) => ({ store, id: r.id, data: r })),
          }),
        );
        after = chunk[chunk.length - 1]!.id;
        sent += chunk.length;
        state = { ...state, at: { store, id: after }, complete: answer.complete, kept: Math.max(state.kept, answer.kept) };
        writeCopyState(who.branch, state);
        onProgress({ store, sent, total });
      }
      if (lastChunkOfStore) break;
    }
    if (last && !state.complete) {
      // The last store ended on a full chunk (or was empty): close the copy with an empty one.
      const answer = asPushAnswer(await rpc('pondwise_push', { ...identityFields(who), copy: state.copyId, done: true, changes: [] }));
      state = { ...state, complete: answer.complete, kept: Math.max(state.kept, answer.kept) };
      writeCopyState(who.branch, state);
      onProgress({ store, sent, total });
    }
  }
}

function identityFields(who: CopyIdentity): Record<string, unknown> {
  const fields: Record<string, unknown> = { branch: who.branch, machine: who.machine, machineName: who.machineName };
  if (who.name) fields.name = who.name;
  if (who.entry) fields.entry = who.entry;
  return fields;
}

/** How many changes wait in the outbox. */
export function waitingChanges(db: Dexie): Promise<number> {
  return db.table(CLOUD_OUTBOX_STORE).count();
}

/**
 * Sends the outbox in batches until it is empty (entries written meanwhile included). An entry is
 * removed only once the hosted side answered that it keeps it. Needs a completed first copy.
 */
export async function sendOutbox(db: Dexie, rpc: CloudRpc, who: CopyIdentity): Promise<void> {
  let state = readCopyState(who.branch);
  if (!state?.complete) throw new Error('The first copy of this branch has not been completed');
  const outbox = db.table<OutboxEntry, number>(CLOUD_OUTBOX_STORE);
  for (;;) {
    const entries = await outbox.limit(BATCH_LIMITS.records).toArray();
    if (!entries.length) return;
    for (const chunk of batches(entries)) {
      const answer = asPushAnswer(
        await rpc('pondwise_push', {
          ...identityFields(who),
          after: state.kept,
          changes: chunk.map((e) =>
            e.data === null ? { seq: e.seq, store: e.store, id: e.id, deleted: true } : { seq: e.seq, store: e.store, id: e.id, data: e.data },
          ),
        }),
      );
      state = { ...state, kept: Math.max(state.kept, answer.kept) };
      writeCopyState(who.branch, state);
      await outbox.where(':id').belowOrEqual(state.kept).delete();
    }
  }
}
