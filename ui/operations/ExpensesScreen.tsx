// Expenses: every cost that is not feed bought through a purchase, listed newest first with search,
// period filter and the totals per currency of what is listed kept in view; the dialog that
// records and edits them, delete, History, the import from a spreadsheet and the export.

import { PlusIcon, UploadIcon, WalletIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { columnSheet, moneyFigure } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import { PickField, TextAreaField, TextField } from '@/components/form-fields';
import { HistoryDialog, type HistoryTarget } from '@/components/history-dialog';
import { PageHeader } from '@/components/page-header';
import { SearchBox } from '@/components/search-box';
import { ALL_TIME, inRange, periodRange, type PeriodFilter } from '@/components/period-filter';
import { PeriodFilterControl } from '@/components/PeriodFilterControl';
import { ShowClosed } from '@/components/show-closed';
import { RecordDialog, useRecordForm, type RecordForm } from '@/components/record-dialog';
import { RegisterTable, RowActions, type RegisterColumn } from '@/components/register-table';
import { WriteButton } from '@/components/write-gate';
import { branchOfId } from '@/data/all-branches';
import { useBranchScope } from '@/data/branch-scope';
import { longDate, mediumDate } from '@/data/date-format';
import { expenseCategories } from '@/data/expense-categories';
import { recordLabel } from '@/data/journal-lines';
import { currencyTotals, moneyText } from '@/data/money';
import type { Expense, Pond, Product, Vendor } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { isClosed, pickableStocks } from '@/data/stockings';
import { CURRENCIES, currencyOptionLabel } from '@/data/units';
import { ImportDialog } from '@/components/import/ImportDialog';
import { addExpense, deleteExpense, updateExpense } from './commands';
import { CurrencyTotals } from './CurrencyTotals';
import { byName, newestFirst } from './entries';
import { EXPENSES_IMPORT } from './expense-import';
import {
  clearExpenseForm,
  emptyExpensesText,
  expenseAmount,
  expenseForText,
  expenseFormOf,
  expenseProblems,
  expenseToWrite,
  matchesExpenseSearch,
  TARGET_OPTIONS,
  type ExpenseForm,
  type ExpenseTarget,
} from './expenses';
import { DateField } from '@/components/date-field';

const CURRENCY_OPTIONS = CURRENCIES.map((currency) => ({ value: currency.code, label: currencyOptionLabel(currency) }));
/** The pick list's own entries besides the records: no vendor, and a category typed afresh. */
const NO_VENDOR = '-';
const ADD_CATEGORY = '+';

const expenseKey = (expense: Expense) => expense.id;

const COLUMNS: RegisterColumn<Expense>[] = [
  { key: 'date', header: 'Date', wrap: true, cell: (e) => mediumDate(e.createdAt) },
  { key: 'category', header: 'Category', wrap: true, cell: (e) => <span className="font-medium">{e.category}</span>, value: (e) => e.category ?? '' },
  { key: 'for', header: 'For', wrap: true, cell: (e) => expenseForText(e) },
  { key: 'vendor', header: 'Vendor', wrap: true, fold: 2, cell: (e) => e.vendorName || '—' },
  {
    key: 'amount',
    header: 'Amount',
    className: 'text-end',
    cell: (e) => <span className="font-semibold">{moneyText(e.currency, expenseAmount(e))}</span>,
    value: (e) => moneyFigure(e.currency, expenseAmount(e), moneyText(e.currency, expenseAmount(e))),
  },
  { key: 'currency', header: 'Currency', fold: 1, cell: (e) => e.currency },
  { key: 'reference', header: 'Reference', wrap: true, fold: 3, cell: (e) => e.reference || '—' },
  { key: 'note', header: 'Note', wrap: true, fold: 4, cell: (e) => e.note || '—', value: (e) => e.note ?? '' },
];

export function ExpensesScreen() {
  const { rows: expenses, loading } = useStoreRows('expenses');
  const { rows: ponds } = useStoreRows('ponds');
  const { rows: products } = useStoreRows('products');
  const { rows: vendors } = useStoreRows('vendors');
  const scope = useBranchScope();
  const [search, setSearch] = React.useState('');
  const [period, setPeriod] = React.useState<PeriodFilter>(ALL_TIME);

  const ordered = React.useMemo(() => newestFirst(expenses), [expenses]);
  const shown = React.useMemo(() => {
    const range = periodRange(period);
    return ordered.filter((e) => inRange(e.createdAt, range) && matchesExpenseSearch(e, search));
  }, [ordered, period, search]);
  const totals = React.useMemo(() => currencyTotals(shown, expenseAmount), [shown]);

  const dialog = useRecordForm<ExpenseForm>(() => clearExpenseForm(Date.now()));
  const [editing, setEditing] = React.useState<Expense | null>(null);
  const [deleting, setDeleting] = React.useState<Expense | null>(null);
  const [history, setHistory] = React.useState<HistoryTarget | null>(null);
  const [importing, setImporting] = React.useState(false);

  const startNew = () => {
    setEditing(null);
    dialog.openNew();
  };

  // Under "All branches" each row says whose it is, read from its joined id.
  const branchNames = React.useMemo(() => (scope.kind === 'all' ? scope.branches.map((b) => b.name) : null), [scope]);
  const columns = React.useMemo<RegisterColumn<Expense>[]>(() => {
    const branch: RegisterColumn<Expense>[] = branchNames
      ? [{ key: 'branch', header: 'Branch', wrap: true, cell: (e) => branchNames[branchOfId(e.id, branchNames.length)] ?? '' }]
      : [];
    return [
      ...branch,
      ...COLUMNS,
      {
        key: 'actions',
        header: 'Actions',
        className: 'text-end',
        pinned: 'end',
        cell: (expense) => (
          <RowActions
            onHistory={() => setHistory({ title: recordLabel('expenses', expense as unknown as Record<string, unknown>, expense.id), store: 'expenses', ids: [expense.id] })}
            onEdit={() => {
              setEditing(expense);
              dialog.openEdit(expense.id, expenseFormOf(expense));
            }}
            onDelete={() => setDeleting(expense)}
          />
        ),
      },
    ];
    // The row actions reach only state setters and the dialog's stable openers.
  }, [branchNames]);

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Expenses"
        description="Costs besides feed purchases: fingerlings, labour, power, medicine, repairs, rent, transport."
        action={
          <>
            <WriteButton variant="outline" onClick={() => setImporting(true)}>
              <UploadIcon aria-hidden />
              Import
            </WriteButton>
            <ExportButtons table={() => columnSheet('Expenses', columns, shown)} disabled={loading || shown.length === 0} />
            <WriteButton onClick={startNew}>
              <PlusIcon aria-hidden />
              New Expense
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        {/* Stays under the window's header while the list scrolls, so the totals are always in view. */}
        <div className="sticky top-14 z-10 -mx-1 flex flex-wrap items-center gap-2 rounded-md bg-background/95 px-1 py-1 backdrop-blur">
          <SearchBox label="Search expenses" placeholder="Search category, vendor, reference…" value={search} onChange={setSearch} />
          <PeriodFilterControl value={period} onChange={setPeriod} />
          <div className="ms-auto flex items-center gap-2 text-sm" data-testid="expense-totals" role="status" aria-label="Totals">
            <span className="text-muted-foreground">Total:</span>
            {totals.length ? <CurrencyTotals totals={totals} /> : <span>—</span>}
          </div>
        </div>
        <RegisterTable
          label="Expenses"
          columns={columns}
          rows={shown}
          rowKey={expenseKey}
          emptyIcon={WalletIcon}
          emptyText={emptyExpensesText(search)}
          loading={loading}
        />
      </div>
      <ExpenseDialog
        dialog={dialog}
        editing={dialog.editingId === null ? null : editing}
        expenses={expenses}
        ponds={ponds}
        products={products}
        vendors={vendors}
      />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      <ConfirmDelete
        question={deleting ? `Delete this ${deleting.category} expense of ${moneyText(deleting.currency, expenseAmount(deleting))}?` : null}
        onConfirm={() => deleteExpense(deleting!.id)}
        successText="Expense deleted"
        onClose={() => setDeleting(null)}
      />
      <ImportDialog definition={EXPENSES_IMPORT} open={importing} onClose={() => setImporting(false)} />
    </div>
  );
}

interface ExpenseDialogProps {
  dialog: RecordForm<ExpenseForm>;
  editing: Expense | null;
  expenses: readonly Expense[];
  ponds: readonly Pond[];
  products: readonly Product[];
  vendors: readonly Vendor[];
}

function ExpenseDialog({ dialog, editing, expenses, ponds, products, vendors }: ExpenseDialogProps) {
  const { form, setField, setForm } = dialog;
  const [showClosed, setShowClosed] = React.useState(false);
  // The owner's own categories live on the expenses that use them.
  const categoryOptions = React.useMemo(() => {
    const names = dialog.open ? expenseCategories(expenses.map((e) => e.category ?? '')) : [];
    if (form.category.trim() && !names.some((n) => n.toLowerCase() === form.category.trim().toLowerCase())) names.push(form.category.trim());
    return [...names.map((name) => ({ value: name, label: name })), { value: ADD_CATEGORY, label: '+ Add category…' }];
  }, [dialog.open, expenses, form.category]);
  const vendorOptions = React.useMemo(() => [{ value: NO_VENDOR, label: '— none —' }, ...byName(vendors).map((v) => ({ value: String(v.id), label: v.name }))], [vendors]);
  const pondOptions = React.useMemo(() => byName(ponds).map((p) => ({ value: String(p.id), label: p.name })), [ponds]);
  const stockOptions = React.useMemo(
    () =>
      pickableStocks(byName(products), showClosed, form.productId).map((p) => ({
        value: String(p.id),
        label: `${p.name}${p.pondName ? ` (${p.pondName})` : ''}${isClosed(p) ? ' — harvested' : ''}`,
      })),
    [products, showClosed, form.productId],
  );
  const problems = expenseProblems(form);

  const save = async () => {
    const fields = expenseToWrite(form, { ponds, products, vendors });
    if (editing) await updateExpense(editing.id, fields);
    else await addExpense(fields);
  };

  return (
    <RecordDialog
      dialog={dialog}
      title={editing ? 'Edit Expense' : 'New Expense'}
      saveLabel={editing ? 'Update' : 'Save'}
      canSave={problems.length === 0}
      onSave={save}
      successText={editing ? 'Expense updated' : 'Expense recorded'}
      className="max-h-[95vh] overflow-y-auto sm:max-w-2xl"
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <DateField label="Date" value={form.date} onChange={(date) => setField('date', date)} format={longDate} />
        {form.newCategory ? (
          <div className="grid gap-1">
            <TextField label="New category" placeholder="e.g. Security" value={form.category} onValueChange={(v) => setField('category', v)} autoFocus />
            <Button type="button" variant="link" size="sm" className="h-auto justify-start p-0 text-xs" onClick={() => setForm((f) => ({ ...f, newCategory: false, category: '' }))}>
              Choose from the list
            </Button>
          </div>
        ) : (
          <PickField
            label="Category"
            value={form.category}
            onValueChange={(value) => setForm((f) => (value === ADD_CATEGORY ? { ...f, newCategory: true, category: '' } : { ...f, category: value }))}
            options={categoryOptions}
            placeholder="Select a category"
          />
        )}
        <TextField label="Amount" type="number" inputMode="decimal" step="any" min={0} placeholder="0" value={form.amount} onValueChange={(v) => setField('amount', v)} />
        <PickField label="Currency" value={form.currency} onValueChange={(v) => setField('currency', v)} options={CURRENCY_OPTIONS} />
        <PickField
          label="Vendor"
          value={form.vendorId === '' ? '' : form.vendorId}
          onValueChange={(v) => setField('vendorId', v === NO_VENDOR ? '' : v)}
          options={vendorOptions}
          placeholder="Select a vendor (optional)"
        />
        <PickField
          label="For"
          value={form.target}
          onValueChange={(v) => setForm((f) => ({ ...f, target: v as ExpenseTarget }))}
          options={TARGET_OPTIONS}
        />
        {form.target === 'pond' ? (
          <PickField label="Pond" value={form.pondId} onValueChange={(v) => setField('pondId', v)} options={pondOptions} placeholder="Select a pond" emptyText="No ponds registered." />
        ) : null}
        {form.target === 'stock' ? (
          <div className="grid gap-2">
            <PickField
              label="Fish stock"
              value={form.productId}
              onValueChange={(v) => setField('productId', v)}
              options={stockOptions}
              placeholder="Select a fish stock"
              emptyText="No fish stocks registered."
            />
            <ShowClosed checked={showClosed} onChange={setShowClosed} />
          </div>
        ) : null}
        <TextField label="Reference" placeholder="e.g. receipt number" value={form.reference} onValueChange={(v) => setField('reference', v)} fieldClassName="sm:col-start-1" />
      </div>
      <TextAreaField label="Note" value={form.note} onValueChange={(v) => setField('note', v)} rows={2} />
      {problems.length && (form.amount !== '' || form.category !== '') ? (
        <ul className="text-sm text-muted-foreground" aria-label="What is missing">
          {problems.map((problem) => (
            <li key={problem}>{problem}</li>
          ))}
        </ul>
      ) : null}
    </RecordDialog>
  );
}
