// Above the customers and vendors registers: what is still due, per currency and age, over every
// customer (or vendor), with the ageing table and the payments as spreadsheets.

import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { formatMessage } from '@/i18n/catalogue';
import { AGEING_BUCKETS, paymentNumber, type AgeingRow } from '@/data/money-owed';
import type { Payment } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import type { MoneyOwed } from '@/data/use-money-owed';
import { Card } from '@/components/card';
import { columnSheet, moneyFigure } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import type { RegisterColumn } from '@/components/register-table';
import { useLanguage } from '@/i18n/LanguageProvider';
import * as React from 'react';
import { AgeingTable } from './AgeingTable';
import { OWED_TEXTS } from './owed-texts';

const m = OWED_TEXTS;

const money = (currency: string, amount: number) => moneyFigure(currency, amount, moneyText(currency, amount));

function ageingColumns(party: string): RegisterColumn<AgeingRow>[] {
  return [
    { key: 'party', header: party, cell: (row) => row.partyName || '—' },
    { key: 'currency', header: formatMessage(m.currency), cell: (row) => row.currency },
    ...AGEING_BUCKETS.map((bucket, i) => ({ key: `b${i}`, header: formatMessage(bucket), cell: (row: AgeingRow) => moneyText(row.currency, row.buckets[i]!), value: (row: AgeingRow) => money(row.currency, row.buckets[i]!) })),
    { key: 'total', header: formatMessage(m.balance), cell: (row) => moneyText(row.currency, row.total), value: (row) => money(row.currency, row.total) },
    { key: 'oldest', header: formatMessage(m.oldest), cell: (row) => String(row.oldestDays), value: (row) => row.oldestDays },
  ];
}

/** Built when exported, so the header row is in the language in force. */
const paymentColumns = (): RegisterColumn<Payment>[] => [
  { key: 'date', header: formatMessage(m.date), cell: (p) => mediumDate(p.createdAt) },
  { key: 'invoice', header: formatMessage(m.invoice), cell: (p) => paymentNumber(p) || '—' },
  { key: 'amount', header: formatMessage(m.amount), cell: (p) => moneyText(p.currency, p.amount), value: (p) => money(p.currency, p.amount) },
  { key: 'currency', header: formatMessage(m.currency), cell: (p) => p.currency },
  { key: 'method', header: formatMessage(m.method), cell: (p) => p.method },
  { key: 'reference', header: formatMessage(m.reference), cell: (p) => p.reference },
  { key: 'note', header: formatMessage(m.note), cell: (p) => p.note },
];

export function MoneyOwedCard({ side, owed }: { side: Payment['kind']; owed: MoneyOwed }) {
  const { t } = useLanguage();
  const { rows: payments, loading } = useStoreRows('payments');
  const rows = React.useMemo(() => owed.ageing, [owed]);
  const mine = React.useMemo(() => payments.filter((p) => p.kind === side), [payments, side]);
  const totals = React.useMemo(() => {
    const byCurrency = new Map<string, number[]>();
    for (const row of rows) {
      const sums = byCurrency.get(row.currency) ?? [0, 0, 0, 0, 0, 0];
      row.buckets.forEach((amount, i) => (sums[i]! += amount));
      sums[5]! += row.total;
      byCurrency.set(row.currency, sums);
    }
    return [...byCurrency].map(([currency, sums]) => ({ currency, buckets: sums.slice(0, 5), total: sums[5]! }));
  }, [rows]);
  // The sheets' names stay English: they name the files.
  const sheetParty = side === 'received' ? 'Customer' : 'Vendor';
  const party = t(side === 'received' ? m.customer : m.vendor);
  const title = t(side === 'received' ? m.owedToYou : m.youOwe);

  return (
    <Card className="gap-3 p-4" data-testid="money-owed">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h2 className="font-semibold">{title}</h2>
        <div className="flex flex-wrap items-center gap-2">
          <ExportButtons subject={t(m.ageing)} table={() => columnSheet(`${sheetParty} ageing`, ageingColumns(party), rows)} disabled={owed.loading || rows.length === 0} />
          <ExportButtons subject={t(m.payments)} table={() => columnSheet(side === 'received' ? 'Payments received' : 'Payments made', paymentColumns(), mine)} disabled={loading || mine.length === 0} />
        </div>
      </div>
      {owed.loading ? null : <AgeingTable label={t(side === 'received' ? m.owedToYouByAge : m.youOweByAge)} lines={totals} emptyText={t(m.nothingDue)} />}
    </Card>
  );
}
