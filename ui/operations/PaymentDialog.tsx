// "Record payment" on one invoice: what it comes to, what was paid and what is still due, its
// payments (each can be deleted, with Undo), and the form of a new payment, which starts at what
// is still due. The command checks the amount and currency again in its own transaction.

import { Trash2Icon, WalletIcon } from 'lucide-react';
import * as React from 'react';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '@/components/dialog';
import { PickField, TextField } from '@/components/form-fields';
import { runWrite } from '@/components/record-dialog';
import { WriteButton } from '@/components/write-gate';
import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { paymentProblem, type OwedInvoice } from '@/data/money-owed';
import { PAYMENT_METHODS, type Payment } from '@/data/records';
import { deletePayment, recordPayment } from './commands';
import { DateField } from '@/components/date-field';
import { blankPaymentForm, paymentOf, type PaymentForm } from './payment-terms';
import { StateBadge } from './StateBadge';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages, type Message } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'ops.payment.title', defaultMessage: 'Record payment' },
  saleOf: { id: 'ops.payment.saleOf', defaultMessage: 'Sale {number} · {party} · {date}' },
  invoiceOf: { id: 'ops.payment.invoiceOf', defaultMessage: 'Invoice {number} · {party} · {date}' },
  dueOn: { id: 'ops.payment.dueOn', defaultMessage: ' · due {date}' },
  recorded: { id: 'ops.payment.recorded', defaultMessage: 'Payment of {amount} recorded for {number}' },
  deleted: { id: 'ops.payment.deleted', defaultMessage: 'Payment deleted' },
  amount: { id: 'ops.payment.amount', defaultMessage: 'Amount' },
  currency: { id: 'ops.payment.currency', defaultMessage: 'Currency' },
  date: { id: 'ops.payment.date', defaultMessage: 'Date' },
  method: { id: 'ops.payment.method', defaultMessage: 'Method' },
  reference: { id: 'ops.payment.reference', defaultMessage: 'Reference' },
  referenceHint: { id: 'ops.payment.referenceHint', defaultMessage: 'e.g. receipt or transfer number' },
  note: { id: 'ops.payment.note', defaultMessage: 'Note' },
  nothingDue: { id: 'ops.payment.nothingDue', defaultMessage: 'Nothing is due on this invoice.' },
  close: { id: 'ops.payment.close', defaultMessage: 'Close' },
  saving: { id: 'ops.payment.saving', defaultMessage: 'Saving…' },
  summary: { id: 'ops.payment.summary', defaultMessage: 'Invoice total, paid and due' },
  total: { id: 'ops.payment.total', defaultMessage: 'Total' },
  paid: { id: 'ops.payment.paid', defaultMessage: 'Paid', description: 'Column: the amount paid so far' },
  balanceDue: { id: 'ops.payment.balanceDue', defaultMessage: 'Balance due' },
  payments: { id: 'ops.payment.payments', defaultMessage: 'Payments' },
  deletePayment: { id: 'ops.payment.delete', defaultMessage: 'Delete payment' },
  cash: { id: 'ops.payment.method.cash', defaultMessage: 'Cash' },
  bank: { id: 'ops.payment.method.bank', defaultMessage: 'Bank transfer' },
  mobile: { id: 'ops.payment.method.mobile', defaultMessage: 'Mobile money' },
  cheque: { id: 'ops.payment.method.cheque', defaultMessage: 'Cheque' },
  other: { id: 'ops.payment.method.other', defaultMessage: 'Other', description: 'A way of paying not listed' },
});

/** A payment's method as the record keeps it, shown in the language in force. */
const METHOD_TEXT: Readonly<Record<Payment['method'], Message>> = {
  Cash: m.cash,
  'Bank transfer': m.bank,
  'Mobile money': m.mobile,
  Cheque: m.cheque,
  Other: m.other,
};
const methodText = (method: string) => (Object.hasOwn(METHOD_TEXT, method) ? METHOD_TEXT[method as Payment['method']] : null);

export interface PaymentDialogProps {
  side: Payment['kind'];
  /** The invoice, kept live by the caller; null closes the dialog. */
  invoice: OwedInvoice | null;
  onClose: () => void;
}

export function PaymentDialog({ side, invoice, onClose }: PaymentDialogProps) {
  const { t } = useLanguage();
  const key = invoice?.key ?? null;
  const [form, setForm] = React.useState<PaymentForm>(() => blankPaymentForm(invoice, Date.now()));
  const [saving, setSaving] = React.useState(false);
  // A new invoice opened starts a new form; the same invoice changing under it keeps what was typed.
  React.useEffect(() => setForm(blankPaymentForm(invoice, Date.now())), [key]);

  const set = <K extends keyof PaymentForm>(field: K, value: PaymentForm[K]) => setForm((f) => ({ ...f, [field]: value }));
  const payment = invoice ? paymentOf(form, side, invoice.number) : null;
  const problem = invoice && payment ? paymentProblem(invoice, payment.amount, payment.currency, moneyText) : null;
  const open = invoice !== null && invoice.state !== 'paid';

  const save = async (event: React.FormEvent) => {
    event.preventDefault();
    if (!payment || problem || saving) return;
    setSaving(true);
    const saved = await runWrite(() => recordPayment(payment), t(m.recorded, { amount: moneyText(payment.currency, payment.amount), number: invoice!.number }));
    setSaving(false);
    if (saved) onClose();
  };

  return (
    <Dialog open={invoice !== null} onOpenChange={(next) => (next || saving ? undefined : onClose())}>
      <DialogContent className="max-h-[95vh] overflow-y-auto sm:max-w-2xl">
        <form onSubmit={save} className="grid gap-4" noValidate>
          <DialogHeader>
            <DialogTitle className="flex items-center gap-2">
              {t(m.title)} {invoice ? <StateBadge state={invoice.state} /> : null}
            </DialogTitle>
            <DialogDescription>
              {invoice ? t(side === 'received' ? m.saleOf : m.invoiceOf, { number: invoice.number, party: invoice.partyName || '—', date: mediumDate(invoice.date) }) : ''}
              {invoice?.dueDate !== undefined ? t(m.dueOn, { date: mediumDate(invoice.dueDate) }) : ''}
            </DialogDescription>
          </DialogHeader>
          {invoice ? <InvoiceSummary invoice={invoice} /> : null}
          {invoice && invoice.payments.length > 0 ? <PaymentList payments={invoice.payments} /> : null}
          {open ? (
            <>
              <div className="grid gap-4 sm:grid-cols-3">
                <TextField label={t(m.amount)} type="number" inputMode="decimal" min={0} className="text-end" value={form.amount} onValueChange={(v) => set('amount', v)} autoFocus />
                <PickField
                  label={t(m.currency)}
                  value={form.currency}
                  onValueChange={(v) => set('currency', v)}
                  options={invoice!.amounts.map((a) => ({ value: a.currency, label: a.currency }))}
                />
                <DateField label={t(m.date)} value={form.date} onChange={(date) => set('date', date)} format={mediumDate} />
              </div>
              <div className="grid gap-4 sm:grid-cols-3">
                <PickField label={t(m.method)} value={form.method} onValueChange={(v) => set('method', v)} options={PAYMENT_METHODS.map((method) => ({ value: method, label: t(METHOD_TEXT[method]) }))} />
                <TextField label={t(m.reference)} placeholder={t(m.referenceHint)} value={form.reference} onValueChange={(v) => set('reference', v)} />
                <TextField label={t(m.note)} value={form.note} onValueChange={(v) => set('note', v)} />
              </div>
              {problem && form.amount.trim() !== '' ? (
                <p role="alert" className="text-sm text-destructive">
                  {t(problem)}
                </p>
              ) : null}
            </>
          ) : (
            <p className="text-sm text-muted-foreground">{t(m.nothingDue)}</p>
          )}
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose} disabled={saving}>
              {t(m.close)}
            </Button>
            {open ? (
              <WriteButton type="submit" disabled={problem !== null || saving}>
                {saving ? t(m.saving) : t(m.title)}
              </WriteButton>
            ) : null}
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}

function InvoiceSummary({ invoice }: { invoice: OwedInvoice }) {
  const { t } = useLanguage();
  return (
    <table className="w-full text-sm" aria-label={t(m.summary)}>
      <thead className="text-muted-foreground">
        <tr>
          <th className="py-1 text-start font-medium">{t(m.currency)}</th>
          <th className="py-1 text-end font-medium">{t(m.total)}</th>
          <th className="py-1 text-end font-medium">{t(m.paid)}</th>
          <th className="py-1 text-end font-medium">{t(m.balanceDue)}</th>
        </tr>
      </thead>
      <tbody>
        {invoice.amounts.map((a) => (
          <tr key={a.currency} className="border-t">
            <td className="py-1">{a.currency}</td>
            <td className="py-1 text-end">{moneyText(a.currency, a.total)}</td>
            <td className="py-1 text-end">{moneyText(a.currency, a.paid)}</td>
            <td className="py-1 text-end font-semibold" data-testid="due">
              {moneyText(a.currency, a.due)}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function PaymentList({ payments }: { payments: readonly Payment[] }) {
  const { t } = useLanguage();
  return (
    <div className="grid gap-1">
      <p className="text-sm font-medium">{t(m.payments)}</p>
      <ul className="grid gap-1 text-sm" aria-label={t(m.payments)}>
        {payments.map((p) => (
          <li key={p.id} className="flex items-center gap-2 border-b pb-1 last:border-b-0">
            <span className="w-24 shrink-0 text-muted-foreground">{mediumDate(p.createdAt)}</span>
            <Badge variant="outline">{methodText(p.method) ? t(methodText(p.method)!) : p.method}</Badge>
            <span className="min-w-0 flex-1 truncate text-muted-foreground">{[p.reference, p.note].filter(Boolean).join(' · ')}</span>
            <span className="font-medium">{moneyText(p.currency, p.amount)}</span>
            <WriteButton
              type="button"
              variant="ghost"
              size="icon-sm"
              aria-label={t(m.deletePayment)}
              onClick={() => void runWrite(() => deletePayment(p.id), t(m.deleted))}
            >
              <Trash2Icon aria-hidden className="text-destructive" />
            </WriteButton>
          </li>
        ))}
      </ul>
    </div>
  );
}

/** The button of an invoice's group header that opens its payments. */
export function PaymentsButton({ onClick }: { onClick: () => void }) {
  const { t } = useLanguage();
  return (
    <Button variant="outline" size="sm" aria-label={t(m.payments)} onClick={onClick}>
      <WalletIcon aria-hidden />
      <span className="hidden xl:inline">{t(m.payments)}</span>
    </Button>
  );
}
