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
import { formatMessage } from '@/i18n/catalogue';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'ops.purchase.title', defaultMessage: 'Purchase' },
  description: { id: 'ops.purchase.description', defaultMessage: 'Invoiced batch entries from your vendors.' },
  newInvoice: { id: 'ops.purchase.newInvoice', defaultMessage: 'New Invoice' },
  search: { id: 'ops.purchase.search', defaultMessage: 'Search invoice number' },
  searchHint: { id: 'ops.purchase.searchHint', defaultMessage: 'Search invoice number…' },
  invoices: { id: 'ops.purchase.invoices', defaultMessage: 'Purchase invoices' },
  noneInState: { id: 'ops.purchase.noneInState', defaultMessage: 'No invoices in this state.' },
  deleted: { id: 'ops.purchase.deleted', defaultMessage: 'Invoice deleted' },
  badge: { id: 'ops.purchase.badge', defaultMessage: 'Invoice #{number}' },
  editTitle: { id: 'ops.purchase.editTitle', defaultMessage: 'Edit Purchase Invoice' },
  newTitle: { id: 'ops.purchase.newTitle', defaultMessage: 'New Purchase Invoice' },
  updateInvoice: { id: 'ops.purchase.updateInvoice', defaultMessage: 'Update Invoice' },
  saveInvoice: { id: 'ops.purchase.saveInvoice', defaultMessage: 'Save Invoice' },
  invoiceNumber: { id: 'ops.purchase.invoiceNumber', defaultMessage: 'Invoice Number' },
  invoiceNumberHint: { id: 'ops.purchase.invoiceNumberHint', defaultMessage: 'e.g. INV-2026-0001' },
  date: { id: 'ops.purchase.date', defaultMessage: 'Date' },
  vendor: { id: 'ops.purchase.vendor', defaultMessage: 'Vendor' },
  selectVendor: { id: 'ops.purchase.selectVendor', defaultMessage: 'Select a vendor (optional)' },
  noVendors: { id: 'ops.purchase.noVendors', defaultMessage: 'No vendors registered.' },
  lines: { id: 'ops.purchase.lines', defaultMessage: 'Invoice lines' },
  item: { id: 'ops.purchase.item', defaultMessage: 'Item' },
  currency: { id: 'ops.purchase.currency', defaultMessage: 'Currency' },
  cost: { id: 'ops.purchase.cost', defaultMessage: 'Cost' },
  qty: { id: 'ops.purchase.qty', defaultMessage: 'Qty' },
  lineTotal: { id: 'ops.purchase.lineTotal', defaultMessage: 'Line Total' },
  remove: { id: 'ops.purchase.remove', defaultMessage: 'Remove' },
  selectItem: { id: 'ops.purchase.selectItem', defaultMessage: 'Select item' },
  noItems: { id: 'ops.purchase.noItems', defaultMessage: 'No items registered.' },
  addLine: { id: 'ops.purchase.addLine', defaultMessage: 'Add line' },
  invoiceTotal: { id: 'ops.purchase.invoiceTotal', defaultMessage: 'Invoice Total:' },
  dueDate: { id: 'ops.purchase.dueDate', defaultMessage: 'Due date' },
  severalCurrencies: { id: 'ops.purchase.severalCurrencies', defaultMessage: 'An invoice in several currencies is recorded as paid in full.' },
  costPerUnit: { id: 'ops.purchase.costPerUnit', defaultMessage: 'Cost / unit' },
  sumCost: { id: 'ops.purchase.sumCost', defaultMessage: 'Sum Cost' },
  sumWeight: { id: 'ops.purchase.sumWeight', defaultMessage: 'Sum Weight' },
  invoice: { id: 'ops.purchase.invoice', defaultMessage: 'Invoice' },
});

const CURRENCY_OPTIONS = CURRENCIES.map((currency) => ({ value: currency.code, label: currencyOptionLabel(currency) }));

const byId = <R extends { id: number }>(rows: readonly R[]) => new Map(rows.map((row) => [row.id, row]));

/** The columns of an invoice's lines, headed in the language in force. */
const lineColumns = (): RegisterColumn<Purchase>[] => [
  { key: 'item', header: formatMessage(m.item), cell: (line) => <span className="font-medium">{line.itemName ?? '—'}</span>, value: (line) => line.itemName ?? '—' },
  { key: 'vendor', header: formatMessage(m.vendor), fold: 1, cell: (line) => line.vendorName || '—' },
  {
    key: 'cost',
    header: formatMessage(m.costPerUnit),
    fold: 3,
    cell: (line) => moneyText(line.currency, line.cost ?? 0),
    value: (line) => moneyFigure(line.currency, line.cost ?? 0, moneyText(line.currency, line.cost ?? 0)),
  },
  { key: 'qty', header: formatMessage(m.qty), cell: (line) => plainFigure(line.quantity ?? 0), value: (line) => line.quantity ?? 0 },
  {
    key: 'sumCost',
    header: formatMessage(m.sumCost),
    cell: (line) => <span className="font-semibold">{moneyText(line.currency, line.sumCost ?? 0)}</span>,
    value: (line) => moneyFigure(line.currency, line.sumCost ?? 0, moneyText(line.currency, line.sumCost ?? 0)),
  },
  {
    key: 'sumWeight',
    header: formatMessage(m.sumWeight),
    fold: 2,
    cell: (line) => `${plainFigure(line.sumWeight ?? 0)} ${line.unit ?? ''}`,
    value: (line) => unitFigure(line.sumWeight ?? 0, line.unit ?? '', `${plainFigure(line.sumWeight ?? 0)} ${line.unit ?? ''}`),
  },
];

/** The listed lines as a spreadsheet gets them: each with its invoice's date and number. */
const sheetColumns = (lines: RegisterColumn<Purchase>[]): RegisterColumn<Purchase>[] => [
  { key: 'date', header: formatMessage(m.date), cell: (line) => mediumDate(line.createdAt) },
  { key: 'invoice', header: formatMessage(m.invoice), cell: (line) => line.invoiceNumber || '—' },
  ...lines,
];

const linesOf = (group: InvoiceGroup) => group.lines;
const groupKeyOf = (group: InvoiceGroup) => group.key;
const lineKeyOf = (line: Purchase) => line.id;
const tintOf = (group: InvoiceGroup) => groupTintClass(group.invoiceNumber || '—');

export function PurchaseScreen() {
  const { t } = useLanguage();
  const columns = React.useMemo(() => lineColumns(), [t]); // eslint-disable-line react-hooks/exhaustive-deps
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
        badge={t(m.badge, { number: group.invoiceNumber || '—' })}
        state={invoice ? <StateBadge state={invoice.state} days={invoice.daysOverdue} /> : null}
        date={mediumDate(group.createdAt)}
        details={[invoiceLineCount(group)]}
        totals={<CurrencyTotals totals={group.totals} />}
        onHistory={() => {
          const whole = storedInvoice(ordered, group.key) ?? group;
          setHistory({ title: t(m.badge, { number: group.invoiceNumber || '—' }), store: 'purchases', ids: whole.lines.map((l) => l.id), followReplaced: true });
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
        title={t(m.title)}
        description={t(m.description)}
        action={
          <>
            <ExportButtons
              // The sheet's name stays 'Purchase' whatever the language: it names the exported file.
              table={() => columnSheet('Purchase', sheetColumns(columns), groups.flatMap(linesOf))}
              disabled={loading || groups.length === 0}
            />
            <WriteButton onClick={dialog.openNew}>
              <PlusIcon aria-hidden />
              {t(m.newInvoice)}
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <div className="flex flex-wrap items-center gap-2">
          <SearchBox label={t(m.search)} placeholder={t(m.searchHint)} value={search} onChange={setSearch} />
          <PeriodFilterControl value={period} onChange={setPeriod} />
          <StateFilterControl value={stateFilter} onChange={setStateFilter} />
        </div>
        <GroupedTable
          label={t(m.invoices)}
          groups={groups}
          groupKey={groupKeyOf}
          linesOf={linesOf}
          lineKey={lineKeyOf}
          header={header}
          tint={tintOf}
          columns={columns}
          emptyIcon={ShoppingCartIcon}
          emptyText={stateFilter === '' ? emptyInvoicesText(search) : t(m.noneInState)}
          loading={loading}
        />
      </div>
      <InvoiceDialog dialog={dialog} purchases={ordered} items={items} vendors={vendors} />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      <PaymentDialog side="paid" invoice={payingInvoice} onClose={() => setPaying(null)} />
      <ConfirmDelete
        question={deleting ? deleteInvoiceQuestion(deleting) : null}
        onConfirm={() => deleteInvoice(deleting!.lines.map((line) => line.id))}
        successText={t(m.deleted)}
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
  const { t } = useLanguage();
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
      title={t(editing ? m.editTitle : m.newTitle)}
      saveLabel={t(editing ? m.updateInvoice : m.saveInvoice)}
      canSave={invoiceFormComplete(form)}
      onSave={save}
      successText={invoiceSavedMessage(form.invoiceNumber, form.lines.length, editing)}
      className="max-h-[95vh] overflow-y-auto sm:max-w-4xl"
    >
      <div className="grid gap-4 sm:grid-cols-3">
        <TextField
          label={t(m.invoiceNumber)}
          placeholder={t(m.invoiceNumberHint)}
          value={form.invoiceNumber}
          onValueChange={(value) => setField('invoiceNumber', value)}
        />
        <DateField label={t(m.date)} value={form.date} onChange={(date) => setField('date', date)} format={longDate} />
        <PickField
          label={t(m.vendor)}
          value={form.vendorId === null ? '' : String(form.vendorId)}
          onValueChange={(value) => setField('vendorId', Number(value))}
          options={vendorOptions}
          placeholder={t(m.selectVendor)}
          emptyText={t(m.noVendors)}
        />
      </div>
      <div className="overflow-x-auto rounded-md border">
        <table className="w-full text-sm" aria-label={t(m.lines)}>
          <thead className="bg-muted/40 text-start">
            <tr>
              {[m.item, m.currency, m.cost, m.qty, m.lineTotal].map((heading) => (
                <th key={heading.id} className="px-2 py-2 text-start font-medium">
                  {t(heading)}
                </th>
              ))}
              <th className="w-10" aria-label={t(m.remove)} />
            </tr>
          </thead>
          <tbody>
            {form.lines.map((line) => (
              <tr key={line.key} className="border-t">
                <td className="min-w-40 px-2 py-1.5">
                  <PickList
                    aria-label={t(m.item)}
                    value={line.itemId === null ? '' : String(line.itemId)}
                    onValueChange={(value) => setLine(line.key, { itemId: Number(value) })}
                    options={itemOptions}
                    placeholder={t(m.selectItem)}
                    emptyText={t(m.noItems)}
                    className="w-full"
                  />
                </td>
                <td className="w-28 px-2 py-1.5">
                  <PickList
                    aria-label={t(m.currency)}
                    value={line.currency}
                    onValueChange={(value) => setLine(line.key, { currency: value })}
                    options={CURRENCY_OPTIONS}
                    className="w-full"
                  />
                </td>
                <AmountCell label={t(m.cost)} value={line.cost} onChange={(cost) => setLine(line.key, { cost })} />
                <AmountCell label={t(m.qty)} value={line.quantity} onChange={(quantity) => setLine(line.key, { quantity })} />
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
          {t(m.addLine)}
        </Button>
        <div className="flex items-center gap-2 text-sm" data-testid="invoice-total">
          <span>{t(m.invoiceTotal)} </span>
          {totals.length ? <CurrencyTotals totals={totals} /> : <span>—</span>}
        </div>
      </div>
      {form.terms === null ? (
        form.dueDate !== undefined ? (
          <div className="grid gap-4 sm:grid-cols-3">
            <DateField label={t(m.dueDate)} value={form.dueDate} onChange={(dueDate) => setField('dueDate', dueDate)} format={longDate} />
          </div>
        ) : null
      ) : single ? (
        <TermsFields terms={form.terms} total={single.sum} currency={single.currency} onChange={(terms) => setField('terms', terms)} />
      ) : totals.length > 1 ? (
        <p className="text-sm text-muted-foreground">{t(m.severalCurrencies)}</p>
      ) : null}
    </RecordDialog>
  );
}
