// The growth samplings of one product, opened by "Sample" on the products register: the list
// (newest first, narrowed by the period filter) with each sampling's average weight per fish, and
// the record dialog that adds or edits one.

import { PlusIcon, ScaleIcon } from 'lucide-react';
import * as React from 'react';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@/components/dialog';
import { PickField, TextAreaField, TextField } from '@/components/form-fields';
import { RecordDialog, useRecordForm } from '@/components/record-dialog';
import { HEADING_WRAP, RowActions } from '@/components/register-table';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { mediumDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import type { Product, Sampling } from '@/data/records';
import { SAMPLING_UNITS } from '@/data/units';
import { ALL_TIME, filterByPeriod, type PeriodFilter } from '@/components/period-filter';
import { PeriodFilterControl } from '@/components/PeriodFilterControl';
import { addSampling, deleteSampling, updateSampling } from './commands';
import { averagePreview, averageWeightText, canSaveSampling, clearSamplingForm, samplingFormOf, samplingToWrite, type SamplingForm } from './samplings';
import { WriteButton } from '@/components/write-gate';
import { Sentence, useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const UNIT_OPTIONS = SAMPLING_UNITS.map((unit) => ({ value: unit, label: unit }));

const m = defineMessages({
  title: { id: 'reg.samplings.title', defaultMessage: 'Growth Samplings' },
  descriptionOf: { id: 'reg.samplings.descriptionOf', defaultMessage: 'Fish of "{product}" caught, counted and weighed together.' },
  description: { id: 'reg.samplings.description', defaultMessage: 'Fish caught, counted and weighed together.' },
  newSampling: { id: 'reg.samplings.new', defaultMessage: 'New Sampling' },
  empty: { id: 'reg.samplings.empty', defaultMessage: 'No samplings in this period.' },
  tableLabel: { id: 'reg.samplings.tableLabel', defaultMessage: 'Samplings' },
  fishWeighedHead: { id: 'reg.samplings.fishWeighedHead', defaultMessage: 'Fish Weighed' },
  totalWeightHead: { id: 'reg.samplings.totalWeightHead', defaultMessage: 'Total Weight' },
  averageHead: { id: 'reg.samplings.averageHead', defaultMessage: 'Average per Fish' },
  note: { id: 'reg.samplings.note', defaultMessage: 'Note' },
  recordTitle: { id: 'reg.samplings.recordTitle', defaultMessage: 'Record Sampling' },
  editTitle: { id: 'reg.samplings.editTitle', defaultMessage: 'Edit Sampling' },
  recordDescription: {
    id: 'reg.samplings.recordDescription',
    defaultMessage: 'Weigh a few fish of "{product}" together and enter their number and total weight.',
  },
  recorded: { id: 'reg.samplings.recorded', defaultMessage: 'Sampling recorded' },
  updated: { id: 'reg.samplings.updated', defaultMessage: 'Sampling updated' },
  fishWeighed: { id: 'reg.samplings.fishWeighed', defaultMessage: 'Fish weighed' },
  fishWeighedExample: { id: 'reg.samplings.fishWeighedExample', defaultMessage: 'e.g. 30' },
  totalWeight: { id: 'reg.samplings.totalWeight', defaultMessage: 'Total weight' },
  average: { id: 'reg.samplings.average', defaultMessage: 'Average per fish: {average}' },
  confirmDelete: { id: 'reg.samplings.confirmDelete', defaultMessage: 'Delete this sampling?' },
  deleted: { id: 'reg.samplings.deleted', defaultMessage: 'Sampling deleted' },
});

export interface SamplingsDialogProps {
  /** The product whose samplings are shown; the dialog is open while it is not null. */
  product: Product | null;
  samplings: readonly Sampling[];
  onClose: () => void;
}

export function SamplingsDialog({ product, samplings, onClose }: SamplingsDialogProps) {
  const { t } = useLanguage();
  const [period, setPeriod] = React.useState<PeriodFilter>(ALL_TIME);
  const [deleting, setDeleting] = React.useState<Sampling | null>(null);
  const sample = useRecordForm<SamplingForm>(() => clearSamplingForm(Date.now()));

  const shown = React.useMemo(() => {
    if (product === null) return [];
    const own = samplings.filter((s) => s.productId === product.id);
    return [...filterByPeriod(own, period)].sort((a, b) => b.createdAt - a.createdAt || b.id - a.id);
  }, [samplings, product, period]);

  const close = () => {
    setPeriod(ALL_TIME);
    onClose();
  };
  const preview = averagePreview(sample.form);

  return (
    <>
      <Dialog open={product !== null} onOpenChange={(open) => !open && close()}>
        {/* Wide enough for the table with its row actions in view, also in an 800 px window. */}
        <DialogContent className="sm:max-w-3xl">
          <DialogHeader>
            <DialogTitle>{t(m.title)}</DialogTitle>
            <DialogDescription>
              {product ? t(m.descriptionOf, { product: product.name }) : t(m.description)}
            </DialogDescription>
          </DialogHeader>
          <div className="flex flex-wrap items-center justify-between gap-2">
            <PeriodFilterControl value={period} onChange={setPeriod} />
            <WriteButton onClick={sample.openNew}>
              <PlusIcon aria-hidden />
              {t(m.newSampling)}
            </WriteButton>
          </div>
          {shown.length === 0 ? (
            <div className="flex flex-col items-center gap-2 py-8 text-sm text-muted-foreground">
              <ScaleIcon aria-hidden className="size-8" />
              {t(m.empty)}
            </div>
          ) : (
            <div className="max-h-[50vh] overflow-auto rounded-md border">
              <Table aria-label={t(m.tableLabel)}>
                <TableHeader>
                  <TableRow>
                    <TableHead>{t('Date')}</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>{t(m.fishWeighedHead)}</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>{t(m.totalWeightHead)}</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>{t(m.averageHead)}</TableHead>
                    <TableHead>{t(m.note)}</TableHead>
                    <TableHead className="text-end">{t('Actions')}</TableHead>
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {shown.map((s) => (
                    <TableRow key={s.id}>
                      <TableCell>{mediumDate(s.createdAt)}</TableCell>
                      <TableCell className="text-end">{plainFigure(s.fishCount)}</TableCell>
                      <TableCell className="text-end">
                        {plainFigure(s.totalWeight)} {s.unit}
                      </TableCell>
                      <TableCell className="text-end font-bold">{averageWeightText(s)}</TableCell>
                      <TableCell className="max-w-32 truncate text-muted-foreground" title={s.note}>
                        {s.note || '—'}
                      </TableCell>
                      <TableCell>
                        <RowActions onEdit={() => sample.openEdit(s.id, samplingFormOf(s))} onDelete={() => setDeleting(s)} />
                      </TableCell>
                    </TableRow>
                  ))}
                </TableBody>
              </Table>
            </div>
          )}
        </DialogContent>
      </Dialog>

      <RecordDialog
        dialog={sample}
        title={t(sample.editingId === null ? m.recordTitle : m.editTitle)}
        description={product ? t(m.recordDescription, { product: product.name }) : undefined}
        saveLabel={t(sample.editingId === null ? 'Save' : 'Update')}
        canSave={product !== null && canSaveSampling(sample.form)}
        onSave={() => {
          const record = samplingToWrite(sample.form, product!);
          return sample.editingId === null ? addSampling(record) : updateSampling(sample.editingId, record);
        }}
        successText={t(sample.editingId === null ? m.recorded : m.updated)}
        className="sm:max-w-md"
      >
        <TextField label={t('Date')} type="date" value={sample.form.date} onValueChange={(v) => sample.setField('date', v)} />
        <div className="grid grid-cols-2 gap-4">
          <TextField
            label={t(m.fishWeighed)}
            type="number"
            inputMode="decimal"
            step="any"
            min={1}
            placeholder={t(m.fishWeighedExample)}
            value={sample.form.fishCount}
            onValueChange={(v) => sample.setField('fishCount', v)}
            autoFocus
          />
          <div className="grid grid-cols-[1fr_5rem] items-end gap-2">
            <TextField
              label={t(m.totalWeight)}
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={sample.form.totalWeight}
              onValueChange={(v) => sample.setField('totalWeight', v)}
            />
            <PickField label={t('Unit')} value={sample.form.unit} onValueChange={(v) => sample.setField('unit', v)} options={UNIT_OPTIONS} />
          </div>
        </div>
        <p className="text-sm text-muted-foreground" aria-live="polite">
          <Sentence message={m.average} values={{ average: <span className="font-bold text-foreground">{preview ?? '—'}</span> }} />
        </p>
        <TextAreaField label={t(m.note)} rows={2} value={sample.form.note} onValueChange={(v) => sample.setField('note', v)} />
      </RecordDialog>

      <ConfirmDelete
        question={deleting ? t(m.confirmDelete) : null}
        onConfirm={() => deleteSampling(deleting!.id)}
        successText={t(m.deleted)}
        onClose={() => setDeleting(null)}
      />
    </>
  );
}
