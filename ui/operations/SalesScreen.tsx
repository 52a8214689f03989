// Sales: sales listed as tinted groups of their lines, the sale dialog with each product's stock,
// the stock check, edits that replace a whole sale, deletes, and the PDF receipt of a sale.

import { DownloadIcon, PlusIcon, ReceiptIcon, XIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { HistoryDialog, type HistoryTarget } from '@/components/history-dialog';
import { PickField, PickList, TextField } from '@/components/form-fields';
import { Label } from '@/components/label';
import { PageHeader } from '@/components/page-header';
import { ShowClosed } from '@/components/show-closed';
import { RecordDialog, useRecordForm, type RecordForm } from '@/components/record-dialog';
import { columnSheet, moneyFigure, unitFigure } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import type { RegisterColumn } from '@/components/register-table';
import { mediumDate } from '@/data/date-format';
import { groupTintClass } from '@/data/group-tint';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Customer, Death, Pond, Product, Sale } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { salePriceText, saleWeightText, soldByWeight } from '@/data/sale-amounts';
import { productStocks } from '@/data/stock';
import { isClosed, pickableStocks } from '@/data/stockings';
import { CURRENCIES, currencyOptionLabel } from '@/data/units';
import { deleteSale, saveSale } from './commands';
import { CurrencyTotals } from './CurrencyTotals';
import { DateField } from '@/components/date-field';
import { AmountCell, RemoveLineCell } from './OperationFields';
import { byName, newestFirst } from './entries';
import { GroupedTable, GroupHeader } from './GroupedTable';
import {
  blankSaleForm,
  blankSaleLine,
  deleteSaleQuestion,
  productsForPond,
  saleFormComplete,
  saleFormFrom,
  saleFormLineTotal,
  saleFormTotal,
  saleGroups,
  saleKey,
  saleLineCount,
  saleLineTotal,
  saleRecords,
  saleSavedMessage,
  saleStockProblem,
  stockCheckBase,
  stockColumnText,
  SALE_WEIGHT_UNITS,
  type SaleForm,
  type SaleFormLine,
  type SaleGroup,
  type SaleWeightUnit,
} from './sale-invoices';
import { WriteButton } from '@/components/write-gate';
import { PaymentDialog, PaymentsButton } from './PaymentDialog';
import { invoiceTerms, termsProblem } from './payment-terms';
import { keepsState, StateBadge, StateFilterControl, type StateFilter } from './StateBadge';
import { TermsFields } from './TermsFields';
import { useDueDays, useMoneyOwed } from '@/data/use-money-owed';

const CURRENCY_OPTIONS = CURRENCIES.map((currency) => ({ value: currency.code, label: currencyOptionLabel(currency) }));
/** A line is sold by count, or by weight entered in one of the weight units. */
const SOLD_BY_OPTIONS = [{ value: 'count', label: 'Count' }, ...SALE_WEIGHT_UNITS.map((unit) => ({ value: unit, label: `Weight, ${unit.toLowerCase()}` }))];

const LINE_COLUMNS: RegisterColumn<Sale>[] = [
  { key: 'pond', header: 'Pond', fold: 1, cell: (line) => line.pondName || '—' },
  { key: 'product', header: 'Product', cell: (line) => line.productName ?? '' },
  { key: 'qty', header: 'Qty Sold', className: 'text-end', cell: (line) => plainFigure(line.quantitySold ?? 0), value: (line) => line.quantitySold ?? 0 },
  {
    key: 'weight',
    header: 'Weight Sold',
    fold: 4,
    className: 'text-end',
    cell: (line) => saleWeightText(line) || '—',
    value: (line) => (soldByWeight(line) ? unitFigure(line.weightSold!, (line.weightUnit ?? 'Kg').toLowerCase(), saleWeightText(line)) : ''),
  },
  {
    key: 'price',
    header: 'Unit Price',
    fold: 3,
    className: 'text-end',
    cell: (line) => salePriceText(line),
    value: (line) => moneyFigure(line.currency, line.salesPrice ?? 0, salePriceText(line)),
  },
  {
    key: 'total',
    header: 'Total Price',
    className: 'text-end',
    cell: (line) => <span className="font-semibold">{moneyText(line.currency, saleLineTotal(line))}</span>,
    value: (line) => moneyFigure(line.currency, saleLineTotal(line), moneyText(line.currency, saleLineTotal(line))),
  },
  { key: 'currency', header: 'Currency', fold: 2, cell: (line) => line.currency },
];

/** The listed lines as a spreadsheet gets them: each with its sale's date, number and customer. */
const SHEET_COLUMNS: RegisterColumn<Sale>[] = [
  { key: 'date', header: 'Date', cell: (line) => mediumDate(line.createdAt) },
  { key: 'sale', header: 'Sales ID', cell: (line) => line.salesId || '—' },
  { key: 'customer', header: 'Customer', cell: (line) => line.customerName ?? '' },
  ...LINE_COLUMNS,
];

const linesOf = (group: SaleGroup) => group.lines;
const groupKeyOf = (group: SaleGroup) => group.key;
const lineKeyOf = (line: Sale) => line.id;
const tintOf = (group: SaleGroup) => groupTintClass(group.key);

export function SalesScreen() {
  const { rows: sales, loading } = useStoreRows('sales');
  const { rows: customers } = useStoreRows('customers');
  const { rows: products } = useStoreRows('products');
  const { rows: ponds } = useStoreRows('ponds');
  const { rows: deaths } = useStoreRows('deaths');

  const owed = useMoneyOwed('received');
  const [stateFilter, setStateFilter] = React.useState<StateFilter>('');
  const allGroups = React.useMemo(() => saleGroups(newestFirst(sales)), [sales]);
  const stateOf = (group: SaleGroup) => owed.invoiceOf(group.first.id, group.first.salesId)?.state;
  const groups = React.useMemo(
    () => (stateFilter === '' ? allGroups : allGroups.filter((group) => keepsState(stateFilter, stateOf(group)))),
    [allGroups, stateFilter, owed],
  );
  const days = useDueDays();
  const dialog = useRecordForm<SaleForm>(() => blankSaleForm(Date.now(), days));
  const [deleting, setDeleting] = React.useState<SaleGroup | null>(null);
  const [history, setHistory] = React.useState<HistoryTarget | null>(null);
  const [paying, setPaying] = React.useState<SaleGroup | null>(null);
  const payingInvoice = paying ? (owed.invoiceOf(paying.first.id, paying.first.salesId) ?? null) : null;

  const download = (group: SaleGroup) => {
    const invoice = owed.invoiceOf(group.first.id, group.first.salesId);
    void import('./receipt-pdf').then(({ downloadReceipt }) => downloadReceipt(group.lines, invoice));
  };

  const header = (group: SaleGroup) => {
    const invoice = owed.invoiceOf(group.first.id, group.first.salesId);
    return (
      <GroupHeader
        badge={`Sales #${group.first.salesId || '—'}`}
        state={invoice ? <StateBadge state={invoice.state} days={invoice.daysOverdue} /> : null}
        date={mediumDate(group.first.createdAt)}
        details={[`· ${group.first.customerName ?? ''}`, saleLineCount(group)]}
        totals={<CurrencyTotals totals={group.totals} />}
        onHistory={() => setHistory({ title: `Sales #${group.first.salesId || '—'}`, store: 'sales', ids: group.lines.map((l) => l.id), followReplaced: true })}
        onEdit={() => dialog.openEdit(group.first.id, saleFormFrom(group))}
        onDelete={() => setDeleting(group)}
      >
        {invoice?.dueDate !== undefined ? <PaymentsButton onClick={() => setPaying(group)} /> : null}
        <Button size="sm" aria-label="Download Receipt" onClick={() => download(group)}>
          <DownloadIcon aria-hidden />
          <span className="hidden xl:inline">Download Receipt</span>
        </Button>
      </GroupHeader>
    );
  };

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Sales"
        description="Record customer sales. Use the Edit button to modify an entire sale."
        action={
          <>
            <ExportButtons table={() => columnSheet('Sales', SHEET_COLUMNS, groups.flatMap(linesOf))} disabled={loading || groups.length === 0} />
            <WriteButton onClick={dialog.openNew}>
              <PlusIcon aria-hidden />
              New Sale
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <div>
          <StateFilterControl value={stateFilter} onChange={setStateFilter} />
        </div>
        <GroupedTable
          label="Sales"
          groups={groups}
          groupKey={groupKeyOf}
          linesOf={linesOf}
          lineKey={lineKeyOf}
          header={header}
          tint={tintOf}
          columns={LINE_COLUMNS}
          emptyIcon={ReceiptIcon}
          emptyText={stateFilter === '' ? 'No sales recorded yet.' : 'No sales in this state.'}
          loading={loading}
          dividers
        />
      </div>
      <SaleDialog dialog={dialog} sales={sales} customers={customers} products={products} ponds={ponds} deaths={deaths} />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      <PaymentDialog side="received" invoice={payingInvoice} onClose={() => setPaying(null)} />
      <ConfirmDelete
        question={deleting ? deleteSaleQuestion(deleting) : null}
        onConfirm={() => deleteSale(deleting!.lines.map((line) => line.id))}
        successText="Sale removed"
        onClose={() => setDeleting(null)}
      />
    </div>
  );
}

interface SaleDialogProps {
  dialog: RecordForm<SaleForm>;
  sales: readonly Sale[];
  customers: readonly Customer[];
  products: readonly Product[];
  ponds: readonly Pond[];
  deaths: readonly Death[];
}

function SaleDialog({ dialog, sales, customers, products, ponds, deaths }: SaleDialogProps) {
  const { form, setField, setForm } = dialog;
  const editing = form.editingKey !== null;
  const [showClosed, setShowClosed] = React.useState(false);
  const customerOptions = React.useMemo(() => byName(customers).map((c) => ({ value: String(c.id), label: c.name })), [customers]);
  const pondOptions = React.useMemo(() => byName(ponds).map((p) => ({ value: String(p.id), label: p.name })), [ponds]);
  const sortedProducts = React.useMemo(() => byName(products), [products]);
  const productById = React.useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  // The Stock column counts every stored line, those of the sale being edited included.
  const stocks = React.useMemo(() => (dialog.open ? productStocks(products, sales, deaths) : null), [dialog.open, products, sales, deaths]);

  const setLine = (key: string, change: Partial<SaleFormLine>) =>
    setForm((f) => ({ ...f, lines: f.lines.map((line) => (line.key === key ? { ...line, ...change } : line)) }));

  const save = async () => {
    const customer = customers.find((c) => String(c.id) === form.customerId);
    // Thrown, a message shows as a red notification and the dialog stays open with its entries.
    if (!customer) throw new Error('Pick a customer');
    const problem = saleStockProblem(form.lines, productById, stockCheckBase(sales, form.editingKey), deaths);
    if (problem) throw new Error(problem);
    const total = saleFormTotal(form.lines);
    const termsText = form.terms ? termsProblem(form.terms, total, form.date) : null;
    if (termsText) throw new Error(termsText);
    const terms = form.terms ? invoiceTerms(form.terms, total, { kind: 'received', number: form.salesId.trim(), currency: form.currency, date: form.date }) : { dueDate: form.dueDate, paidNow: null };
    const records = saleRecords(form, customer, new Map(ponds.map((p) => [p.id, p])), productById, terms.dueDate);
    const old = form.editingKey === null ? null : sales.filter((line) => saleKey(line) === form.editingKey).map((line) => line.id);
    await saveSale(old, records, terms.paidNow);
  };

  return (
    <RecordDialog
      dialog={dialog}
      title={editing ? 'Edit Sale' : 'New Sale'}
      saveLabel={editing ? 'Update Sale' : 'Submit Sale'}
      canSave={saleFormComplete(form)}
      onSave={save}
      successText={saleSavedMessage(form.salesId, form.lines.length, editing)}
      className="max-h-[95vh] overflow-y-auto sm:max-w-6xl"
    >
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <TextField
          label="Sales ID"
          placeholder="e.g. SALE-1001"
          className="font-mono"
          value={form.salesId}
          onValueChange={(value) => setField('salesId', value)}
        />
        <PickField
          label="Customer"
          value={form.customerId}
          onValueChange={(value) => setField('customerId', value)}
          options={customerOptions}
          placeholder="Select customer"
          emptyText="No customers yet."
        />
        <PickField label="Currency" value={form.currency} onValueChange={(value) => setField('currency', value)} options={CURRENCY_OPTIONS} />
        <DateField label="Date" value={form.date} onChange={(date) => setField('date', date)} format={mediumDate} />
      </div>
      <div className="flex items-center justify-between gap-3">
        <Label>Items</Label>
        <ShowClosed checked={showClosed} onChange={setShowClosed} className="ms-2 me-auto" />
        <Button type="button" size="sm" variant="outline" onClick={() => setForm((f) => ({ ...f, lines: [...f.lines, blankSaleLine(f.lines)] }))}>
          <PlusIcon aria-hidden />
          Add Item
        </Button>
      </div>
      <div className="overflow-x-auto rounded-md border">
        <table className="w-full text-sm" aria-label="Sale lines">
          <thead className="bg-muted/40">
            <tr>
              <th className="px-2 py-2 text-start font-medium">Pond</th>
              <th className="px-2 py-2 text-start font-medium">Product</th>
              <th className="px-2 py-2 text-start font-medium">Sold by</th>
              <th className="px-2 py-2 text-end font-medium">Quantity</th>
              <th className="px-2 py-2 text-end font-medium">Weight</th>
              <th className="px-2 py-2 text-end font-medium">Unit Price</th>
              <th className="px-2 py-2 text-end font-medium">Total Price</th>
              <th className="px-2 py-2 text-end font-medium">Stock</th>
              <th className="w-10" aria-label="Remove" />
            </tr>
          </thead>
          <tbody>
            {form.lines.map((line) => {
              const productOptions = productsForPond(pickableStocks(sortedProducts, showClosed, line.productId), line.pondId).map((p) => ({
                value: String(p.id),
                label: isClosed(p) ? `${p.name} — harvested` : p.name,
              }));
              const stock = line.productId === '' ? undefined : stocks?.get(Number(line.productId));
              return (
                <tr key={line.key} className="border-t">
                  <td className="min-w-32 px-2 py-1.5">
                    <PickList
                      aria-label="Pond"
                      value={line.pondId}
                      onValueChange={(value) => setLine(line.key, { pondId: value, productId: '' })}
                      options={pondOptions}
                      placeholder="Pond"
                      className="w-full"
                    />
                  </td>
                  <td className="min-w-32 px-2 py-1.5">
                    <PickList
                      aria-label="Product"
                      value={line.productId}
                      onValueChange={(value) => setLine(line.key, { productId: value })}
                      options={productOptions}
                      placeholder="Product"
                      className="w-full"
                    />
                  </td>
                  <td className="px-2 py-1.5">
                    <PickList
                      aria-label="Sold by"
                      value={line.byWeight ? line.weightUnit : 'count'}
                      onValueChange={(value) =>
                        setLine(line.key, value === 'count' ? { byWeight: false } : { byWeight: true, weightUnit: value as SaleWeightUnit })
                      }
                      options={SOLD_BY_OPTIONS}
                      className="w-28"
                    />
                  </td>
                  <AmountCell label="Quantity" value={line.quantity} onChange={(quantity) => setLine(line.key, { quantity })} end />
                  {line.byWeight ? (
                    <AmountCell label="Weight" value={line.weight} onChange={(weight) => setLine(line.key, { weight })} end />
                  ) : (
                    <td className="px-2 py-1.5 text-end text-muted-foreground">—</td>
                  )}
                  <AmountCell
                    label={line.byWeight ? 'Price per kg' : 'Unit Price'}
                    value={line.unitPrice}
                    onChange={(unitPrice) => setLine(line.key, { unitPrice })}
                    end
                  />
                  <td className="px-2 py-1.5 text-end whitespace-nowrap">{moneyText(form.currency, saleFormLineTotal(line))}</td>
                  <td className="px-2 py-1.5 text-end whitespace-nowrap" data-testid="stock">
                    {stockColumnText(stock)}
                  </td>
                  <RemoveLineCell icon={XIcon} disabled={form.lines.length === 1} onRemove={() => setForm((f) => ({ ...f, lines: f.lines.filter((l) => l.key !== line.key) }))} />
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <p className="text-end font-bold" data-testid="sale-total">
        Total: {moneyText(form.currency, saleFormTotal(form.lines))}
      </p>
      {form.terms ? (
        <TermsFields terms={form.terms} total={saleFormTotal(form.lines)} currency={form.currency} onChange={(terms) => setField('terms', terms)} />
      ) : form.dueDate !== undefined ? (
        <div className="grid gap-4 sm:grid-cols-3">
          <DateField label="Due date" value={form.dueDate} onChange={(dueDate) => setField('dueDate', dueDate)} format={mediumDate} />
        </div>
      ) : null}
    </RecordDialog>
  );
}
