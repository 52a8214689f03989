import { PackageIcon } from 'lucide-react';
import * as React from 'react';
import type { RegisterColumn } from '@/components/register-table';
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
      { key: 'name', header: 'Name', cellClassName: 'font-medium', cell: (item) => item.name },
      { key: 'weight', header: 'Weight', cell: (item) => plainFigure(item.weight) },
      { key: 'unit', header: 'Unit', cell: (item) => item.unit },
      { key: 'quantity', header: 'Quantity', cellClassName: 'text-muted-foreground', cell: (item) => texts(item).quantity },
      { key: 'remainingQty', header: 'Remaining Qty', cell: (item) => texts(item).remainingQty },
      { key: 'remainingWeight', header: 'Remaining Weight', cell: (item) => texts(item).remainingWeight },
      { key: 'avgCost', header: 'Avg Cost', cellClassName: 'text-muted-foreground', cell: (item) => texts(item).avgCost },
      { key: 'totalCost', header: 'Total Cost', cellClassName: 'font-bold', cell: (item) => texts(item).totalCost },
    ];
  }, [figures]);

  const footer =
    totals.length > 0 ? (
      <TableFooter>
        <TableRow className="hover:bg-transparent">
          <TableCell colSpan={7} className="px-3 text-end font-bold">
            Grand Total
          </TableCell>
          <TableCell colSpan={2} className="px-3 font-bold" data-testid="grand-total">
            {totals.map((total) => (
              <div key={total.currency}>{moneyText(total.currency, total.sum)}</div>
            ))}
          </TableCell>
        </TableRow>
      </TableFooter>
    ) : null;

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
