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
          <DialogDescription>{side === 'received' ? 'What this customer still owes, by age.' : 'What is still owed to this vendor, by age.'}</DialogDescription>
        </DialogHeader>
        <AgeingTable label="Ageing" lines={ageing} emptyText="Nothing is due." />
        {open.length > 0 ? (
          <table className="w-full text-sm" aria-label="Open invoices">
            <thead className="text-muted-foreground">
              <tr>
                <th className="py-1 text-start font-medium">{side === 'received' ? 'Sale' : 'Invoice'}</th>
                <th className="py-1 text-start font-medium">Date</th>
                <th className="py-1 text-start font-medium">Due</th>
                <th className="py-1 text-start font-medium">State</th>
                <th className="py-1 text-end font-medium">Balance due</th>
                <th className="py-1" aria-label="Actions" />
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
                      Record payment
                    </Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : null}
        <section className="grid items-end gap-3 border-t pt-3 sm:grid-cols-[1fr_1fr_auto]" aria-label="Statement">
          <DateField label="Statement from" value={from} onChange={setFrom} format={mediumDate} />
          <DateField label="to" value={to} onChange={setTo} format={mediumDate} />
          <Button onClick={() => void statement()} disabled={writing || to < from}>
            <FileDownIcon aria-hidden />
            {writing ? 'Writing…' : 'Statement PDF'}
          </Button>
        </section>
        <PaymentDialog side={side} invoice={paying} onClose={() => setPayingKey(null)} />
      </DialogContent>
    </Dialog>
  );
}
