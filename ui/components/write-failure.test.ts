import Dexie from 'dexie';
import { describe, expect, it } from 'vitest';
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
