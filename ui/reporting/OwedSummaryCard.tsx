// The dashboard's money owed: what customers owe the farm and what it owes its vendors, per
// currency, and the largest overdue customer balance with its age.

import { Card } from '@/components/card';
import { moneyText, type CurrencyTotal } from '@/data/money';
import { largestOverdue, owedTotals } from '@/data/money-owed';
import { overdueInsight } from './owed-insight';
import { useMoneyOwed } from '@/data/use-money-owed';
import * as React from 'react';

const totalsText = (totals: readonly CurrencyTotal[]) => (totals.length ? totals.map((t) => moneyText(t.currency, t.sum)).join(' · ') : 'Nothing');

export function OwedSummaryCard() {
  const customers = useMoneyOwed('received');
  const vendors = useMoneyOwed('paid');
  const owedToYou = React.useMemo(() => owedTotals(customers.invoices), [customers.invoices]);
  const youOwe = React.useMemo(() => owedTotals(vendors.invoices), [vendors.invoices]);
  const insight = React.useMemo(() => overdueInsight(largestOverdue(customers.invoices)), [customers.invoices]);
  if (customers.loading || vendors.loading) return null;
  return (
    <Card className="grid gap-3 p-4 sm:grid-cols-[auto_auto_1fr] sm:items-center sm:gap-8" data-testid="money-owed-summary">
      <div>
        <p className="text-sm text-muted-foreground">Owed to you</p>
        <p className="text-xl font-bold tabular-nums" data-testid="owed-to-you">
          {totalsText(owedToYou)}
        </p>
      </div>
      <div>
        <p className="text-sm text-muted-foreground">You owe</p>
        <p className="text-xl font-bold tabular-nums" data-testid="you-owe">
          {totalsText(youOwe)}
        </p>
      </div>
      <p className="text-sm" data-testid="overdue-insight">
        {insight}
      </p>
    </Card>
  );
}
