// Reading, undoing and clearing the journal. An undo puts back exactly the records one command
// changed, ids included, in one transaction that is journalled itself; it is refused when a later
// write touched any of those records, since putting them back would silently drop that write.

import { format } from 'date-fns';
import { changeAuthor, changeWith } from './change-capture';
import { db, type BusinessStore } from './db';
import { JOURNAL_STORE, refOf, type JournalChange, type JournalEntry } from './journal-recorder';
import { journalLines, recordLabel, type JournalLine } from './journal-lines';
import { STORE_NAMES } from './stores';
import { defineMessages, Refusal, wording } from './wording';

const m = defineMessages({
  nothing: { id: 'data.journal.nothingToUndo', defaultMessage: 'There is nothing to undo.' },
  cannot: { id: 'data.journal.cannotUndo', defaultMessage: 'This change cannot be undone.' },
  alreadyUndone: { id: 'data.journal.alreadyUndone', defaultMessage: 'Cannot undo: {record} was already undone.' },
  changedLater: { id: 'data.journal.changedLater', defaultMessage: 'Cannot undo: {record} was changed later by {who} at {time}.' },
  changedLaterUnknown: { id: 'data.journal.changedLaterUnknown', defaultMessage: 'Cannot undo: {record} was changed later by someone at {time}.' },
  ownerClears: { id: 'data.journal.ownerClears', defaultMessage: 'Only the owner can clear the journal.' },
});

/** A refused undo or clearing; the screen shows its wording. */
export class JournalRefusal extends Refusal {
  override name = 'JournalRefusal';
}

export function listJournal(database: BusinessStore = db): Promise<JournalEntry[]> {
  return database.journal.toArray();
}

/** Every entry that touched one record, oldest first. */
export function recordHistory(store: string, id: number, database: BusinessStore = db): Promise<JournalEntry[]> {
  return database.journal.where('refs').equals(refOf(store, id)).sortBy('id');
}

/**
 * What happened to some records of one store, as journal lines about them alone, newest first.
 * With `followReplaced`, records a write replaced by new ones (an invoice's or a sale's lines,
 * which an edit deletes and adds afresh in one group) count as the same records, back through
 * every edit.
 */
export async function historyLines(
  store: string,
  ids: readonly number[],
  followReplaced = false,
  database: BusinessStore = db,
): Promise<JournalLine[]> {
  const refs = new Set(ids.map((id) => refOf(store, id)));
  const entries = new Map<number, JournalEntry>();
  const groups = new Set<string>();
  let wanted = [...refs];
  while (wanted.length) {
    const found = await database.journal.where('refs').anyOf(wanted).toArray();
    for (const entry of found) entries.set(entry.id, entry);
    wanted = [];
    if (!followReplaced) break;
    const newGroups = [...new Set(found.map((e) => e.group))].filter((g) => !groups.has(g));
    newGroups.forEach((g) => groups.add(g));
    if (!newGroups.length) break;
    const together = await database.journal.where('group').anyOf(newGroups).filter((e) => e.store === store).toArray();
    for (const entry of together) {
      entries.set(entry.id, entry);
      for (const ref of entry.refs) {
        if (refs.has(ref)) continue;
        refs.add(ref);
        wanted.push(ref);
      }
    }
  }
  const about = (entry: JournalEntry) => (change: JournalChange) => refs.has(refOf(entry.store, change.id));
  return [...entries.values()].sort((a, b) => b.id - a.id).flatMap((entry) => journalLines(entry, about(entry)));
}

/** The newest group of writes, or null on an empty journal. */
export async function lastGroup(database: BusinessStore = db): Promise<string | null> {
  return (await database.journal.orderBy(':id').last())?.group ?? null;
}

/** Whether the journal holds writes of `group` (so there is something an undo can take back). */
export async function hasGroup(group: string, database: BusinessStore = db): Promise<boolean> {
  return (await database.journal.where('group').equals(group).count()) > 0;
}

/** Puts back what the writes of `group` changed; throws a JournalRefusal when it must not. */
export async function undoGroup(group: string, database: BusinessStore = db): Promise<void> {
  const tables = [...STORE_NAMES.filter((s) => database.tables.some((t) => t.name === s)), JOURNAL_STORE];
  await changeWith(database, tables, { kind: 'undo', note: { undoes: group } }, async () => {
    const entries = await database.journal.where('group').equals(group).sortBy('id');
    if (!entries.length) throw new JournalRefusal(wording(m.nothing));
    if (entries.some((e) => e.changes.some((c) => c.before === undefined) || e.kind === 'restore' || e.kind === 'clear')) {
      throw new JournalRefusal(wording(m.cannot));
    }
    const last = entries[entries.length - 1]!.id;
    const refs = new Set(entries.flatMap((e) => e.refs));
    const later = await database.journal
      .where('refs')
      .anyOf([...refs])
      .filter((e) => e.id > last)
      .first();
    if (later) {
      const ref = later.refs.find((r) => refs.has(r))!;
      const id = Number(ref.slice(ref.lastIndexOf(':') + 1));
      const change = later.changes.find((c) => c.id === id);
      const label = recordLabel(later.store, change?.after ?? change?.before, id);
      const time = format(later.at, 'HH:mm');
      throw new JournalRefusal(
        later.kind === 'undo'
          ? wording(m.alreadyUndone, { record: label })
          : later.who
            ? wording(m.changedLater, { record: label, who: later.who, time })
            : wording(m.changedLaterUnknown, { record: label, time }),
      );
    }
    // Newest first, so a record written twice in the group ends as it was before the first write.
    for (const entry of [...entries].reverse()) {
      const table = database.table(entry.store);
      // One write of each kind per entry (an entry is one write), so the undo reads as one line each.
      const added = entry.changes.filter((c) => !c.before).map((c) => c.id);
      const replaced = entry.changes.flatMap((c) => (c.before ? [c.before] : []));
      if (added.length) await table.bulkDelete(added);
      if (replaced.length) await table.bulkPut(replaced);
    }
  });
}

export interface ClearedJournal {
  count: number;
}

/**
 * Empties the journal and leaves one entry saying who cleared how many entries of which period.
 * Only the owner may: `asOwner` is false for a staff member, who is refused.
 */
export async function clearJournal(asOwner: boolean, database: BusinessStore = db, now = Date.now()): Promise<ClearedJournal> {
  if (!asOwner) throw new JournalRefusal(wording(m.ownerClears));
  const { who, branch } = changeAuthor();
  return database.transaction('rw', database.journal, async () => {
    const count = await database.journal.count();
    const first = await database.journal.orderBy(':id').first();
    const last = await database.journal.orderBy(':id').last();
    await database.journal.clear();
    const period = first && last ? ` from ${format(first.at, 'MMM d, y HH:mm')} to ${format(last.at, 'MMM d, y HH:mm')}` : '';
    await database.journal.add({
      at: now,
      who,
      branch,
      store: JOURNAL_STORE,
      kind: 'clear',
      group: `clear-${now}`,
      refs: [],
      changes: [],
      summary: `Journal cleared: ${count} ${count === 1 ? 'entry' : 'entries'}${period}`,
    });
    return { count };
  });
}
