// The journal: one entry per write of one business store, made by the change capture in the
// write's own transaction, so a change and its entry stand or fall together. An entry keeps every
// record the write touched as it was before and after (enough to put it back), who wrote it,
// in which branch, and the group of writes that one command made, which is what an undo undoes.
//
// A restore writes no entry per store (its records come from the archive, the archive's journal
// included); the restore adds one entry of its own once the journal is back.

import type { CapturedMutation, ChangeKind, Recorder } from './change-capture';
import { JOURNAL_STORE } from './stores';

export { JOURNAL_STORE };

export interface JournalChange {
  id: number;
  /** null: the record did not exist before (an add). */
  before: Record<string, unknown> | null;
  /** null: the write deleted the record. */
  after: Record<string, unknown> | null;
}

export interface JournalEntry {
  id: number;
  at: number;
  /** The owner's e-mail or the staff member's username. */
  who: string;
  branch: string;
  /** The business store written, or `journal` for a clearing and '' for a restore. */
  store: string;
  kind: ChangeKind;
  group: string;
  /** `store:id` of every record touched, for a record's history. */
  refs: string[];
  changes: JournalChange[];
  /** The group an undo put back. */
  undoes?: string;
  /** What a clearing or a restore did, in words. */
  summary?: string;
}

export type NewJournalEntry = Omit<JournalEntry, 'id'>;

export function refOf(store: string, id: number): string {
  return `${store}:${id}`;
}

export const journalRecorder: Recorder = {
  store: JOURNAL_STORE,
  recordMutation(mutation: CapturedMutation): NewJournalEntry[] {
    const { context, store } = mutation;
    if (context.kind === 'restore' || !mutation.changes.length) return [];
    const entry: NewJournalEntry = {
      at: context.at,
      who: context.who,
      branch: context.branch,
      store,
      // One kind per entry: the command's, or the one every change of this write shares.
      kind: context.kind ?? mutation.changes[0]!.kind,
      group: context.group,
      refs: mutation.changes.map((c) => refOf(store, c.id)),
      changes: mutation.changes.map((c) => ({ id: c.id, before: c.before ?? null, after: c.after })),
    };
    const undoes = context.note?.undoes;
    if (typeof undoes === 'string') entry.undoes = undoes;
    return [entry];
  },
};
