import { describe, expect, it } from 'vitest';
import {
  branchChoiceHint,
  branchOptionLabel,
  freeBranches,
  staffRequest,
  staffUsername,
  withoutWhitespace,
  type StaffForm,
} from './staff-rules';

describe('usernames', () => {
  it.each([
    ['North Farm', 'NorthFarm', 'northfarm'],
    ['  Ohio\tBranch\nManager  ', 'OhioBranchManager', 'ohiobranchmanager'],
    ['a\u00a0b\u2003c', 'abc', 'abc'],
    ['kim', 'kim', 'kim'],
    ['   ', '', ''],
  ])('%j is kept as %j and sent as %j', (typed, kept, sent) => {
    expect(withoutWhitespace(typed)).toBe(kept);
    expect(staffUsername(typed)).toBe(sent);
  });
});

const branches = [
  { id: 1, name: 'Blue Lagoon', isPrimary: true },
  { id: 2, name: 'Harbour', isPrimary: false },
  { id: 3, name: 'East Gate', isPrimary: false },
];

describe('the staff form', () => {
  const form: StaffForm = { username: 'North Farm', password: 'abc', branchId: '2' };

  it('sends the normalised name, the password as typed and the chosen branch with its name', () => {
    expect(staffRequest(form, branches)).toEqual({
      ok: true,
      request: { username: 'northfarm', password: 'abc', branchId: 2, branchName: 'Harbour' },
    });
  });

  it.each<[string, Partial<StaffForm>]>([
    ['no username', { username: '' }],
    ['a blank username', { username: ' \t ' }],
    ['no password', { password: '' }],
    ['no branch', { branchId: '' }],
    ['a branch that is not listed', { branchId: '9' }],
  ])('refuses %s', (_, change) => {
    expect(staffRequest({ ...form, ...change }, branches)).toEqual({ ok: false, message: 'Fill in username, password, and branch' });
  });
});

describe('branches offered for a new staff account', () => {
  it('offers only branches without a staff account, in list order', () => {
    expect(freeBranches(branches, [{ branchId: 2 }]).map((b) => b.id)).toEqual([1, 3]);
    expect(freeBranches(branches, [{ branchId: 1 }, { branchId: 2 }, { branchId: 3 }])).toEqual([]);
  });

  it('marks the primary branch', () => {
    expect(branches.map(branchOptionLabel)).toEqual(['Blue Lagoon (Primary)', 'Harbour', 'East Gate']);
  });

  it.each<[number, number, string | null]>([
    [0, 0, 'Create a branch in the Branches tab first.'],
    [1, 0, 'Every branch already has one staff account.'],
    [3, 1, null],
  ])('%i branches, %i free', (count, free, hint) => {
    expect(branchChoiceHint(count, free)).toBe(hint);
  });
});
