import { describe, expect, it } from 'vitest';
import { overdueInsight } from './owed-insight';

describe('the overdue insight', () => {
  it.each<[string, Parameters<typeof overdueInsight>[0], string]>([
    ['nothing overdue', [], 'No customer is overdue.'],
    ['one day', [{ partyName: 'Bola', currency: 'NGN', amount: 900, days: 1 }], 'Bola owes ₦900 overdue, the oldest by 1 day.'],
    [
      'one sentence per currency',
      [
        { partyName: 'Bola', currency: 'NGN', amount: 900, days: 46 },
        { partyName: '', currency: 'USD', amount: 12.5, days: 91 },
      ],
      'Bola owes ₦900 overdue, the oldest by 46 days. A customer owes $12.5 overdue, the oldest by 91 days.',
    ],
  ])('%s', (_name, largest, text) => {
    expect(overdueInsight(largest)).toBe(text);
  });
});
