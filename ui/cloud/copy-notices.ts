// What the owner should know about the copies the open page shows, and what they are asked before
// a copy's branch is kept here. Pure: the scope and the present moment in, texts out.

import type { BranchCopy } from '@/data/branch-registry';
import type { BranchScope } from '@/data/branch-scope';
import { mediumDateTime } from '@/data/date-format';
import { ALL_BRANCHES, keptOnText, unopenableReason } from '@/data/read-only';
import { formatWording } from '@/i18n/catalogue';

const DAY_MS = 86_400_000;

const unopenableWhy = (branch: Parameters<typeof unopenableReason>[0]) => {
  const reason = unopenableReason(branch);
  return reason && formatWording(reason);
};

export interface ScopeNotice {
  text: string;
  /** A warning: the copy may be missing changes. */
  warning: boolean;
}

const days = (ms: number) => Math.floor(ms / DAY_MS);

/** What a copy's banner says: when it was brought up to date, and anything that makes it stale. */
export function copyNotices(copy: BranchCopy, now: number): ScopeNotice[] {
  const notices: ScopeNotice[] = [];
  const refreshed = copy.refreshedAt === null ? 'never' : mediumDateTime(copy.refreshedAt);
  notices.push({ text: `${formatWording(keptOnText(copy))} · read-only copy, last brought up to date: ${refreshed}`, warning: false });
  if (typeof copy.homeSyncedAt === 'number' && now - copy.homeSyncedAt >= DAY_MS) {
    const n = days(now - copy.homeSyncedAt);
    notices.push({ text: `${copy.machineName} has not synced for ${n} ${n === 1 ? 'day' : 'days'}: changes made there since are not in this copy.`, warning: true });
  }
  if (typeof copy.lastChangeAt === 'number' && (copy.refreshedAt === null || copy.lastChangeAt > copy.refreshedAt)) {
    notices.push({
      text: `This copy is older than the last change made elsewhere (${mediumDateTime(copy.lastChangeAt)}); it is brought up to date when this computer is online.`,
      warning: true,
    });
  }
  return notices;
}

export const KEEP_HERE = 'Keep this branch here';

/** What the owner is asked before this computer becomes a branch's home. */
export function keepHereQuestion(branch: string, copy: BranchCopy): string {
  const last = typeof copy.changedAt === 'number' ? mediumDateTime(copy.changedAt) : 'not known';
  return (
    `${branch} is kept on ${copy.machineName}; its last change in the cloud copy: ${last}. ` +
    `From now on this computer makes its changes and ${copy.machineName} shows it read-only. ` +
    `Changes ${copy.machineName} has not sent yet are saved to a file in its Downloads folder when it next syncs.`
  );
}

/** The banner of the scope: nothing for this machine's own branch. */
export function scopeNotices(scope: BranchScope, now: number): ScopeNotice[] {
  if (scope.kind === 'branch') return scope.branch?.copy ? copyNotices(scope.branch.copy, now) : [];
  const names = scope.branches.map((branch) => branch.name).join(', ');
  const notices: ScopeNotice[] = [{ text: `${formatWording(ALL_BRANCHES)} · ${names} · read-only`, warning: false }];
  for (const branch of scope.branches) {
    if (branch.copy) for (const notice of copyNotices(branch.copy, now).slice(1)) notices.push({ ...notice, text: `${branch.name}: ${notice.text}` });
  }
  for (const branch of scope.skipped) notices.push({ text: `Not included: ${unopenableWhy(branch) ?? branch.name}`, warning: true });
  return notices;
}
