// The dashboard's sentence on overdue customers. Pure; written in the language in force.

import { moneyText } from '@/data/money';
import type { OverdueBalance } from '@/data/money-owed';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const WORDS = defineMessages({
  none: { id: 'dashboard.owed.noneOverdue', defaultMessage: 'No customer is overdue.' },
  overdue: {
    id: 'dashboard.owed.overdue',
    defaultMessage: '{name} owes {amount} overdue, the oldest by {days, plural, one {# day} other {# days}}.',
  },
  someone: { id: 'dashboard.owed.aCustomer', defaultMessage: 'A customer' },
});

/** "Mama Ngozi owes ₦8,000 overdue, the oldest by 46 days." per currency; a calm sentence when nothing is overdue. */
export function overdueInsight(largest: readonly OverdueBalance[]): string {
  if (largest.length === 0) return formatMessage(WORDS.none);
  return largest
    .map((b) => formatMessage(WORDS.overdue, { name: b.partyName || formatMessage(WORDS.someone), amount: moneyText(b.currency, b.amount), days: b.days }))
    .join(' ');
}
