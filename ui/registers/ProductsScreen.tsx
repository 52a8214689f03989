import { FishIcon, PackageCheckIcon, RotateCcwIcon } from 'lucide-react';
import * as React from 'react';
import { Badge } from '@/components/badge';
import { readDecimal } from '@/components/decimal-entry';
import { PickField, TextAreaField, TextField } from '@/components/form-fields';
import { RecordDialog, useRecordForm } from '@/components/record-dialog';
import type { RegisterColumn } from '@/components/register-table';
import { cn } from '@/components/utils';
import { format } from 'date-fns';
import { DEATH_CAUSES } from '@/data/death-causes';
import { mediumDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import { lastReadingBefore, readingFiguresText, waterRangesOf } from '@/data/water';
import type { Product } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { productStocks } from '@/data/stock';
import { closeStocking, recordDeath, reopenStocking } from './commands';
import {
  closedText,
  closeProblem,
  canSaveDeath,
  canSaveProduct,
  clearProductForm,
  deathDescription,
  deathRecordedText,
  deathToWrite,
  isLowStock,
  productFormOf,
  productToWrite,
  type ProductForm,
} from './products';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { SamplingsDialog } from './SamplingsDialog';
import { WriteButton } from '@/components/write-gate';
import { DateField } from '@/components/date-field';
import { runWrite } from '@/components/record-dialog';
import { ShowClosed } from '@/components/show-closed';
import { isClosed } from '@/data/stockings';

const TEXTS: RegisterTexts = {
  title: 'Register Product',
  description: 'Product in this case are fishes in the pool. Tracks Total, Sold, Dead and Remaining stock.',
  newLabel: 'New Product',
  tableLabel: 'Products',
  emptyText: 'No products registered yet.',
  createTitle: 'Register Product',
  editTitle: 'Edit Product',
  dialogDescription: 'Product in this case are fishes in the pool.',
  added: 'Product registered',
  updated: 'Product updated',
  deleted: 'Product deleted',
  confirmDelete: 'Delete this product? (sales/death history is preserved)',
  gone: 'This product no longer exists; it was deleted meanwhile.',
};

/** Names compared by UTF-16 code units, as the store's name index orders them. */
const byName = (a: { name: string }, b: { name: string }) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);

interface DeathForm {
  product: Product | null;
  number: string;
  cause: string;
  note: string;
}

const clearDeathForm = (): DeathForm => ({ product: null, number: '', cause: '', note: '' });

const CAUSE_OPTIONS = DEATH_CAUSES.map((c) => ({ value: c.value, label: c.label }));

interface CloseForm {
  product: Product | null;
  date: number;
}

const clearCloseForm = (): CloseForm => ({ product: null, date: Date.now() });
const isOpen = (product: Product) => !isClosed(product);

const EXTRA_ACTION = 'h-7 px-2 text-xs @max-2xl:h-5 @max-2xl:px-1.5 @max-2xl:text-[11px]';
/** As the row's own icon buttons are sized in a narrow card. */
const ICON_ACTION = '@max-2xl:size-[22px] @max-2xl:[&_svg]:size-3.5';

export function ProductsScreen() {
  const products = useStoreRows('products').rows;
  const ponds = useStoreRows('ponds').rows;
  const { rows: sales, loading: salesLoading } = useStoreRows('sales');
  const { rows: deaths, loading: deathsLoading } = useStoreRows('deaths');
  const stocks = React.useMemo(() => productStocks(products, sales, deaths), [products, sales, deaths]);
  const pondOptions = React.useMemo(() => [...ponds].sort(byName).map((pond) => ({ value: String(pond.id), label: pond.name })), [ponds]);

  const samplings = useStoreRows('samplings').rows;
  const readings = useStoreRows('waterReadings').rows;
  const settings = useStoreRows('settings').rows;
  const [sampled, setSampled] = React.useState<Product | null>(null);

  const death = useRecordForm(clearDeathForm);
  // Every way of closing the death dialog clears it, "Cancel" included.
  const deathDialog = { ...death, cancel: death.dismiss };
  const deathProduct = death.form.product;
  // What the pond's water last said before these deaths, which is often why they died.
  const waterBefore = React.useMemo(() => {
    if (!death.open || deathProduct?.pondId === undefined) return null;
    const reading = lastReadingBefore(readings, deathProduct.pondId, Date.now());
    return reading ? `${mediumDate(reading.createdAt)} ${format(reading.createdAt, 'HH:mm')}: ${readingFiguresText(reading, waterRangesOf(settings[0]))}` : null;
  }, [death.open, deathProduct, readings, settings]);

  const [showClosed, setShowClosed] = React.useState(false);
  const close = useRecordForm(clearCloseForm);
  const closing = close.form.product;
  const closingProblem = closing ? closeProblem(closing, close.form.date) : null;

  const columns = React.useMemo<RegisterColumn<Product>[]>(() => {
    const stock = (product: Product) => stocks.get(product.id) ?? { total: 0, sold: 0, dead: 0, remaining: 0 };
    return [
      { key: 'name', header: 'Product (Fish in Pool)', cellClassName: 'font-medium', wrap: true, cell: (product) => product.name },
      { key: 'pond', header: 'Pond', wrap: true, fold: 1, cell: (product) => product.pondName || '—' },
      { key: 'total', header: 'Total', className: 'text-end', cell: (product) => plainFigure(product.quantity ?? 0), value: (product) => product.quantity ?? 0 },
      { key: 'sold', header: 'Sold', className: 'text-end', cellClassName: 'text-muted-foreground', cell: (product) => plainFigure(stock(product).sold), value: (product) => stock(product).sold },
      { key: 'dead', header: 'Dead', className: 'text-end', cellClassName: 'text-muted-foreground', cell: (product) => plainFigure(stock(product).dead), value: (product) => stock(product).dead },
      {
        key: 'remaining',
        header: 'Remaining',
        className: 'text-end',
        cellClassName: 'font-bold',
        value: (product) => stock(product).remaining,
        cell: (product) => {
          const figures = stock(product);
          const low = isLowStock(figures);
          return (
            <span className={cn(low && 'text-destructive')} data-low-stock={low || undefined}>
              {plainFigure(figures.remaining)}
            </span>
          );
        },
      },
      // After the figures, so the stock columns keep their places.
      {
        key: 'cycle',
        header: 'Cycle',
        wrap: true,
        fold: 2,
        cell: (product) => <span className={cn(isClosed(product) && 'text-muted-foreground')}>{closedText(product)}</span>,
        value: (product) => closedText(product),
      },
    ];
  }, [stocks]);

  const rowActions = React.useCallback(
    (product: Product) =>
      // A harvested stock has no deaths or samplings to record; it can only be opened again. Both
      // are icon buttons beside History, so a row keeps its height in a narrow card.
      isClosed(product) ? (
        <WriteButton
          variant="ghost"
          size="icon-sm"
          aria-label="Reopen"
          title="Reopen: the stock is back in the pond"
          className={ICON_ACTION}
          onClick={() => void runWrite(() => reopenStocking(product.id), `${product.name} is open again`)}
        >
          <RotateCcwIcon aria-hidden />
        </WriteButton>
      ) : (
        <>
          {/* In a narrow card the two stack, so the figures beside the actions keep their room. */}
          <div className="flex items-center gap-1 @max-2xl:flex-col @max-2xl:items-stretch @max-2xl:gap-0.5">
            <WriteButton variant="outline" size="sm" className={EXTRA_ACTION} onClick={() => death.openEdit(product.id, { ...clearDeathForm(), product })}>
              + Dead
            </WriteButton>
            <WriteButton variant="outline" size="sm" className={EXTRA_ACTION} onClick={() => setSampled(product)}>
              Sample
            </WriteButton>
          </div>
          <WriteButton
            variant="ghost"
            size="icon-sm"
            aria-label="Mark harvested"
            title="Mark harvested"
            className={ICON_ACTION}
            onClick={() => close.openEdit(product.id, { product, date: Date.now() })}
          >
            <PackageCheckIcon aria-hidden />
          </WriteButton>
        </>
      ),
    // openEdit only sets state, so the first copy serves every row.
    [],
  );

  return (
    <RegisterScreen<'products', ProductForm>
      store="products"
      texts={TEXTS}
      icon={FishIcon}
      clearForm={clearProductForm}
      formOf={productFormOf}
      canSave={canSaveProduct}
      toWrite={(form, existing) => productToWrite(form, ponds, existing?.createdAt ?? Date.now())}
      columns={columns}
      rowActions={rowActions}
      figuresLoading={salesLoading || deathsLoading}
      keep={showClosed ? undefined : isOpen}
      aboveTable={
        // The switch sits at the start, clear of the notices that gather at the end after a write.
        <div className="flex flex-wrap items-center gap-x-6 gap-y-2">
          <Badge variant="secondary" className="gap-1.5">
            <FishIcon aria-hidden className="size-3.5" />
            Product in this case are fishes in the pool
          </Badge>
          <ShowClosed checked={showClosed} onChange={setShowClosed} />
        </div>
      }
      renderFields={({ form, setField }) => (
        <>
          <TextField
            label="Product Name (fish in the pool)"
            placeholder="e.g. Catfish"
            value={form.name}
            onValueChange={(v) => setField('name', v)}
            autoFocus
          />
          <div className="grid grid-cols-2 gap-4">
            <TextField
              label="Quantity (initial stock)"
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={form.quantity}
              onValueChange={(v) => setField('quantity', v)}
            />
            <PickField
              label="Pond"
              placeholder="Select pond"
              emptyText="No ponds yet."
              value={form.pondId}
              onValueChange={(v) => setField('pondId', v)}
              options={pondOptions}
            />
          </div>
          <TextField
            label="Stocking weight (g per fish, optional)"
            type="number"
            inputMode="decimal"
            step="any"
            placeholder="e.g. 5"
            value={form.stockingWeight}
            onValueChange={(v) => setField('stockingWeight', v)}
          />
        </>
      )}
    >
      <RecordDialog
        dialog={deathDialog}
        title="Record Dead Fish"
        description={deathDescription(deathProduct)}
        saveLabel="Save"
        canSave={canSaveDeath(death.form.number)}
        onSave={() => recordDeath(deathToWrite(deathProduct, death.form.number, Date.now(), death.form))}
        successText={deathRecordedText({ quantity: readDecimal(death.form.number), productName: deathProduct?.name ?? '' })}
        className="sm:max-w-sm"
      >
        <TextField
          label="Number of dead fish"
          type="number"
          inputMode="decimal"
          step="any"
          min={1}
          placeholder="e.g. 5"
          value={death.form.number}
          onValueChange={(v) => death.setField('number', v)}
          autoFocus
        />
        <PickField label="Cause (optional)" placeholder="Select cause" value={death.form.cause} onValueChange={(v) => death.setField('cause', v)} options={CAUSE_OPTIONS} />
        <TextAreaField label="Note (optional)" rows={2} value={death.form.note} onValueChange={(v) => death.setField('note', v)} />
        <p className="text-xs text-muted-foreground" data-testid="water-before-death">
          {deathProduct?.pondName ? `Last water reading of ${deathProduct.pondName}: ` : 'Last water reading of the pond: '}
          {waterBefore ?? 'none yet'}
        </p>
      </RecordDialog>
      <SamplingsDialog product={sampled} samplings={samplings} onClose={() => setSampled(null)} />
      <RecordDialog
        dialog={{ ...close, cancel: close.dismiss }}
        title="Mark harvested"
        description={closing ? `"${closing.name}" was stocked on ${mediumDate(closing.createdAt)}. Its cycle closes on the harvest date.` : undefined}
        saveLabel="Mark harvested"
        canSave={closing !== null && closingProblem === null}
        onSave={() => closeStocking(closing!.id, close.form.date)}
        successText={`${closing?.name ?? 'Stock'} marked harvested`}
        className="sm:max-w-sm"
      >
        <DateField label="Harvest date" value={close.form.date} onChange={(date) => close.setField('date', date)} format={mediumDate} />
        {closingProblem ? <p className="text-sm text-destructive">{closingProblem}</p> : null}
      </RecordDialog>
    </RegisterScreen>
  );
}
