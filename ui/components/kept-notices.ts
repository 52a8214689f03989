// Several actions end with a notice and a page reload in the same moment; the new page would
// start without the notice, so it would flash or never show. Notices raised within the last
// second before the page goes away are kept in sessionStorage and shown again by the next page,
// once, with the same text and tone. A notice shown again that is still open when the page goes
// once more (the first branch of a new owner takes two reloads) is kept again, until it is ten
// seconds old. Only plain-text notices can be kept.
//
// A kept notice belongs to whoever raised it: the user the page was open for, or, on a signed-out
// page (the sign-in screen), whoever signs in there next, since the notice tells of that sign-in.
// A page shows only its own user's notices, so signing out drops them and another owner signing
// in on the same computer never sees them.
import { toast } from 'sonner';

export const KEPT_NOTICES_KEY = 'fp.noticesAcrossReload';
/** How recent a notice must be, when the page is left, to be shown again on the next one. */
export const KEEP_WITHIN_MS = 1000;
/** How long after it was first raised a notice shown again may be carried over once more. */
export const CARRY_OVER_MS = 10_000;

type ToneOfItsOwn = 'success' | 'error' | 'info' | 'warning';
type Tone = ToneOfItsOwn | 'default';
const TONES: readonly ToneOfItsOwn[] = ['success', 'error', 'info', 'warning'];

export interface KeptNotice {
  tone: Tone;
  title: string;
  description?: string;
  /** When it was first raised, on whichever page. */
  raisedAt: number;
  /** The user whose notice it is; null for one raised signed out and not yet shown to anyone. */
  owner: string | null;
}

/** When a notice shown again was first raised, and whose it is. */
type Owned = Pick<KeptNotice, 'raisedAt' | 'owner'>;

type NoticeId = string | number;
/** When each notice on screen was first seen; one not seen yet was raised just now. */
const firstSeen = new Map<NoticeId, number>();
/** Notices this page showed again, with when they were first raised and whose they are. */
const shownAgain = new Map<NoticeId, Owned>();

/** Notes the notices now on screen; forgets those that are gone. */
export function noteShown(ids: readonly NoticeId[], now = Date.now()): void {
  const current = new Set(ids);
  for (const id of firstSeen.keys()) if (!current.has(id)) firstSeen.delete(id);
  for (const id of ids) if (!firstSeen.has(id)) firstSeen.set(id, now);
}

/**
 * The notices still open that were raised within KEEP_WITHIN_MS of `now`, oldest first, on this
 * page open for `pageOwner` (null when signed out).
 */
export function recentNotices(pageOwner: string | null, now = Date.now()): KeptNotice[] {
  const kept: KeptNotice[] = [];
  for (const notice of toast.getToasts()) {
    if ('dismiss' in notice || typeof notice.title !== 'string') continue;
    const original = shownAgain.get(notice.id);
    const raisedAt = original?.raisedAt ?? firstSeen.get(notice.id) ?? now;
    if (now - raisedAt > (original === undefined ? KEEP_WITHIN_MS : CARRY_OVER_MS)) continue;
    const tone = TONES.find((t) => t === notice.type) ?? 'default';
    kept.push({
      tone,
      title: notice.title,
      ...(typeof notice.description === 'string' ? { description: notice.description } : {}),
      raisedAt,
      owner: original?.owner ?? pageOwner,
    });
  }
  return kept;
}

/** Keeps the recent notices for the next page (called as the page goes away). */
export function keepRecentNotices(pageOwner: string | null, storage: Storage = sessionStorage, now = Date.now()): void {
  const kept = recentNotices(pageOwner, now);
  if (kept.length > 0) storage.setItem(KEPT_NOTICES_KEY, JSON.stringify(kept));
  else storage.removeItem(KEPT_NOTICES_KEY);
}

function isKeptNotice(value: unknown): value is KeptNotice {
  const v = value as Partial<KeptNotice> | null;
  return (
    typeof v === 'object' && v !== null && typeof v.title === 'string' && typeof v.tone === 'string' &&
    typeof v.raisedAt === 'number' && (v.description === undefined || typeof v.description === 'string') &&
    (v.owner === null || typeof v.owner === 'string')
  );
}

/**
 * Shows what the previous page kept that belongs to `pageOwner`, once: the kept list is removed
 * as it is read, so another user's notices are gone for good.
 */
export function showKeptNotices(pageOwner: string | null, storage: Storage = sessionStorage): void {
  const text = storage.getItem(KEPT_NOTICES_KEY);
  if (text === null) return;
  storage.removeItem(KEPT_NOTICES_KEY);
  let kept: unknown;
  try {
    kept = JSON.parse(text);
  } catch {
    return;
  }
  if (!Array.isArray(kept)) return;
  for (const notice of kept.filter(isKeptNotice)) {
    if (notice.owner !== null && notice.owner !== pageOwner) continue;
    const options = notice.description === undefined ? undefined : { description: notice.description };
    const tone = TONES.find((t) => t === notice.tone);
    const id = tone ? toast[tone](notice.title, options) : toast(notice.title, options);
    // One raised signed out is the sign-in's own notice: from here on it is this user's.
    shownAgain.set(id, { raisedAt: notice.raisedAt, owner: notice.owner ?? pageOwner });
  }
}
