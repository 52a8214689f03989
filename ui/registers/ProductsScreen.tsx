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
import { lastReadingBefore, waterRangesOf } from '@/data/water';
import type { Product } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { productStocks } from '@/data/stock';
import { closeStocking, GONE_TEXTS, recordDeath, reopenStocking } from './commands';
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
import { LABELS } from '@/i18n/labels';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { causeName, readingFiguresWords } from './water-texts';

const m = defineMessages({
  description: {
    id: 'reg.products.description',
    defaultMessage: 'Product in this case are fishes in the pool. Tracks Total, Sold, Dead and Remaining stock.',
  },
  newLabel: { id: 'reg.products.new', defaultMessage: 'New Product' },
  emptyText: { id: 'reg.products.empty', defaultMessage: 'No products registered yet.' },
  editTitle: { id: 'reg.products.editTitle', defaultMessage: 'Edit Product' },
  dialogDescription: { id: 'reg.products.dialogDescription', defaultMessage: 'Product in this case are fishes in the pool.' },
  added: { id: 'reg.products.added', defaultMessage: 'Product registered' },
  updated: { id: 'reg.products.updated', defaultMessage: 'Product updated' },
  deleted: { id: 'reg.products.deleted', defaultMessage: 'Product deleted' },
  confirmDelete: { id: 'reg.products.confirmDelete', defaultMessage: 'Delete this product? (sales/death history is preserved)' },
  nameHead: { id: 'reg.products.nameHead', defaultMessage: 'Product (Fish in Pool)' },
  sold: { id: 'reg.products.sold', defaultMessage: 'Sold' },
  dead: { id: 'reg.products.dead', defaultMessage: 'Dead' },
  remaining: { id: 'reg.products.remaining', defaultMessage: 'Remaining' },
  cycle: { id: 'reg.products.cycle', defaultMessage: 'Cycle' },
  reopen: { id: 'reg.products.reopen', defaultMessage: 'Reopen' },
  reopenHint: { id: 'reg.products.reopenHint', defaultMessage: 'Reopen: the stock is back in the pond' },
  reopened: { id: 'reg.products.reopened', defaultMessage: '{product} is open again' },
  addDead: { id: 'reg.products.addDead', defaultMessage: '+ Dead' },
  sample: { id: 'reg.products.sample', defaultMessage: 'Sample' },
  markHarvested: { id: 'reg.products.markHarvested', defaultMessage: 'Mark harvested' },
  badge: { id: 'reg.products.badge', defaultMessage: 'Product in this case are fishes in the pool' },
  nameField: { id: 'reg.products.nameField', defaultMessage: 'Product Name (fish in the pool)' },
  nameExample: { id: 'reg.products.nameExample', defaultMessage: 'e.g. Catfish' },
  quantityField: { id: 'reg.products.quantityField', defaultMessage: 'Quantity (initial stock)' },
  selectPond: { id: 'reg.products.selectPond', defaultMessage: 'Select pond' },
  noPonds: { id: 'reg.products.noPonds', defaultMessage: 'No ponds yet.' },
  stockingWeightField: { id: 'reg.products.stockingWeightField', defaultMessage: 'Stocking weight (g per fish, optional)' },
  fiveExample: { id: 'reg.products.fiveExample', defaultMessage: 'e.g. 5' },
  deathTitle: { id: 'reg.products.deathTitle', defaultMessage: 'Record Dead Fish' },
  deadCount: { id: 'reg.products.deadCount', defaultMessage: 'Number of dead fish' },
  cause: { id: 'reg.products.cause', defaultMessage: 'Cause (optional)' },
  selectCause: { id: 'reg.products.selectCause', defaultMessage: 'Select cause' },
  note: { id: 'reg.products.note', defaultMessage: 'Note (optional)' },
  lastWaterOf: { id: 'reg.products.lastWaterOf', defaultMessage: 'Last water reading of {pond}: {reading}' },
  lastWater: { id: 'reg.products.lastWater', defaultMessage: 'Last water reading of the pond: {reading}' },
  noneYet: { id: 'reg.products.noneYet', defaultMessage: 'none yet' },
  harvestDescription: {
    id: 'reg.products.harvestDescription',
    defaultMessage: '"{product}" was stocked on {date}. Its cycle closes on the harvest date.',
  },
  harvestedNotice: { id: 'reg.products.harvestedNotice', defaultMessage: '{product} marked harvested' },
  stockHarvested: { id: 'reg.products.stockHarvested', defaultMessage: 'Stock marked harvested' },
  harvestDate: { id: 'reg.products.harvestDate', defaultMessage: 'Harvest date' },
});

const TEXTS: RegisterTexts = { ...m, title: LABELS['Register Product'], tableLabel: LABELS.Products, createTitle: LABELS['Register Product'], gone: GONE_TEXTS.goneProduct };

/** Names compared by UTF-16 code units, as the store's name index orders them. */
const byName = (a: { name: string }, b: { name: string }) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);

interface DeathForm {
  product: Product | null;
  number: string;
  cause: string;
  note: string;
}

const clearDeathForm = (): DeathForm => ({ product: null, number: '', cause: '', note: '' });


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
  const { t } = useLanguage();
  const causeOptions = React.useMemo(() => DEATH_CAUSES.map((c) => ({ value: c.value, label: causeName(c.value) })), [t]); // eslint-disable-line react-hooks/exhaustive-deps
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
    return reading ? `${mediumDate(reading.createdAt)} ${format(reading.createdAt, 'HH:mm')}: ${readingFiguresWords(reading, waterRangesOf(settings[0]))}` : null;
  }, [death.open, deathProduct, readings, settings, t]);

  const [showClosed, setShowClosed] = React.useState(false);
  const close = useRecordForm(clearCloseForm);
  const closing = close.form.product;
  const closingProblem = closing ? closeProblem(closing, close.form.date) : null;

  const columns = React.useMemo<RegisterColumn<Product>[]>(() => {
    const stock = (product: Product) => stocks.get(product.id) ?? { total: 0, sold: 0, dead: 0, remaining: 0 };
    return [
      { key: 'name', header: t(m.nameHead), cellClassName: 'font-medium', wrap: true, cell: (product) => product.name },
      { key: 'pond', header: t('Pond'), wrap: true, fold: 1, cell: (product) => product.pondName || '—' },
      { key: 'total', header: t('Total'), className: 'text-end', cell: (product) => plainFigure(product.quantity ?? 0), value: (product) => product.quantity ?? 0 },
      { key: 'sold', header: t(m.sold), className: 'text-end', cellClassName: 'text-muted-foreground', cell: (product) => plainFigure(stock(product).sold), value: (product) => stock(product).sold },
      { key: 'dead', header: t(m.dead), className: 'text-end', cellClassName: 'text-muted-foreground', cell: (product) => plainFigure(stock(product).dead), value: (product) => stock(product).dead },
      {
        key: 'remaining',
        header: t(m.remaining),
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
        header: t(m.cycle),
        wrap: true,
        fold: 2,
        cell: (product) => <span className={cn(isClosed(product) && 'text-muted-foreground')}>{closedText(product)}</span>,
        value: (product) => closedText(product),
      },
    ];
  }, [stocks, t]);

  const rowActions = React.useCallback(
    (product: Product) =>
      // A harvested stock has no deaths or samplings to record; it can only be opened again. Both
      // are icon buttons beside History, so a row keeps its height in a narrow card.
      isClosed(product) ? (
        <WriteButton
          variant="ghost"
          size="icon-sm"
          aria-label={t(m.reopen)}
          title={t(m.reopenHint)}
          className={ICON_ACTION}
          onClick={() => void runWrite(() => reopenStocking(product.id), t(m.reopened, { product: product.name }))}
        >
          <RotateCcwIcon aria-hidden />
        </WriteButton>
      ) : (
        <>
          {/* In a narrow card the two stack, so the figures beside the actions keep their room. */}
          <div className="flex items-center gap-1 @max-2xl:flex-col @max-2xl:items-stretch @max-2xl:gap-0.5">
            <WriteButton variant="outline" size="sm" className={EXTRA_ACTION} onClick={() => death.openEdit(product.id, { ...clearDeathForm(), product })}>
              {t(m.addDead)}
            </WriteButton>
            <WriteButton variant="outline" size="sm" className={EXTRA_ACTION} onClick={() => setSampled(product)}>
              {t(m.sample)}
            </WriteButton>
          </div>
          <WriteButton
            variant="ghost"
            size="icon-sm"
            aria-label={t(m.markHarvested)}
            title={t(m.markHarvested)}
            className={ICON_ACTION}
            onClick={() => close.openEdit(product.id, { product, date: Date.now() })}
          >
            <PackageCheckIcon aria-hidden />
          </WriteButton>
        </>
      ),
    // openEdit only sets state, so the first copy serves every row.
    [t],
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
            {t(m.badge)}
          </Badge>
          <ShowClosed checked={showClosed} onChange={setShowClosed} />
        </div>
      }
      renderFields={({ form, setField }) => (
        <>
          <TextField
            label={t(m.nameField)}
            placeholder={t(m.nameExample)}
            value={form.name}
            onValueChange={(v) => setField('name', v)}
            autoFocus
          />
          <div className="grid grid-cols-2 gap-4">
            <TextField
              label={t(m.quantityField)}
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={form.quantity}
              onValueChange={(v) => setField('quantity', v)}
            />
            <PickField
              label={t('Pond')}
              placeholder={t(m.selectPond)}
              emptyText={t(m.noPonds)}
              value={form.pondId}
              onValueChange={(v) => setField('pondId', v)}
              options={pondOptions}
            />
          </div>
          <TextField
            label={t(m.stockingWeightField)}
            type="number"
            inputMode="decimal"
            step="any"
            placeholder={t(m.fiveExample)}
            value={form.stockingWeight}
            onValueChange={(v) => setField('stockingWeight', v)}
          />
        </>
      )}
    >
      <RecordDialog
        dialog={deathDialog}
        title={t(m.deathTitle)}
        description={deathDescription(deathProduct)}
        saveLabel={t('Save')}
        canSave={canSaveDeath(death.form.number)}
        onSave={() => recordDeath(deathToWrite(deathProduct, death.form.number, Date.now(), death.form))}
        successText={deathRecordedText({ quantity: readDecimal(death.form.number), productName: deathProduct?.name ?? '' })}
        className="sm:max-w-sm"
      >
        <TextField
          label={t(m.deadCount)}
          type="number"
          inputMode="decimal"
          step="any"
          min={1}
          placeholder={t(m.fiveExample)}
          value={death.form.number}
          onValueChange={(v) => death.setField('number', v)}
          autoFocus
        />
        <PickField label={t(m.cause)} placeholder={t(m.selectCause)} value={death.form.cause} onValueChange={(v) => death.setField('cause', v)} options={causeOptions} />
        <TextAreaField label={t(m.note)} rows={2} value={death.form.note} onValueChange={(v) => death.setField('note', v)} />
        <p className="text-xs text-muted-foreground" data-testid="water-before-death">
          {deathProduct?.pondName
            ? t(m.lastWaterOf, { pond: deathProduct.pondName, reading: waterBefore ?? t(m.noneYet) })
            : t(m.lastWater, { reading: waterBefore ?? t(m.noneYet) })}
        </p>
      </RecordDialog>
      <SamplingsDialog product={sampled} samplings={samplings} onClose={() => setSampled(null)} />
      <RecordDialog
        dialog={{ ...close, cancel: close.dismiss }}
        title={t(m.markHarvested)}
        description={closing ? t(m.harvestDescription, { product: closing.name, date: mediumDate(closing.createdAt) }) : undefined}
        saveLabel={t(m.markHarvested)}
        canSave={closing !== null && closingProblem === null}
        onSave={() => closeStocking(closing!.id, close.form.date)}
        successText={closing ? t(m.harvestedNotice, { product: closing.name }) : t(m.stockHarvested)}
        className="sm:max-w-sm"
      >
        <DateField label={t(m.harvestDate)} value={close.form.date} onChange={(date) => close.setField('date', date)} format={mediumDate} />
        {closingProblem ? <p className="text-sm text-destructive">{closingProblem}</p> : null}
      </RecordDialog>
    </RegisterScreen>
  );
}
