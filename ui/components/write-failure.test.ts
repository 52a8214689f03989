import Dexie from 'dexie';
import { afterEach, describe, expect, it } from 'vitest';
import { deleteInvoiceProblem, paymentProblem } from '@/data/money-owed';
import { Refusal } from '@/data/wording';
import { activateCatalogue } from '@/i18n/catalogue';
import { writeFailureReason } from './write-failure';

describe('writeFailureReason', () => {
  it.each([
    ['a full disk', new DOMException('quota', 'QuotaExceededError'), 'There is no space left on this computer to store the change.'],
    ['a full disk inside a Dexie error', new Dexie.AbortError('aborted', new DOMException('quota', 'QuotaExceededError')), 'There is no space left on this computer to store the change.'],
    ['a closed database', new Dexie.DatabaseClosedError('closed'), 'The business data is closed. Reload Pondwise and try again.'],
    ['an error of our own', new Error('This item no longer exists.'), 'This item no longer exists.'],
    ['a bare text', 'disk unplugged', 'disk unplugged'],
    ['nothing at all', undefined, 'The change could not be stored.'],
    ['an error without a message', new Error(''), 'The change could not be stored.'],
  ])('%s', (_case, error, reason) => {
    expect(writeFailureReason(error)).toBe(reason);
  });
});

describe('a refusal of the data', () => {
  // The data floor says why in a wording; the notice must show it in the language in force, with
  // its values, and not the English its Error keeps for logs.
  afterEach(() => activateCatalogue('en', {}));

  it('is shown in the language in force, with its values', () => {
    activateCatalogue('de', { 'data.owed.paidInFull': '{number} ist vollständig bezahlt.' });
    const paid = paymentProblem({ key: 'k', number: 'S-7', amounts: [{ currency: 'NGN', total: 5, paid: 5, due: 0 }] } as never, 1, 'NGN', String)!;
    const refused = new Refusal(paid);
    expect(refused.message).toBe('S-7 is paid in full: nothing is due on it.');
    expect(writeFailureReason(refused)).toBe('S-7 ist vollständig bezahlt.');
  });

  it('keeps the plural rules of the language', () => {
    activateCatalogue('ru', {
      'data.owed.deleteWithPayments': '{count, plural, one {# платёж} few {# платежа} many {# платежей} other {# платежа}} по {number}',
    });
    expect([1, 3, 5].map((n) => writeFailureReason(new Refusal(deleteInvoiceProblem('S-1', n)!)))).toEqual(['1 платёж по S-1', '3 платежа по S-1', '5 платежей по S-1']);
  });
});
