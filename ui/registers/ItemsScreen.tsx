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
import { canSaveItem, clearItemForm, grandTotal, itemFigureTexts, itemFormOf, itemToWrite, type ItemForm } from './items';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { unitChoices } from './register-rows';

const TEXTS: RegisterTexts = {
  title: 'Register Items',
  description: 'Catalog of all inventory items. Quantity & cost are derived from purchases.',
  newLabel: 'New Item',
  tableLabel: 'Items',
  emptyText: 'No items registered yet.',
  createTitle: 'Register New Item',
  editTitle: 'Edit Item',
  added: 'Item registered',
  updated: 'Item updated',
  deleted: 'Item deleted',
  confirmDelete: 'Delete this item?',
  gone: 'This item no longer exists; it was deleted meanwhile.',
};

export function ItemsScreen() {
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
        header: 'Name',
        cellClassName: 'font-medium',
        pinned: 'start',
        wrap: true,
        value: (item) => item.name,
        cell: (item) => <span title={item.name}>{item.name}</span>,
      },
      { key: 'weight', header: 'Weight', fold: 2, cell: (item) => plainFigure(item.weight), value: (item) => item.weight },
      { key: 'unit', header: 'Unit', fold: 1, cell: (item) => item.unit },
      {
        key: 'quantity',
        header: 'Quantity',
        fold: 3,
        cellClassName: 'text-muted-foreground',
        cell: (item) => texts(item).quantity,
        value: (item) => figures.totals.get(item.id)?.totalQty ?? 0,
      },
      { key: 'remainingQty', header: 'Remaining Qty', cell: (item) => texts(item).remainingQty, value: (item) => Number(texts(item).remainingQty) },
      {
        key: 'remainingWeight',
        header: 'Remaining Weight',
        fold: 4,
        cell: (item) => texts(item).remainingWeight,
        value: (item) => unitFigure(figures.stocks.get(item.id)?.remainingWeight ?? 0, item.unit, texts(item).remainingWeight),
      },
      {
        key: 'avgCost',
        header: 'Avg Cost',
        cellClassName: 'text-muted-foreground',
        cell: (item) => texts(item).avgCost,
        value: (item) => {
          const bought = figures.totals.get(item.id);
          return bought ? moneyFigure(bought.currency, Math.round(bought.avgCost * 100) / 100, texts(item).avgCost) : '—';
        },
      },
      {
        key: 'totalCost',
        header: 'Total Cost',
        cellClassName: 'font-bold',
        cell: (item) => texts(item).totalCost,
        value: (item) => {
          const bought = figures.totals.get(item.id);
          return bought ? moneyFigure(bought.currency, bought.totalCost, texts(item).totalCost) : '—';
        },
      },
    ];
  }, [figures]);

  const sheetTotals = React.useMemo(
    () => totals.map((total, index) => [index === 0 ? 'Grand Total' : '', '', '', '', '', '', '', moneyFigure(total.currency, total.sum, moneyText(total.currency, total.sum))]),
    [totals],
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
                <span>Grand Total</span>
                {sums}
              </div>
            </TableCell>
          ) : (
            <>
              <TableCell colSpan={layout.columnCount - 2} className={cn(CELL_PADDING, 'text-end font-bold')}>
                Grand Total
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
          <TextField label="Item Name" placeholder="e.g. Catfish Feed" value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <div className="grid grid-cols-2 gap-4">
            <TextField
              label="Weight"
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={form.weight}
              onValueChange={(v) => setField('weight', v)}
            />
            <PickField label="Unit" value={form.unit} onValueChange={(v) => setField('unit', v)} options={unitChoices(ITEM_UNITS, form.unit)} />
          </div>
          <p className="text-xs text-muted-foreground">Quantity &amp; cost are tracked automatically through Purchase records.</p>
        </>
      )}
    />
  );
}
