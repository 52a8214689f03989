import { describe, expect, it } from 'vitest';
import { branchCreatedMessage, branchRow, newBranchRequest } from './branch-list';

describe('branch rows', () => {
  const branch = { id: 2, address: '12 Reed Lane', phone: '+1 555 0100', isPrimary: false };
  it.each<[string, Partial<typeof branch>, number | null, ReturnType<typeof branchRow>]>([
    ['current primary branch', { isPrimary: true }, 2, { primary: true, active: true, contact: '12 Reed Lane • +1 555 0100' }],
    ['another branch', {}, 1, { primary: false, active: false, contact: '12 Reed Lane • +1 555 0100' }],
    ['no current branch', {}, null, { primary: false, active: false, contact: '12 Reed Lane • +1 555 0100' }],
    ['no address, no phone', { address: '', phone: '' }, 1, { primary: false, active: false, contact: 'No address' }],
    ['phone only', { address: '' }, 1, { primary: false, active: false, contact: 'No address • +1 555 0100' }],
    ['address only', { phone: '' }, 1, { primary: false, active: false, contact: '12 Reed Lane' }],
  ])('%s', (_, change, currentId, row) => {
    expect(branchRow({ ...branch, ...change }, currentId)).toEqual(row);
  });
});

describe('creating a branch', () => {
  it('sends every text trimmed', () => {
    expect(newBranchRequest({ name: '  North Farm ', address: ' 1 Lake Rd\n', phone: ' 0100 ', email: ' n@f.test ' })).toEqual({
      ok: true,
      branch: { name: 'North Farm', address: '1 Lake Rd', phone: '0100', email: 'n@f.test' },
    });
  });

  it.each(['', '   ', '\t\n'])('refuses the name %j', (name) => {
    expect(newBranchRequest({ name, address: 'x', phone: '', email: '' })).toEqual({ ok: false, message: 'Branch name is required' });
  });

  it('names the branch in quotation marks', () => {
    expect(branchCreatedMessage('North Farm')).toBe('Branch "North Farm" created');
  });
});
