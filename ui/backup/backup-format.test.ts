import { describe, expect, it } from 'vitest';
import type { StaffAccount } from '@/accounts/staff-db';
import { MACHINE_KEY } from '@/data/machine';
import { backupFileName, backupTime, branchIdOfEntry, branchToOpen, isCarriedKey, placeStaff, restoredKey } from './backup-format';

describe('carried preference keys', () => {
  it.each([
    ['fp.language', true],
    ['pondwise.lastLocalBackupAt', true],
    ['fp.sidebar.U1', true],
    ['fp.staffSession', false],
    ['fp.activeUserId', false],
    ['fp.currentBranchId', false],
    ['fp.currentBranchId.U1', false],
    ['sb-owner-auth-token', false],
    // This computer's identity and where its cloud copies stand belong to the computer.
    [MACHINE_KEY, false],
    ['cloud-copy.0b6f5d2e-8c1a-4d5e-9f00-1a2b3c4d5e6f', false],
    ['fpx.language', false],
    ['other', false],
  ])('%s travels: %s', (key, carried) => {
    expect(isCarriedKey(key)).toBe(carried);
  });

  it.each([
    ['fp.sidebar.OLD', 'OLD', 'NEW', 'fp.sidebar.NEW'],
    ['fp.OLD.x.OLD', 'OLD', 'NEW', 'fp.NEW.x.NEW'],
    ['fp.sidebar.OLD', 'OLD', null, 'fp.sidebar.OLD'],
    ['fp.sidebar.OLD', null, 'NEW', 'fp.sidebar.OLD'],
    ['fp.sidebar.SAME', 'SAME', 'SAME', 'fp.sidebar.SAME'],
    ['fp.staffSession', 'OLD', 'NEW', null],
    // A move that would turn the key into the current-branch key is dropped.
    ['fp.Xd.U', 'X', 'currentBranchI', null],
  ])('%s from owner %s to %s is written as %s', (key, from, to, expected) => {
    expect(restoredKey(key, from, to)).toBe(expected);
  });
});

describe('names and times', () => {
  it('names the file by the local date, month first', () => {
    expect(backupFileName(new Date(2025, 2, 5, 23, 59))).toBe('Pondwise Backup - 03-05-2025.zip');
    expect(backupFileName(new Date(2025, 11, 31, 0, 0))).toBe('Pondwise Backup - 12-31-2025.zip');
  });

  it.each([
    ['branches/branch-1.json', 1],
    ['branches/branch-42.json', 42],
    ['branches/branch-0.json', null],
    ['branches/branch-01.json', null],
    ['branches/branch-1.json.bak', null],
    ['x/branches/branch-1.json', null],
    ['branches/branch-99999999999999999.json', null],
  ])('entry %s is the branch %s', (name, id) => {
    expect(branchIdOfEntry(name)).toBe(id);
  });

  it.each([
    [null, null],
    ['', null],
    ['abc', null],
    ['-5', null],
    ['1700000000000', 1700000000000],
  ])('a stored last-backup text %j reads as %j', (text, time) => {
    expect(backupTime(text)).toBe(time);
  });

  it('opens the first primary branch, else the first', () => {
    const branch = (id: number, isPrimary: boolean) => ({ id, name: '', address: '', phone: '', email: '', isPrimary, createdAt: id });
    expect(branchToOpen([branch(3, false), branch(5, true), branch(7, true)])).toBe(5);
    expect(branchToOpen([branch(3, false), branch(5, false)])).toBe(3);
    expect(branchToOpen([])).toBeNull();
  });
});

describe('placing archived staff accounts', () => {
  const account = (id: number, ownerUserId: string): StaffAccount => ({
    id,
    ownerUserId,
    username: `u${id}`,
    passwordHash: 'h',
    branchId: 1,
    branchName: 'Main',
    createdAt: id,
  });

  it('without a current owner replaces the accounts of each archived owner and never another’s', () => {
    const placement = placeStaff([account(1, 'A'), account(2, 'B'), account(3, 'A')], [account(1, 'A'), account(3, 'C'), account(4, 'B')], null);
    expect(placement.deleteIds).toEqual([1, 4]);
    expect(placement.put).toEqual([account(1, 'A'), account(2, 'B')]);
    expect(placement.add).toEqual([{ ...account(3, 'A'), id: undefined }].map(({ id: _id, ...rest }) => rest));
  });

  it('with a current owner gives every archived account to that owner', () => {
    const placement = placeStaff([account(1, 'A'), account(2, 'A')], [account(2, 'B'), account(9, 'C')], 'B');
    expect(placement).toEqual({ deleteIds: [2], put: [account(1, 'B'), account(2, 'B')], add: [] });
  });
});
