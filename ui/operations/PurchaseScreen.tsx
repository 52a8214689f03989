// Purchases: vendor invoices listed as tinted groups of their lines, with search and period
// filter, and the invoice dialog that saves, edits (replacing every line) and deletes invoices.

import { PlusIcon, ShoppingCartIcon, Trash2Icon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { HistoryDialog, type HistoryTarget } from '@/components/history-dialog';
import { PickField, PickList, TextField } from '@/components/form-fields';
import { PageHeader } from '@/components/page-header';
import { SearchBox } from '@/components/search-box';
import { RecordDialog, useRecordForm, type RecordForm } from '@/components/record-dialog';
import { columnSheet, moneyFigure, unitFigure } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import type { RegisterColumn } from '@/components/register-table';
import { longDate, mediumDate } from '@/data/date-format';
import { groupTintClass } from '@/data/group-tint';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Item, Purchase, Vendor } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { CURRENCIES, currencyOptionLabel } from '@/data/units';
import { deleteInvoice, saveInvoice } from './commands';
import { CurrencyTotals } from './CurrencyTotals';
import { DateField } from '@/components/date-field';
import { AmountCell, RemoveLineCell } from './OperationFields';
import { newestFirst } from './entries';
import { GroupedTable, GroupHeader } from './GroupedTable';
import { ALL_TIME, periodRange, inRange, type PeriodFilter } from '@/components/period-filter';
import { PeriodFilterControl } from '@/components/PeriodFilterControl';
import {
  blankInvoiceForm,
  blankInvoiceLine,
  deleteInvoiceQuestion,
  emptyInvoicesText,
  invoiceFormComplete,
  invoiceFormFrom,
  invoiceFormTotals,
  invoiceGroups,
  invoiceLineCount,
  invoiceLineTotal,
  invoicePurchases,
  invoiceSavedMessage,
  missingItemMessage,
  storedInvoice,
  type InvoiceForm,
  type InvoiceFormLine,
  type InvoiceGroup,
} from './purchase-invoices';
import { WriteButton } from '@/components/write-gate';
import { PaymentDialog, PaymentsButton } from './PaymentDialog';
import { invoiceTerms, termsProblem } from './payment-terms';
import { keepsState, StateBadge, StateFilterControl, type StateFilter } from './StateBadge';
import { TermsFields } from './TermsFields';
import { useDueDays, useMoneyOwed } from '@/data/use-money-owed';

const CURRENCY_OPTIONS = CURRENCIES.map((currency) => ({ value: currency.code, label: currencyOptionLabel(currency) }));

const byId = <R extends { id: number }>(rows: readonly R[]) => new Map(rows.map((row) => [row.id, row]));

const LINE_COLUMNS: RegisterColumn<Purchase>[] = [
  { key: 'item', header: 'Item', cell: (line) => <span className="font-medium">{line.itemName ?? '—'}</span>, value: (line) => line.itemName ?? '—' },
  { key: 'vendor', header: 'Vendor', fold: 1, cell: (line) => line.vendorName || '—' },
  {
    key: 'cost',
    header: 'Cost / unit',
    fold: 3,
    cell: (line) => moneyText(line.currency, line.cost ?? 0),
    value: (line) => moneyFigure(line.currency, line.cost ?? 0, moneyText(line.currency, line.cost ?? 0)),
  },
  { key: 'qty', header: 'Qty', cell: (line) => plainFigure(line.quantity ?? 0), value: (line) => line.quantity ?? 0 },
  {
    key: 'sumCost',
    header: 'Sum Cost',
    cell: (line) => <span className="font-semibold">{moneyText(line.currency, line.sumCost ?? 0)}</span>,
    value: (line) => moneyFigure(line.currency, line.sumCost ?? 0, moneyText(line.currency, line.sumCost ?? 0)),
  },
  {
    key: 'sumWeight',
    header: 'Sum Weight',
    fold: 2,
    cell: (line) => `${plainFigure(line.sumWeight ?? 0)} ${line.unit ?? ''}`,
    value: (line) => unitFigure(line.sumWeight ?? 0, line.unit ?? '', `${plainFigure(line.sumWeight ?? 0)} ${line.unit ?? ''}`),
  },
];

/** The listed lines as a spreadsheet gets them: each with its invoice's date and number. */
const SHEET_COLUMNS: RegisterColumn<Purchase>[] = [
  { key: 'date', header: 'Date', cell: (line) => mediumDate(line.createdAt) },
  { key: 'invoice', header: 'Invoice', cell: (line) => line.invoiceNumber || '—' },
  ...LINE_COLUMNS,
];

const linesOf = (group: InvoiceGroup) => group.lines;
const groupKeyOf = (group: InvoiceGroup) => group.key;
const lineKeyOf = (line: Purchase) => line.id;
const tintOf = (group: InvoiceGroup) => groupTintClass(group.invoiceNumber || '—');

export function PurchaseScreen() {
  const { rows: purchases, loading } = useStoreRows('purchases');
  const { rows: items } = useStoreRows('items');
  const { rows: vendors } = useStoreRows('vendors');
  const [search, setSearch] = React.useState('');
  const [period, setPeriod] = React.useState<PeriodFilter>(ALL_TIME);

  const owed = useMoneyOwed('paid');
  const [stateFilter, setStateFilter] = React.useState<StateFilter>('');
  const invoiceOfGroup = (group: InvoiceGroup) => owed.invoiceOf(group.lines[0].id, group.invoiceNumber);
  const ordered = React.useMemo(() => newestFirst(purchases), [purchases]);
  const groups = React.useMemo(() => {
    const range = periodRange(period);
    const found = invoiceGroups(ordered, { search, inPeriod: (createdAt) => inRange(createdAt, range) });
    return stateFilter === '' ? found : found.filter((group) => keepsState(stateFilter, invoiceOfGroup(group)?.state));
  }, [ordered, search, period, stateFilter, owed]);

  const days = useDueDays();
  const dialog = useRecordForm<InvoiceForm>(() => blankInvoiceForm(Date.now(), days));
  const [paying, setPaying] = React.useState<InvoiceGroup | null>(null);
  const payingInvoice = paying ? (invoiceOfGroup(paying) ?? null) : null;
  const [deleting, setDeleting] = React.useState<InvoiceGroup | null>(null);
  const [history, setHistory] = React.useState<HistoryTarget | null>(null);

  const startEdit = (group: InvoiceGroup) => {
    const whole = storedInvoice(ordered, group.key) ?? group;
    dialog.openEdit(whole.lines[0].id, invoiceFormFrom(whole));
  };
  const startDelete = (group: InvoiceGroup) => setDeleting(storedInvoice(ordered, group.key) ?? group);

  const header = (group: InvoiceGroup) => {
    const invoice = invoiceOfGroup(group);
    return (
      <GroupHeader
        badge={`Invoice #${group.invoiceNumber || '—'}`}
        state={invoice ? <StateBadge state={invoice.state} days={invoice.daysOverdue} /> : null}
        date={mediumDate(group.createdAt)}
        details={[invoiceLineCount(group)]}
        totals={<CurrencyTotals totals={group.totals} />}
        onHistory={() => {
          const whole = storedInvoice(ordered, group.key) ?? group;
          setHistory({ title: `Invoice #${group.invoiceNumber || '—'}`, store: 'purchases', ids: whole.lines.map((l) => l.id), followReplaced: true });
        }}
        onEdit={() => startEdit(group)}
        onDelete={() => startDelete(group)}
      >
        {invoice?.dueDate !== undefined ? <PaymentsButton onClick={() => setPaying(group)} /> : null}
      </GroupHeader>
    );
  };

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Purchase"
        description="Invoiced batch entries from your vendors."
        action={
          <>
            <ExportButtons
              table={() => columnSheet('Purchase', SHEET_COLUMNS, groups.flatMap(linesOf))}
              disabled={loading || groups.length === 0}
            />
            <WriteButton onClick={dialog.openNew}>
              <PlusIcon aria-hidden />
              New Invoice
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <div className="flex flex-wrap items-center gap-2">
          <SearchBox label="Search invoice number" placeholder="Search invoice number…" value={search} onChange={setSearch} />
          <PeriodFilterControl value={period} onChange={setPeriod} />
          <StateFilterControl value={stateFilter} onChange={setStateFilter} />
        </div>
        <GroupedTable
          label="Purchase invoices"
          groups={groups}
          groupKey={groupKeyOf}
          linesOf={linesOf}
          lineKey={lineKeyOf}
          header={header}
          tint={tintOf}
          columns={LINE_COLUMNS}
          emptyIcon={ShoppingCartIcon}
          emptyText={stateFilter === '' ? emptyInvoicesText(search) : 'No invoices in this state.'}
          loading={loading}
        />
      </div>
      <InvoiceDialog dialog={dialog} purchases={ordered} items={items} vendors={vendors} />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      <PaymentDialog side="paid" invoice={payingInvoice} onClose={() => setPaying(null)} />
      <ConfirmDelete
        question={deleting ? deleteInvoiceQuestion(deleting) : null}
        onConfirm={() => deleteInvoice(deleting!.lines.map((line) => line.id))}
        successText="Invoice deleted"
        onClose={() => setDeleting(null)}
      />
    </div>
  );
}

interface InvoiceDialogProps {
  dialog: RecordForm<InvoiceForm>;
  purchases: readonly Purchase[];
  items: readonly Item[];
  vendors: readonly Vendor[];
}

function InvoiceDialog({ dialog, purchases, items, vendors }: InvoiceDialogProps) {
  const { form, setField, setForm } = dialog;
  const editing = form.editingKey !== null;
  const itemOptions = React.useMemo(() => items.map((item) => ({ value: String(item.id), label: item.name })), [items]);
  const vendorOptions = React.useMemo(() => vendors.map((vendor) => ({ value: String(vendor.id), label: vendor.name })), [vendors]);
  const totals = invoiceFormTotals(form.lines);

  const setLine = (key: string, change: Partial<InvoiceFormLine>) =>
    setForm((f) => ({ ...f, lines: f.lines.map((line) => (line.key === key ? { ...line, ...change } : line)) }));

  // Terms are offered on an invoice in one currency; one in several is paid in full when saved.
  const single = totals.length === 1 ? totals[0]! : null;

  const save = async () => {
    const termsText = form.terms && single ? termsProblem(form.terms, single.sum, form.date) : null;
    // Thrown, a message shows as a red notification and the dialog stays open with its entries.
    if (termsText) throw new Error(termsText);
    const terms =
      form.terms === null
        ? { dueDate: form.dueDate, paidNow: null }
        : single
          ? invoiceTerms(form.terms, single.sum, { kind: 'paid', number: form.invoiceNumber.trim(), currency: single.currency, date: form.date })
          : { dueDate: undefined, paidNow: null };
    const built = invoicePurchases(form, byId(items), byId(vendors), terms.dueDate);
    if (!built.ok) throw new Error(missingItemMessage(built.line));
    const old = form.editingKey === null ? null : (storedInvoice(purchases, form.editingKey)?.lines.map((line) => line.id) ?? []);
    await saveInvoice(old, built.lines, terms.paidNow);
  };

  return (
    <RecordDialog
      dialog={dialog}
      title={editing ? 'Edit Purchase Invoice' : 'New Purchase Invoice'}
      saveLabel={editing ? 'Update Invoice' : 'Save Invoice'}
      canSave={invoiceFormComplete(form)}
      onSave={save}
      successText={invoiceSavedMessage(form.invoiceNumber, form.lines.length, editing)}
      className="max-h-[95vh] overflow-y-auto sm:max-w-4xl"
    >
      <div className="grid gap-4 sm:grid-cols-3">
        <TextField
          label="Invoice Number"
          placeholder="e.g. INV-2026-0001"
          value={form.invoiceNumber}
          onValueChange={(value) => setField('invoiceNumber', value)}
        />
        <DateField label="Date" value={form.date} onChange={(date) => setField('date', date)} format={longDate} />
        <PickField
          label="Vendor"
          value={form.vendorId === null ? '' : String(form.vendorId)}
          onValueChange={(value) => setField('vendorId', Number(value))}
          options={vendorOptions}
          placeholder="Select a vendor (optional)"
          emptyText="No vendors registered."
        />
      </div>
      <div className="overflow-x-auto rounded-md border">
        <table className="w-full text-sm" aria-label="Invoice lines">
          <thead className="bg-muted/40 text-start">
            <tr>
              {['Item', 'Currency', 'Cost', 'Qty', 'Line Total'].map((heading) => (
                <th key={heading} className="px-2 py-2 text-start font-medium">
                  {heading}
                </th>
              ))}
              <th className="w-10" aria-label="Remove" />
            </tr>
          </thead>
          <tbody>
            {form.lines.map((line) => (
              <tr key={line.key} className="border-t">
                <td className="min-w-40 px-2 py-1.5">
                  <PickList
                    aria-label="Item"
                    value={line.itemId === null ? '' : String(line.itemId)}
                    onValueChange={(value) => setLine(line.key, { itemId: Number(value) })}
                    options={itemOptions}
                    placeholder="Select item"
                    emptyText="No items registered."
                    className="w-full"
                  />
                </td>
                <td className="w-28 px-2 py-1.5">
                  <PickList
                    aria-label="Currency"
                    value={line.currency}
                    onValueChange={(value) => setLine(line.key, { currency: value })}
                    options={CURRENCY_OPTIONS}
                    className="w-full"
                  />
                </td>
                <AmountCell label="Cost" value={line.cost} onChange={(cost) => setLine(line.key, { cost })} />
                <AmountCell label="Qty" value={line.quantity} onChange={(quantity) => setLine(line.key, { quantity })} />
                <td className="px-2 py-1.5 font-semibold whitespace-nowrap">{moneyText(line.currency, invoiceLineTotal(line))}</td>
                <RemoveLineCell icon={Trash2Icon} disabled={form.lines.length === 1} onRemove={() => setForm((f) => ({ ...f, lines: f.lines.filter((l) => l.key !== line.key) }))} />
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <Button type="button" variant="outline" onClick={() => setForm((f) => ({ ...f, lines: [...f.lines, blankInvoiceLine(f.lines)] }))}>
          <PlusIcon aria-hidden />
          Add line
        </Button>
        <div className="flex items-center gap-2 text-sm" data-testid="invoice-total">
          <span>Invoice Total: </span>
          {totals.length ? <CurrencyTotals totals={totals} /> : <span>—</span>}
        </div>
      </div>
      {form.terms === null ? (
        form.dueDate !== undefined ? (
          <div className="grid gap-4 sm:grid-cols-3">
            <DateField label="Due date" value={form.dueDate} onChange={(dueDate) => setField('dueDate', dueDate)} format={longDate} />
          </div>
        ) : null
      ) : single ? (
        <TermsFields terms={form.terms} total={single.sum} currency={single.currency} onChange={(terms) => setField('terms', terms)} />
      ) : totals.length > 1 ? (
        <p className="text-sm text-muted-foreground">An invoice in several currencies is recorded as paid in full.</p>
      ) : null}
    </RecordDialog>
  );
}
