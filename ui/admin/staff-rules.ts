// The rules of the staff tab: how a typed username is kept and sent, which branches can still take
// a staff account, and what the branch pick list says when it has nothing to offer.

import type { Branch } from '@/data/branch-registry';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  incomplete: { id: 'admin.staff.incomplete', defaultMessage: 'Fill in username, password, and branch' },
  primaryOption: { id: 'admin.staff.primaryOption', defaultMessage: '{name} (Primary)' },
  noBranches: { id: 'admin.staff.noBranches', defaultMessage: 'Create a branch in the Branches tab first.' },
  allTaken: { id: 'admin.staff.allTaken', defaultMessage: 'Every branch already has one staff account.' },
  resetTitle: { id: 'admin.staff.resetTitle', defaultMessage: 'Reset password for {username}' },
});

/** Applied on every keystroke and paste, so the box never holds whitespace. */
export function withoutWhitespace(typed: string): string {
  return typed.replace(/\s+/g, '');
}

/** The username the account is created with: trimmed, whitespace removed, lower case. */
export function staffUsername(typed: string): string {
  return withoutWhitespace(typed.trim()).toLowerCase();
}

export interface StaffForm {
  username: string;
  password: string;
  /** The chosen branch's id as text, empty while none is chosen. */
  branchId: string;
}

export const EMPTY_STAFF_FORM: StaffForm = { username: '', password: '', branchId: '' };

export interface StaffRequest {
  username: string;
  password: string;
  branchId: number;
  branchName: string;
}

/** What to create from the form, or the message that stops it. */
export function staffRequest(
  form: StaffForm,
  branches: readonly Pick<Branch, 'id' | 'name'>[],
): { ok: true; request: StaffRequest } | { ok: false; message: string } {
  const username = staffUsername(form.username);
  const branch = form.branchId === '' ? undefined : branches.find((b) => String(b.id) === form.branchId);
  if (username === '' || form.password === '' || !branch) {
    return { ok: false, message: formatMessage(m.incomplete) };
  }
  return { ok: true, request: { username, password: form.password, branchId: branch.id, branchName: branch.name } };
}

/** Branches without a staff account of this owner, in the order given. */
export function freeBranches<B extends Pick<Branch, 'id'>>(
  branches: readonly B[],
  staff: readonly { branchId: number }[],
): B[] {
  const taken = new Set(staff.map((account) => account.branchId));
  return branches.filter((branch) => !taken.has(branch.id));
}

export function branchOptionLabel(branch: Pick<Branch, 'name' | 'isPrimary'>): string {
  return branch.isPrimary ? formatMessage(m.primaryOption, { name: branch.name }) : branch.name;
}

/** The grey line under the branch pick list, or null while some branch is free. */
export function branchChoiceHint(branchCount: number, freeCount: number): string | null {
  if (branchCount === 0) return formatMessage(m.noBranches);
  if (freeCount === 0) return formatMessage(m.allTaken);
  return null;
}

export function resetPasswordTitle(username: string): string {
  return formatMessage(m.resetTitle, { username });
}
