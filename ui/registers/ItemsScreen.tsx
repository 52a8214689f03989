import { PackageIcon } from 'lucide-react';
import * as React from 'react';
import { moneyFigure, unitFigure } from '@/components/export/column-sheet';
import { CELL_PADDING, type RegisterColumn, type TableLayout } from '@/components/register-table';
import { cn } from '@/components/utils';
import { TextField, PickField } from '@/components/form-fields';
import { TableCell, TableFooter, TableRow } from '@/components/table';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import type { Item } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { itemFigures } from '@/data/stock';
import { ITEM_UNITS } from '@/data/units';
import { canSaveItem, clearItemForm, ITEM_FIELDS, grandTotal, itemFigureTexts, itemFormOf, itemToWrite, type ItemForm } from './items';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { unitChoices } from './register-rows';
import { LABELS } from '@/i18n/labels';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  description: { id: 'reg.items.description', defaultMessage: 'Catalog of all inventory items. Quantity & cost are derived from purchases.' },
  newLabel: { id: 'reg.items.new', defaultMessage: 'New Item' },
  emptyText: { id: 'reg.items.empty', defaultMessage: 'No items registered yet.' },
  createTitle: { id: 'reg.items.createTitle', defaultMessage: 'Register New Item' },
  editTitle: { id: 'reg.items.editTitle', defaultMessage: 'Edit Item' },
  added: { id: 'reg.items.added', defaultMessage: 'Item registered' },
  updated: { id: 'reg.items.updated', defaultMessage: 'Item updated' },
  deleted: { id: 'reg.items.deleted', defaultMessage: 'Item deleted' },
  confirmDelete: { id: 'reg.items.confirmDelete', defaultMessage: 'Delete this item?' },
  gone: { id: 'reg.items.gone', defaultMessage: 'This item no longer exists; it was deleted meanwhile.' },
  remainingQty: { id: 'reg.items.remainingQty', defaultMessage: 'Remaining Qty' },
  remainingWeight: { id: 'reg.items.remainingWeight', defaultMessage: 'Remaining Weight' },
  avgCost: { id: 'reg.items.avgCost', defaultMessage: 'Avg Cost' },
  totalCost: { id: 'reg.items.totalCost', defaultMessage: 'Total Cost' },
  grandTotal: { id: 'reg.items.grandTotal', defaultMessage: 'Grand Total' },
  itemNameExample: { id: 'reg.items.itemNameExample', defaultMessage: 'e.g. Catfish Feed' },
  trackedNote: { id: 'reg.items.trackedNote', defaultMessage: 'Quantity & cost are tracked automatically through Purchase records.' },
});

const TEXTS: RegisterTexts = { ...m, title: LABELS['Register Items'], tableLabel: LABELS.Items };

export function ItemsScreen() {
  const { t } = useLanguage();
  const items = useStoreRows('items').rows;
  const { rows: purchases, loading: purchasesLoading } = useStoreRows('purchases');
  const { rows: allocations, loading: allocationsLoading } = useStoreRows('feed');
  const figures = React.useMemo(() => itemFigures(items, purchases, allocations), [items, purchases, allocations]);
  const totals = React.useMemo(() => grandTotal(purchases, figures.totals), [purchases, figures]);

  const columns = React.useMemo<RegisterColumn<Item>[]>(() => {
    const texts = (item: Item) => itemFigureTexts(item, figures.totals.get(item.id), figures.stocks.get(item.id));
    return [
      {
        key: 'name',
        header: t('Name'),
        cellClassName: 'font-medium',
        pinned: 'start',
        wrap: true,
        value: (item) => item.name,
        cell: (item) => <span title={item.name}>{item.name}</span>,
      },
      { key: 'weight', header: t(ITEM_FIELDS.weight), fold: 2, cell: (item) => plainFigure(item.weight), value: (item) => item.weight },
      { key: 'unit', header: t('Unit'), fold: 1, cell: (item) => item.unit },
      {
        key: 'quantity',
        header: t('Quantity'),
        fold: 3,
        cellClassName: 'text-muted-foreground',
        cell: (item) => texts(item).quantity,
        value: (item) => figures.totals.get(item.id)?.totalQty ?? 0,
      },
      { key: 'remainingQty', header: t(m.remainingQty), cell: (item) => texts(item).remainingQty, value: (item) => Number(texts(item).remainingQty) },
      {
        key: 'remainingWeight',
        header: t(m.remainingWeight),
        fold: 4,
        cell: (item) => texts(item).remainingWeight,
        value: (item) => unitFigure(figures.stocks.get(item.id)?.remainingWeight ?? 0, item.unit, texts(item).remainingWeight),
      },
      {
        key: 'avgCost',
        header: t(m.avgCost),
        cellClassName: 'text-muted-foreground',
        cell: (item) => texts(item).avgCost,
        value: (item) => {
          const bought = figures.totals.get(item.id);
          return bought ? moneyFigure(bought.currency, Math.round(bought.avgCost * 100) / 100, texts(item).avgCost) : '—';
        },
      },
      {
        key: 'totalCost',
        header: t(m.totalCost),
        cellClassName: 'font-bold',
        cell: (item) => texts(item).totalCost,
        value: (item) => {
          const bought = figures.totals.get(item.id);
          return bought ? moneyFigure(bought.currency, bought.totalCost, texts(item).totalCost) : '—';
        },
      },
    ];
  }, [figures, t]);

  const sheetTotals = React.useMemo(
    () => totals.map((total, index) => [index === 0 ? t(m.grandTotal) : '', '', '', '', '', '', '', moneyFigure(total.currency, total.sum, moneyText(total.currency, total.sum))]),
    [totals, t],
  );

  const sums = (
    <div data-testid="grand-total">
      {totals.map((total) => (
        <div key={total.currency}>{moneyText(total.currency, total.sum)}</div>
      ))}
    </div>
  );
  // Beside the columns they total while the table fits its card; when it scrolls sideways, the
  // label and the sums stay together at the start, in view with the pinned names.
  const footer = (layout: TableLayout) =>
    totals.length === 0 ? null : (
      <TableFooter>
        <TableRow className="hover:bg-transparent">
          {layout.overflows ? (
            <TableCell colSpan={layout.columnCount} className="p-0 font-bold">
              <div className="sticky start-0 flex w-fit items-start gap-4 px-3 py-2">
                <span>{t(m.grandTotal)}</span>
                {sums}
              </div>
            </TableCell>
          ) : (
            <>
              <TableCell colSpan={layout.columnCount - 2} className={cn(CELL_PADDING, 'text-end font-bold')}>
                {t(m.grandTotal)}
              </TableCell>
              <TableCell colSpan={2} className={cn(CELL_PADDING, 'font-bold')}>
                {sums}
              </TableCell>
            </>
          )}
        </TableRow>
      </TableFooter>
    );

  return (
    <RegisterScreen<'items', ItemForm>
      store="items"
      texts={TEXTS}
      icon={PackageIcon}
      clearForm={clearItemForm}
      formOf={itemFormOf}
      canSave={canSaveItem}
      toWrite={(form, existing) => itemToWrite(form, existing?.createdAt ?? Date.now())}
      columns={columns}
      periodFilter
      footer={footer}
      sheetTotals={sheetTotals}
      figuresLoading={purchasesLoading || allocationsLoading}
      renderFields={({ form, setField }) => (
        <>
          <TextField label={t(ITEM_FIELDS.itemName)} placeholder={t(m.itemNameExample)} value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <div className="grid grid-cols-2 gap-4">
            <TextField
              label={t(ITEM_FIELDS.weight)}
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={form.weight}
              onValueChange={(v) => setField('weight', v)}
            />
            <PickField label={t('Unit')} value={form.unit} onValueChange={(v) => setField('unit', v)} options={unitChoices(ITEM_UNITS, form.unit)} />
          </div>
          <p className="text-xs text-muted-foreground">{t(m.trackedNote)}</p>
        </>
      )}
    />
  );
}
