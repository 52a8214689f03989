// The dashboard's sentence on overdue customers. Pure.

import { moneyText } from '@/data/money';
import type { OverdueBalance } from '@/data/money-owed';

/** "Mama Ngozi owes ₦8,000 overdue, the oldest by 46 days." per currency; a calm sentence when nothing is overdue. */
export function overdueInsight(largest: readonly OverdueBalance[]): string {
  if (largest.length === 0) return 'No customer is overdue.';
  return largest
    .map((b) => `${b.partyName || 'A customer'} owes ${moneyText(b.currency, b.amount)} overdue, the oldest by ${b.days} ${b.days === 1 ? 'day' : 'days'}.`)
    .join(' ');
}
