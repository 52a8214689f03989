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

const UNIT_OPTIONS = SAMPLING_UNITS.map((unit) => ({ value: unit, label: unit }));

export interface SamplingsDialogProps {
  /** The product whose samplings are shown; the dialog is open while it is not null. */
  product: Product | null;
  samplings: readonly Sampling[];
  onClose: () => void;
}

export function SamplingsDialog({ product, samplings, onClose }: SamplingsDialogProps) {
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
            <DialogTitle>Growth Samplings</DialogTitle>
            <DialogDescription>
              {product ? `Fish of "${product.name}" caught, counted and weighed together.` : 'Fish caught, counted and weighed together.'}
            </DialogDescription>
          </DialogHeader>
          <div className="flex flex-wrap items-center justify-between gap-2">
            <PeriodFilterControl value={period} onChange={setPeriod} />
            <WriteButton onClick={sample.openNew}>
              <PlusIcon aria-hidden />
              New Sampling
            </WriteButton>
          </div>
          {shown.length === 0 ? (
            <div className="flex flex-col items-center gap-2 py-8 text-sm text-muted-foreground">
              <ScaleIcon aria-hidden className="size-8" />
              No samplings in this period.
            </div>
          ) : (
            <div className="max-h-[50vh] overflow-auto rounded-md border">
              <Table aria-label="Samplings">
                <TableHeader>
                  <TableRow>
                    <TableHead>Date</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>Fish Weighed</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>Total Weight</TableHead>
                    <TableHead className={cn('text-end', HEADING_WRAP)}>Average per Fish</TableHead>
                    <TableHead>Note</TableHead>
                    <TableHead className="text-end">Actions</TableHead>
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
        title={sample.editingId === null ? 'Record Sampling' : 'Edit Sampling'}
        description={product ? `Weigh a few fish of "${product.name}" together and enter their number and total weight.` : undefined}
        saveLabel={sample.editingId === null ? 'Save' : 'Update'}
        canSave={product !== null && canSaveSampling(sample.form)}
        onSave={() => {
          const record = samplingToWrite(sample.form, product!);
          return sample.editingId === null ? addSampling(record) : updateSampling(sample.editingId, record);
        }}
        successText={sample.editingId === null ? 'Sampling recorded' : 'Sampling updated'}
        className="sm:max-w-md"
      >
        <TextField label="Date" type="date" value={sample.form.date} onValueChange={(v) => sample.setField('date', v)} />
        <div className="grid grid-cols-2 gap-4">
          <TextField
            label="Fish weighed"
            type="number"
            inputMode="decimal"
            step="any"
            min={1}
            placeholder="e.g. 30"
            value={sample.form.fishCount}
            onValueChange={(v) => sample.setField('fishCount', v)}
            autoFocus
          />
          <div className="grid grid-cols-[1fr_5rem] items-end gap-2">
            <TextField
              label="Total weight"
              type="number"
              inputMode="decimal"
              step="any"
              placeholder="0"
              value={sample.form.totalWeight}
              onValueChange={(v) => sample.setField('totalWeight', v)}
            />
            <PickField label="Unit" value={sample.form.unit} onValueChange={(v) => sample.setField('unit', v)} options={UNIT_OPTIONS} />
          </div>
        </div>
        <p className="text-sm text-muted-foreground" aria-live="polite">
          Average per fish: <span className="font-bold text-foreground">{preview ?? '—'}</span>
        </p>
        <TextAreaField label="Note" rows={2} value={sample.form.note} onValueChange={(v) => sample.setField('note', v)} />
      </RecordDialog>

      <ConfirmDelete
        question={deleting ? 'Delete this sampling?' : null}
        onConfirm={() => deleteSampling(deleting!.id)}
        successText="Sampling deleted"
        onClose={() => setDeleting(null)}
      />
    </>
  );
}
