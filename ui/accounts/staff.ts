// Local staff accounts: created by the owner, one per branch, signed in without any network.
// A staff session is plain JSON in the key-value store and lasts until sign-out.

import { setActiveUserId, setCurrentBranchId } from '@/data/branch-registry';
import { readKey, removeKey, writeKey } from '@/data/key-value';
import { loadPage } from '@/data/navigation';
import { hashPassword, verifyPassword } from './password-hash';
import { staffRegistry, type StaffAccount } from './staff-db';

export { FishPondStaffRegistry, staffRegistry, type StaffAccount } from './staff-db';
export { hashPassword } from './password-hash';

export const STAFF_SESSION_KEY = 'fp.staffSession';
const MIN_PASSWORD_LENGTH = 4;

export interface StaffSession {
  staffId: number;
  username: string;
  ownerUserId: string;
  branchId: number;
  branchName: string;
}

export type StaffSignInResult = { ok: true; session: StaffSession } | { ok: false; reason: string };

/** A refused staff operation; `message` is shown to the owner as it is. */
export class StaffAccountError extends Error {
  override name = 'StaffAccountError';
}

/** Counted in characters as typed, not UTF-16 units, so three emoji are three characters. */
function passwordTooShort(password: string): boolean {
  return Array.from(password).length < MIN_PASSWORD_LENGTH;
}

export async function listStaff(ownerUserId: string): Promise<StaffAccount[]> {
  return staffRegistry().staff.where('ownerUserId').equals(ownerUserId).sortBy('id');
}

/** Adds a staff account, or fails with a StaffAccountError naming the first check that failed. */
export async function createStaff(
  ownerUserId: string,
  username: string,
  password: string,
  branchId: number,
  branchName: string,
): Promise<StaffAccount> {
  const name = username.trim().toLowerCase();
  if (name === '') throw new StaffAccountError('Username is required');
  if (/\s/.test(name)) throw new StaffAccountError('Username cannot contain spaces');
  if (passwordTooShort(password)) throw new StaffAccountError('Password must be at least 4 characters');

  const passwordHash = await hashPassword(password);
  const db = staffRegistry();
  // The uniqueness checks and the write share one transaction, so two quick submits cannot both
  // pass the checks and leave an owner with duplicate names or two accounts on one branch.
  const id = await db.transaction('rw', db.staff, async () => {
    const own = await db.staff.where('ownerUserId').equals(ownerUserId).toArray();
    if (own.some((a) => a.username === name)) {
      throw new StaffAccountError('That username already exists for your account');
    }
    if (own.some((a) => a.branchId === branchId)) {
      throw new StaffAccountError('This branch already has a staff account');
    }
    return db.staff.add({ ownerUserId, username: name, passwordHash, branchId, branchName, createdAt: Date.now() });
  });
  const stored = await db.staff.get(id);
  if (!stored) throw new Error(`Staff account ${id} was not stored`);
  return stored;
}

/** Gives an account a new password; an open staff session of that account stays open. */
export async function setStaffPassword(staffId: number, newPassword: string): Promise<void> {
  if (passwordTooShort(newPassword)) throw new StaffAccountError('Password must be at least 4 characters');
  const passwordHash = await hashPassword(newPassword);
  const changed = await staffRegistry().staff.update(staffId, { passwordHash });
  if (changed === 0) throw new StaffAccountError('That staff account no longer exists');
}

function sessionOf(account: StaffAccount): StaffSession {
  // Field order is part of the stored form.
  return {
    staffId: account.id,
    username: account.username,
    ownerUserId: account.ownerUserId,
    branchId: account.branchId,
    branchName: account.branchName,
  };
}

export async function signInStaff(username: string, password: string): Promise<StaffSignInResult> {
  const name = username.trim().toLowerCase();
  if (name === '' || password === '') return { ok: false, reason: 'Enter username and password' };

  const db = staffRegistry();
  const candidates = await db.staff.where('username').equals(name).sortBy('id');
  let account: StaffAccount | undefined;
  for (const candidate of candidates) {
    const check = await verifyPassword(password, candidate.passwordHash);
    if (!check.matches) continue;
    account = candidate;
    if (check.needsRehash) {
      const passwordHash = await hashPassword(password);
      await db.staff.update(candidate.id, { passwordHash });
    }
    break;
  }
  if (!account) return { ok: false, reason: 'Invalid username or password' };

  const session = sessionOf(account);
  writeKey(STAFF_SESSION_KEY, JSON.stringify(session));
  // Changing the active user schedules a reload; the branch is written under the new user's key
  // before that reload takes effect.
  setActiveUserId(account.ownerUserId);
  setCurrentBranchId(account.branchId);
  return { ok: true, session };
}

export function getStaffSession(): StaffSession | null {
  const text = readKey(STAFF_SESSION_KEY);
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return isStaffSession(value) ? value : null;
  } catch {
    return null;
  }
}

function isStaffSession(value: unknown): value is StaffSession {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.staffId === 'number' &&
    typeof v.username === 'string' &&
    typeof v.ownerUserId === 'string' &&
    typeof v.branchId === 'number' &&
    typeof v.branchName === 'string'
  );
}

export function clearStaffSession(): void {
  removeKey(STAFF_SESSION_KEY);
}

export function signOutStaff(): void {
  clearStaffSession();
  setActiveUserId(null);
  loadPage('/auth');
}
