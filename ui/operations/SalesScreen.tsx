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
import { formatMessage } from '@/i18n/catalogue';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'ops.sales.title', defaultMessage: 'Sales' },
  description: { id: 'ops.sales.description', defaultMessage: 'Record customer sales. Use the Edit button to modify an entire sale.' },
  newSale: { id: 'ops.sales.new', defaultMessage: 'New Sale' },
  editSale: { id: 'ops.sales.edit', defaultMessage: 'Edit Sale' },
  updateSale: { id: 'ops.sales.update', defaultMessage: 'Update Sale' },
  submitSale: { id: 'ops.sales.submit', defaultMessage: 'Submit Sale' },
  badge: { id: 'ops.sales.badge', defaultMessage: 'Sales #{number}' },
  downloadReceipt: { id: 'ops.sales.downloadReceipt', defaultMessage: 'Download Receipt' },
  none: { id: 'ops.sales.none', defaultMessage: 'No sales recorded yet.' },
  noneInState: { id: 'ops.sales.noneInState', defaultMessage: 'No sales in this state.' },
  removed: { id: 'ops.sales.removed', defaultMessage: 'Sale removed' },
  pickCustomer: { id: 'ops.sales.pickCustomer', defaultMessage: 'Pick a customer' },
  salesId: { id: 'ops.sales.salesId', defaultMessage: 'Sales ID' },
  salesIdHint: { id: 'ops.sales.salesIdHint', defaultMessage: 'e.g. SALE-1001' },
  customer: { id: 'ops.sales.customer', defaultMessage: 'Customer' },
  selectCustomer: { id: 'ops.sales.selectCustomer', defaultMessage: 'Select customer' },
  noCustomers: { id: 'ops.sales.noCustomers', defaultMessage: 'No customers yet.' },
  currency: { id: 'ops.sales.currency', defaultMessage: 'Currency' },
  date: { id: 'ops.sales.date', defaultMessage: 'Date' },
  items: { id: 'ops.sales.items', defaultMessage: 'Items' },
  addItem: { id: 'ops.sales.addItem', defaultMessage: 'Add Item' },
  lines: { id: 'ops.sales.lines', defaultMessage: 'Sale lines' },
  pond: { id: 'ops.sales.pond', defaultMessage: 'Pond' },
  product: { id: 'ops.sales.product', defaultMessage: 'Product' },
  soldBy: { id: 'ops.sales.soldBy', defaultMessage: 'Sold by' },
  count: { id: 'ops.sales.count', defaultMessage: 'Count', description: 'Sold by: by the number of fish' },
  weightIn: { id: 'ops.sales.weightIn', defaultMessage: 'Weight, {unit}', description: 'Sold by: by weight in a unit, e.g. "Weight, kg"' },
  quantity: { id: 'ops.sales.quantity', defaultMessage: 'Quantity' },
  weight: { id: 'ops.sales.weight', defaultMessage: 'Weight' },
  unitPrice: { id: 'ops.sales.unitPrice', defaultMessage: 'Unit Price' },
  pricePerKg: { id: 'ops.sales.pricePerKg', defaultMessage: 'Price per kg' },
  totalPrice: { id: 'ops.sales.totalPrice', defaultMessage: 'Total Price' },
  stock: { id: 'ops.sales.stock', defaultMessage: 'Stock' },
  remove: { id: 'ops.sales.remove', defaultMessage: 'Remove' },
  harvested: { id: 'ops.sales.harvested', defaultMessage: '{product} — harvested' },
  total: { id: 'ops.sales.total', defaultMessage: 'Total: {amount}' },
  dueDate: { id: 'ops.sales.dueDate', defaultMessage: 'Due date' },
  qtySold: { id: 'ops.sales.qtySold', defaultMessage: 'Qty Sold' },
  weightSold: { id: 'ops.sales.weightSold', defaultMessage: 'Weight Sold' },
});

const CURRENCY_OPTIONS = CURRENCIES.map((currency) => ({ value: currency.code, label: currencyOptionLabel(currency) }));

/** A line is sold by count, or by weight entered in one of the weight units. */
const soldByOptions = () => [
  { value: 'count', label: formatMessage(m.count) },
  ...SALE_WEIGHT_UNITS.map((unit) => ({ value: unit, label: formatMessage(m.weightIn, { unit: unit.toLowerCase() }) })),
];

/** The columns of a sale's lines, headed in the language in force. */
const lineColumns = (): RegisterColumn<Sale>[] => [
  { key: 'pond', header: formatMessage(m.pond), fold: 1, cell: (line) => line.pondName || '—' },
  { key: 'product', header: formatMessage(m.product), cell: (line) => line.productName ?? '' },
  { key: 'qty', header: formatMessage(m.qtySold), className: 'text-end', cell: (line) => plainFigure(line.quantitySold ?? 0), value: (line) => line.quantitySold ?? 0 },
  {
    key: 'weight',
    header: formatMessage(m.weightSold),
    fold: 4,
    className: 'text-end',
    cell: (line) => saleWeightText(line) || '—',
    value: (line) => (soldByWeight(line) ? unitFigure(line.weightSold!, (line.weightUnit ?? 'Kg').toLowerCase(), saleWeightText(line)) : ''),
  },
  {
    key: 'price',
    header: formatMessage(m.unitPrice),
    fold: 3,
    className: 'text-end',
    cell: (line) => salePriceText(line),
    value: (line) => moneyFigure(line.currency, line.salesPrice ?? 0, salePriceText(line)),
  },
  {
    key: 'total',
    header: formatMessage(m.totalPrice),
    className: 'text-end',
    cell: (line) => <span className="font-semibold">{moneyText(line.currency, saleLineTotal(line))}</span>,
    value: (line) => moneyFigure(line.currency, saleLineTotal(line), moneyText(line.currency, saleLineTotal(line))),
  },
  { key: 'currency', header: formatMessage(m.currency), fold: 2, cell: (line) => line.currency },
];

/** The listed lines as a spreadsheet gets them: each with its sale's date, number and customer. */
const sheetColumns = (lines: RegisterColumn<Sale>[]): RegisterColumn<Sale>[] => [
  { key: 'date', header: formatMessage(m.date), cell: (line) => mediumDate(line.createdAt) },
  { key: 'sale', header: formatMessage(m.salesId), cell: (line) => line.salesId || '—' },
  { key: 'customer', header: formatMessage(m.customer), cell: (line) => line.customerName ?? '' },
  ...lines,
];

const linesOf = (group: SaleGroup) => group.lines;
const groupKeyOf = (group: SaleGroup) => group.key;
const lineKeyOf = (line: Sale) => line.id;
const tintOf = (group: SaleGroup) => groupTintClass(group.key);

export function SalesScreen() {
  const { t } = useLanguage();
  const columns = React.useMemo(() => lineColumns(), [t]); // eslint-disable-line react-hooks/exhaustive-deps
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
        badge={t(m.badge, { number: group.first.salesId || '—' })}
        state={invoice ? <StateBadge state={invoice.state} days={invoice.daysOverdue} /> : null}
        date={mediumDate(group.first.createdAt)}
        details={[`· ${group.first.customerName ?? ''}`, saleLineCount(group)]}
        totals={<CurrencyTotals totals={group.totals} />}
        onHistory={() => setHistory({ title: t(m.badge, { number: group.first.salesId || '—' }), store: 'sales', ids: group.lines.map((l) => l.id), followReplaced: true })}
        onEdit={() => dialog.openEdit(group.first.id, saleFormFrom(group))}
        onDelete={() => setDeleting(group)}
      >
        {invoice?.dueDate !== undefined ? <PaymentsButton onClick={() => setPaying(group)} /> : null}
        <Button size="sm" aria-label={t(m.downloadReceipt)} onClick={() => download(group)}>
          <DownloadIcon aria-hidden />
          <span className="hidden xl:inline">{t(m.downloadReceipt)}</span>
        </Button>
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
            {/* The sheet's name stays 'Sales' whatever the language: it names the exported file. */}
            <ExportButtons table={() => columnSheet('Sales', sheetColumns(columns), groups.flatMap(linesOf))} disabled={loading || groups.length === 0} />
            <WriteButton onClick={dialog.openNew}>
              <PlusIcon aria-hidden />
              {t(m.newSale)}
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <div>
          <StateFilterControl value={stateFilter} onChange={setStateFilter} />
        </div>
        <GroupedTable
          label={t(m.title)}
          groups={groups}
          groupKey={groupKeyOf}
          linesOf={linesOf}
          lineKey={lineKeyOf}
          header={header}
          tint={tintOf}
          columns={columns}
          emptyIcon={ReceiptIcon}
          emptyText={t(stateFilter === '' ? m.none : m.noneInState)}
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
        successText={t(m.removed)}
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
  const { t } = useLanguage();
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
    if (!customer) throw new Error(t(m.pickCustomer));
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
      title={t(editing ? m.editSale : m.newSale)}
      saveLabel={t(editing ? m.updateSale : m.submitSale)}
      canSave={saleFormComplete(form)}
      onSave={save}
      successText={saleSavedMessage(form.salesId, form.lines.length, editing)}
      className="max-h-[95vh] overflow-y-auto sm:max-w-6xl"
    >
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <TextField
          label={t(m.salesId)}
          placeholder={t(m.salesIdHint)}
          className="font-mono"
          value={form.salesId}
          onValueChange={(value) => setField('salesId', value)}
        />
        <PickField
          label={t(m.customer)}
          value={form.customerId}
          onValueChange={(value) => setField('customerId', value)}
          options={customerOptions}
          placeholder={t(m.selectCustomer)}
          emptyText={t(m.noCustomers)}
        />
        <PickField label={t(m.currency)} value={form.currency} onValueChange={(value) => setField('currency', value)} options={CURRENCY_OPTIONS} />
        <DateField label={t(m.date)} value={form.date} onChange={(date) => setField('date', date)} format={mediumDate} />
      </div>
      <div className="flex items-center justify-between gap-3">
        <Label>{t(m.items)}</Label>
        <ShowClosed checked={showClosed} onChange={setShowClosed} className="ms-2 me-auto" />
        <Button type="button" size="sm" variant="outline" onClick={() => setForm((f) => ({ ...f, lines: [...f.lines, blankSaleLine(f.lines)] }))}>
          <PlusIcon aria-hidden />
          {t(m.addItem)}
        </Button>
      </div>
      <div className="overflow-x-auto rounded-md border">
        <table className="w-full text-sm" aria-label={t(m.lines)}>
          <thead className="bg-muted/40">
            <tr>
              <th className="px-2 py-2 text-start font-medium">{t(m.pond)}</th>
              <th className="px-2 py-2 text-start font-medium">{t(m.product)}</th>
              <th className="px-2 py-2 text-start font-medium">{t(m.soldBy)}</th>
              <th className="px-2 py-2 text-end font-medium">{t(m.quantity)}</th>
              <th className="px-2 py-2 text-end font-medium">{t(m.weight)}</th>
              <th className="px-2 py-2 text-end font-medium">{t(m.unitPrice)}</th>
              <th className="px-2 py-2 text-end font-medium">{t(m.totalPrice)}</th>
              <th className="px-2 py-2 text-end font-medium">{t(m.stock)}</th>
              <th className="w-10" aria-label={t(m.remove)} />
            </tr>
          </thead>
          <tbody>
            {form.lines.map((line) => {
              const productOptions = productsForPond(pickableStocks(sortedProducts, showClosed, line.productId), line.pondId).map((p) => ({
                value: String(p.id),
                label: isClosed(p) ? t(m.harvested, { product: p.name }) : p.name,
              }));
              const stock = line.productId === '' ? undefined : stocks?.get(Number(line.productId));
              return (
                <tr key={line.key} className="border-t">
                  <td className="min-w-32 px-2 py-1.5">
                    <PickList
                      aria-label={t(m.pond)}
                      value={line.pondId}
                      onValueChange={(value) => setLine(line.key, { pondId: value, productId: '' })}
                      options={pondOptions}
                      placeholder={t(m.pond)}
                      className="w-full"
                    />
                  </td>
                  <td className="min-w-32 px-2 py-1.5">
                    <PickList
                      aria-label={t(m.product)}
                      value={line.productId}
                      onValueChange={(value) => setLine(line.key, { productId: value })}
                      options={productOptions}
                      placeholder={t(m.product)}
                      className="w-full"
                    />
                  </td>
                  <td className="px-2 py-1.5">
                    <PickList
                      aria-label={t(m.soldBy)}
                      value={line.byWeight ? line.weightUnit : 'count'}
                      onValueChange={(value) =>
                        setLine(line.key, value === 'count' ? { byWeight: false } : { byWeight: true, weightUnit: value as SaleWeightUnit })
                      }
                      options={soldByOptions()}
                      className="w-28"
                    />
                  </td>
                  <AmountCell label={t(m.quantity)} value={line.quantity} onChange={(quantity) => setLine(line.key, { quantity })} end />
                  {line.byWeight ? (
                    <AmountCell label={t(m.weight)} value={line.weight} onChange={(weight) => setLine(line.key, { weight })} end />
                  ) : (
                    <td className="px-2 py-1.5 text-end text-muted-foreground">—</td>
                  )}
                  <AmountCell
                    label={t(line.byWeight ? m.pricePerKg : m.unitPrice)}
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
        {t(m.total, { amount: moneyText(form.currency, saleFormTotal(form.lines)) })}
      </p>
      {form.terms ? (
        <TermsFields terms={form.terms} total={saleFormTotal(form.lines)} currency={form.currency} onChange={(terms) => setField('terms', terms)} />
      ) : form.dueDate !== undefined ? (
        <div className="grid gap-4 sm:grid-cols-3">
          <DateField label={t(m.dueDate)} value={form.dueDate} onChange={(dueDate) => setField('dueDate', dueDate)} format={mediumDate} />
        </div>
      ) : null}
    </RecordDialog>
  );
}
