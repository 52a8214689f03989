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

const METHOD_OPTIONS = PAYMENT_METHODS.map((method) => ({ value: method, label: method }));

export interface PaymentDialogProps {
  side: Payment['kind'];
  /** The invoice, kept live by the caller; null closes the dialog. */
  invoice: OwedInvoice | null;
  onClose: () => void;
}

export function PaymentDialog({ side, invoice, onClose }: PaymentDialogProps) {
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
    const saved = await runWrite(() => recordPayment(payment), `Payment of ${moneyText(payment.currency, payment.amount)} recorded for ${invoice!.number}`);
    setSaving(false);
    if (saved) onClose();
  };

  return (
    <Dialog open={invoice !== null} onOpenChange={(next) => (next || saving ? undefined : onClose())}>
      <DialogContent className="max-h-[95vh] overflow-y-auto sm:max-w-2xl">
        <form onSubmit={save} className="grid gap-4" noValidate>
          <DialogHeader>
            <DialogTitle className="flex items-center gap-2">
              Record payment {invoice ? <StateBadge state={invoice.state} /> : null}
            </DialogTitle>
            <DialogDescription>
              {invoice ? `${side === 'received' ? 'Sale' : 'Invoice'} ${invoice.number} · ${invoice.partyName || '—'} · ${mediumDate(invoice.date)}` : ''}
              {invoice?.dueDate !== undefined ? ` · due ${mediumDate(invoice.dueDate)}` : ''}
            </DialogDescription>
          </DialogHeader>
          {invoice ? <InvoiceSummary invoice={invoice} /> : null}
          {invoice && invoice.payments.length > 0 ? <PaymentList payments={invoice.payments} /> : null}
          {open ? (
            <>
              <div className="grid gap-4 sm:grid-cols-3">
                <TextField label="Amount" type="number" inputMode="decimal" min={0} className="text-end" value={form.amount} onValueChange={(v) => set('amount', v)} autoFocus />
                <PickField
                  label="Currency"
                  value={form.currency}
                  onValueChange={(v) => set('currency', v)}
                  options={invoice!.amounts.map((a) => ({ value: a.currency, label: a.currency }))}
                />
                <DateField label="Date" value={form.date} onChange={(date) => set('date', date)} format={mediumDate} />
              </div>
              <div className="grid gap-4 sm:grid-cols-3">
                <PickField label="Method" value={form.method} onValueChange={(v) => set('method', v)} options={METHOD_OPTIONS} />
                <TextField label="Reference" placeholder="e.g. receipt or transfer number" value={form.reference} onValueChange={(v) => set('reference', v)} />
                <TextField label="Note" value={form.note} onValueChange={(v) => set('note', v)} />
              </div>
              {problem && form.amount.trim() !== '' ? (
                <p role="alert" className="text-sm text-destructive">
                  {problem}
                </p>
              ) : null}
            </>
          ) : (
            <p className="text-sm text-muted-foreground">Nothing is due on this invoice.</p>
          )}
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose} disabled={saving}>
              Close
            </Button>
            {open ? (
              <WriteButton type="submit" disabled={problem !== null || saving}>
                {saving ? 'Saving…' : 'Record payment'}
              </WriteButton>
            ) : null}
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}

function InvoiceSummary({ invoice }: { invoice: OwedInvoice }) {
  return (
    <table className="w-full text-sm" aria-label="Invoice total, paid and due">
      <thead className="text-muted-foreground">
        <tr>
          <th className="py-1 text-start font-medium">Currency</th>
          <th className="py-1 text-end font-medium">Total</th>
          <th className="py-1 text-end font-medium">Paid</th>
          <th className="py-1 text-end font-medium">Balance due</th>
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
  return (
    <div className="grid gap-1">
      <p className="text-sm font-medium">Payments</p>
      <ul className="grid gap-1 text-sm" aria-label="Payments">
        {payments.map((p) => (
          <li key={p.id} className="flex items-center gap-2 border-b pb-1 last:border-b-0">
            <span className="w-24 shrink-0 text-muted-foreground">{mediumDate(p.createdAt)}</span>
            <Badge variant="outline">{p.method}</Badge>
            <span className="min-w-0 flex-1 truncate text-muted-foreground">{[p.reference, p.note].filter(Boolean).join(' · ')}</span>
            <span className="font-medium">{moneyText(p.currency, p.amount)}</span>
            <WriteButton
              type="button"
              variant="ghost"
              size="icon-sm"
              aria-label="Delete payment"
              onClick={() => void runWrite(() => deletePayment(p.id), 'Payment deleted')}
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
  return (
    <Button variant="outline" size="sm" aria-label="Payments" onClick={onClick}>
      <WalletIcon aria-hidden />
      <span className="hidden xl:inline">Payments</span>
    </Button>
  );
}
