// One customer's (or vendor's) account: what is still due per currency by age, the open invoices
// each with "Record payment", and the statement PDF of a period. Kept live: a payment recorded
// here shows at once in the figures it changes.

import { FileDownIcon, WalletIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@/components/dialog';
import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { ageingRows, dayAfter, openInvoices } from '@/data/money-owed';
import type { Payment } from '@/data/records';
import { useMoneyOwed } from '@/data/use-money-owed';
import { DateField } from '@/components/date-field';
import { PaymentDialog } from '@/operations/PaymentDialog';
import { StateBadge } from '@/operations/StateBadge';
import { AgeingTable } from '@/reporting/AgeingTable';
import { loadReportCompanyName, reportCompanyName } from '@/reporting/report-company';
import { exportReport } from '@/reporting/report-pdf';
import { statementDocument } from '@/reporting/statement';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  customerOwes: { id: 'reg.account.customerOwes', defaultMessage: 'What this customer still owes, by age.' },
  owedToVendor: { id: 'reg.account.owedToVendor', defaultMessage: 'What is still owed to this vendor, by age.' },
  ageing: { id: 'reg.account.ageing', defaultMessage: 'Ageing' },
  nothingDue: { id: 'reg.account.nothingDue', defaultMessage: 'Nothing is due.' },
  openInvoices: { id: 'reg.account.openInvoices', defaultMessage: 'Open invoices' },
  sale: { id: 'reg.account.sale', defaultMessage: 'Sale' },
  invoice: { id: 'reg.account.invoice', defaultMessage: 'Invoice' },
  due: { id: 'reg.account.due', defaultMessage: 'Due' },
  state: { id: 'reg.account.state', defaultMessage: 'State' },
  balanceDue: { id: 'reg.account.balanceDue', defaultMessage: 'Balance due' },
  recordPayment: { id: 'reg.account.recordPayment', defaultMessage: 'Record payment' },
  statement: { id: 'reg.account.statement', defaultMessage: 'Statement' },
  statementFrom: { id: 'reg.account.statementFrom', defaultMessage: 'Statement from' },
  to: { id: 'reg.account.to', defaultMessage: 'to' },
  writing: { id: 'reg.account.writing', defaultMessage: 'Writing…' },
  statementPdf: { id: 'reg.account.statementPdf', defaultMessage: 'Statement PDF' },
});

export interface AccountParty {
  id: number;
  name: string;
}

export interface AccountDialogProps {
  side: Payment['kind'];
  party: AccountParty | null;
  onClose: () => void;
}

export function AccountDialog({ side, party, onClose }: AccountDialogProps) {
  const { t } = useLanguage();
  const owed = useMoneyOwed(side);
  const mine = React.useMemo(() => (party ? owed.invoices.filter((invoice) => invoice.partyId === party.id) : []), [owed.invoices, party]);
  const open = React.useMemo(() => openInvoices(mine), [mine]);
  const ageing = React.useMemo(() => ageingRows(mine), [mine]);
  const [payingKey, setPayingKey] = React.useState<string | null>(null);
  const paying = payingKey === null ? null : (mine.find((invoice) => invoice.key === payingKey) ?? null);
  const [from, setFrom] = React.useState(() => new Date(new Date().getFullYear(), 0, 1).getTime());
  const [to, setTo] = React.useState(() => dayAfter(Date.now(), 0));
  const [writing, setWriting] = React.useState(false);

  const statement = async () => {
    if (!party) return;
    setWriting(true);
    try {
      await loadReportCompanyName();
      await exportReport(statementDocument(mine, { company: reportCompanyName(), side, partyId: party.id, partyName: party.name, from, to: dayAfter(to, 1) }));
    } finally {
      setWriting(false);
    }
  };

  return (
    <Dialog open={party !== null} onOpenChange={(next) => (next ? undefined : onClose())}>
      <DialogContent className="max-h-[95vh] overflow-y-auto sm:max-w-3xl">
        <DialogHeader>
          <DialogTitle>{party?.name ?? ''}</DialogTitle>
          <DialogDescription>{t(side === 'received' ? m.customerOwes : m.owedToVendor)}</DialogDescription>
        </DialogHeader>
        <AgeingTable label={t(m.ageing)} lines={ageing} emptyText={t(m.nothingDue)} />
        {open.length > 0 ? (
          <table className="w-full text-sm" aria-label={t(m.openInvoices)}>
            <thead className="text-muted-foreground">
              <tr>
                <th className="py-1 text-start font-medium">{t(side === 'received' ? m.sale : m.invoice)}</th>
                <th className="py-1 text-start font-medium">{t('Date')}</th>
                <th className="py-1 text-start font-medium">{t(m.due)}</th>
                <th className="py-1 text-start font-medium">{t(m.state)}</th>
                <th className="py-1 text-end font-medium">{t(m.balanceDue)}</th>
                <th className="py-1" aria-label={t('Actions')} />
              </tr>
            </thead>
            <tbody>
              {open.map((invoice) => (
                <tr key={invoice.key} className="border-t" data-invoice={invoice.number}>
                  <td className="py-1 font-medium">{invoice.number}</td>
                  <td className="py-1">{mediumDate(invoice.date)}</td>
                  <td className="py-1">{invoice.dueDate === undefined ? '—' : mediumDate(invoice.dueDate)}</td>
                  <td className="py-1">
                    <StateBadge state={invoice.state} days={invoice.daysOverdue} />
                  </td>
                  <td className="py-1 text-end font-semibold">
                    {invoice.amounts
                      .filter((a) => a.due > 0)
                      .map((a) => moneyText(a.currency, a.due))
                      .join(' · ')}
                  </td>
                  <td className="py-1 text-end">
                    <Button size="sm" variant="outline" onClick={() => setPayingKey(invoice.key)}>
                      <WalletIcon aria-hidden />
                      {t(m.recordPayment)}
                    </Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : null}
        <section className="grid items-end gap-3 border-t pt-3 sm:grid-cols-[1fr_1fr_auto]" aria-label={t(m.statement)}>
          <DateField label={t(m.statementFrom)} value={from} onChange={setFrom} format={mediumDate} />
          <DateField label={t(m.to)} value={to} onChange={setTo} format={mediumDate} />
          <Button onClick={() => void statement()} disabled={writing || to < from}>
            <FileDownIcon aria-hidden />
            {t(writing ? m.writing : m.statementPdf)}
          </Button>
        </section>
        <PaymentDialog side={side} invoice={paying} onClose={() => setPayingKey(null)} />
      </DialogContent>
    </Dialog>
  );
}
