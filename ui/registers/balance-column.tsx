// The Balance column of the customers and vendors registers, per currency, and the button of a
// row that opens its account (open invoices, ageing, "Record payment", statement).

import { WalletIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import type { RegisterColumn } from '@/components/register-table';
import { moneyText, type CurrencyTotal } from '@/data/money';
import type { Payment } from '@/data/records';
import { useMoneyOwed } from '@/data/use-money-owed';
import { AccountDialog, type AccountParty } from './AccountDialog';
import { MoneyOwedCard } from '@/reporting/MoneyOwedCard';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  balance: { id: 'reg.balance.balance', defaultMessage: 'Balance' },
  account: { id: 'reg.balance.account', defaultMessage: 'Account' },
  accountHint: { id: 'reg.balance.accountHint', defaultMessage: 'Open invoices and statement' },
});

const balanceText = (totals: readonly CurrencyTotal[] | undefined) => (totals?.length ? totals.map((t) => moneyText(t.currency, t.sum)).join(' · ') : '—');

/** The register's columns with Balance after the name, its row button, the card above it and the account dialog. */
export function useBalances<R extends { id: number; name: string }>(side: Payment['kind'], columns: readonly RegisterColumn<R>[]) {
  const { t } = useLanguage();
  const owed = useMoneyOwed(side);
  const balances = React.useMemo(() => owed.balances, [owed]);
  const [party, setParty] = React.useState<AccountParty | null>(null);
  const withBalance = React.useMemo<RegisterColumn<R>[]>(() => {
    const balance: RegisterColumn<R> = {
      key: 'balance',
      header: t(m.balance),
      className: 'text-end',
      cell: (row) => <span className={balances.has(row.id) ? 'font-semibold' : 'text-muted-foreground'}>{balanceText(balances.get(row.id))}</span>,
      value: (row) => balanceText(balances.get(row.id)),
    };
    const at = columns.findIndex((column) => column.key === 'name') + 1;
    return [...columns.slice(0, at), balance, ...columns.slice(at)];
  }, [columns, balances, t]);
  const rowAction = React.useCallback(
    (row: R) => (
      <Button variant="ghost" size="icon-sm" aria-label={t(m.account)} title={t(m.accountHint)} onClick={() => setParty({ id: row.id, name: row.name })}>
        <WalletIcon aria-hidden />
      </Button>
    ),
    [t],
  );
  return {
    columns: withBalance,
    loading: owed.loading,
    rowAction,
    card: <MoneyOwedCard side={side} owed={owed} />,
    dialog: <AccountDialog side={side} party={party} onClose={() => setParty(null)} />,
  };
}
