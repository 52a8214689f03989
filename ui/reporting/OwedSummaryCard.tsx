// The dashboard's money owed: what customers owe the farm and what it owes its vendors, per
// currency, and the largest overdue customer balance with its age.

import { Card } from '@/components/card';
import { moneyText, type CurrencyTotal } from '@/data/money';
import { largestOverdue, owedTotals } from '@/data/money-owed';
import { overdueInsight } from './owed-insight';
import { OWED_TEXTS } from './owed-texts';
import { useMoneyOwed } from '@/data/use-money-owed';
import * as React from 'react';
import { defineMessages } from '@/i18n/messages';
import { useLanguage } from '@/i18n/LanguageProvider';

const WORDS = defineMessages({
  nothing: { id: 'dashboard.owed.nothing', defaultMessage: 'Nothing' },
});

const totalsText = (totals: readonly CurrencyTotal[], nothing: string) => (totals.length ? totals.map((t) => moneyText(t.currency, t.sum)).join(' · ') : nothing);

export function OwedSummaryCard() {
  const { lang, t } = useLanguage();
  const customers = useMoneyOwed('received');
  const vendors = useMoneyOwed('paid');
  const owedToYou = React.useMemo(() => owedTotals(customers.invoices), [customers.invoices]);
  const youOwe = React.useMemo(() => owedTotals(vendors.invoices), [vendors.invoices]);
  const insight = React.useMemo(() => overdueInsight(largestOverdue(customers.invoices)), [customers.invoices, lang]);
  if (customers.loading || vendors.loading) return null;
  return (
    <Card className="grid gap-3 p-4 sm:grid-cols-[auto_auto_1fr] sm:items-center sm:gap-8" data-testid="money-owed-summary">
      <div>
        <p className="text-sm text-muted-foreground">{t(OWED_TEXTS.owedToYou)}</p>
        <p className="text-xl font-bold tabular-nums" data-testid="owed-to-you">
          {totalsText(owedToYou, t(WORDS.nothing))}
        </p>
      </div>
      <div>
        <p className="text-sm text-muted-foreground">{t(OWED_TEXTS.youOwe)}</p>
        <p className="text-xl font-bold tabular-nums" data-testid="you-owe">
          {totalsText(youOwe, t(WORDS.nothing))}
        </p>
      </div>
      <p className="text-sm" data-testid="overdue-insight">
        {insight}
      </p>
    </Card>
  );
}
