// The water of one pond, opened by "Water" on the ponds register: its readings (newest first,
// narrowed by the period filter) with every figure outside the farm's safe range in red, one chart
// per figure with the safe band shaded, and the record dialog that adds or edits a reading.

import { DropletsIcon, PlusIcon } from 'lucide-react';
import * as React from 'react';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { deferred } from '@/components/deferred';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@/components/dialog';
import { TextAreaField, TextField } from '@/components/form-fields';
import { RecordDialog, useRecordForm } from '@/components/record-dialog';
import { ColumnsBar, useColumnFit, type FoldableColumn } from '@/components/column-fit';
import { HEADING_WRAP, RowActions } from '@/components/register-table';
import { TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { WriteButton } from '@/components/write-gate';
import { mediumDate } from '@/data/date-format';
import type { Pond, WaterParameter, WaterReading } from '@/data/records';
import { isOutOfRange, WATER_PARAMETERS, waterSeriesOf, waterValueText, type WaterRanges } from '@/data/water';
import { ALL_TIME, filterByPeriod, type PeriodFilter } from '@/components/period-filter';
import { PeriodFilterControl } from '@/components/PeriodFilterControl';
import { format } from 'date-fns';
import { addWaterReading, deleteWaterReading, updateWaterReading } from './commands';
import { canSaveWater, clearWaterForm, waterFormOf, waterProblems, waterToWrite, type WaterForm } from './water-readings';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { parameterHeading } from './water-texts';

const WaterCharts = deferred(
  () => import('./WaterCharts'),
  (charts) => charts.WaterCharts,
  <div className="h-40 w-full" />,
);

/**
 * Which figures give way first when the dialog is too narrow for every column: the note, then the
 * figures read least often. Oxygen, temperature, ammonia and pH, the ones that kill fish, stay.
 */
const FOLD: Partial<Record<WaterParameter | 'note', number>> = { note: 1, salinity: 2, transparency: 3, nitrite: 4 };

const m = defineMessages({
  title: { id: 'reg.water.title', defaultMessage: 'Water Quality' },
  titleOf: { id: 'reg.water.titleOf', defaultMessage: 'Water Quality of {pond}' },
  description: { id: 'reg.water.description', defaultMessage: "Readings of the pond's water; figures outside the safe range are red." },
  newReading: { id: 'reg.water.newReading', defaultMessage: 'New Reading' },
  empty: { id: 'reg.water.empty', defaultMessage: 'No water readings in this period.' },
  tableLabel: { id: 'reg.water.tableLabel', defaultMessage: 'Water readings' },
  note: { id: 'reg.water.note', defaultMessage: 'Note' },
  time: { id: 'reg.water.time', defaultMessage: 'Time' },
  newest: {
    id: 'reg.water.newest',
    defaultMessage: 'The newest {shown} of {count, plural, one {# reading} other {# readings}} are listed; narrow the period to see older ones.',
  },
  recordTitle: { id: 'reg.water.recordTitle', defaultMessage: 'Record Water Reading' },
  editTitle: { id: 'reg.water.editTitle', defaultMessage: 'Edit Water Reading' },
  recordDescription: { id: 'reg.water.recordDescription', defaultMessage: 'Enter the figures measured in "{pond}"; leave the others blank.' },
  recorded: { id: 'reg.water.recorded', defaultMessage: 'Water reading recorded' },
  updated: { id: 'reg.water.updated', defaultMessage: 'Water reading updated' },
  confirmDelete: { id: 'reg.water.confirmDelete', defaultMessage: 'Delete this water reading?' },
  deleted: { id: 'reg.water.deleted', defaultMessage: 'Water reading deleted' },
});

const PARAMETER_KEYS = WATER_PARAMETERS.map((parameter) => parameter.key);

export interface PondWaterDialogProps {
  /** The pond whose water is shown; the dialog is open while it is not null. */
  pond: Pond | null;
  readings: readonly WaterReading[];
  ranges: WaterRanges;
  onClose: () => void;
}

export function PondWaterDialog({ pond, readings, ranges, onClose }: PondWaterDialogProps) {
  const { t } = useLanguage();
  const [period, setPeriod] = React.useState<PeriodFilter>(ALL_TIME);
  const [deleting, setDeleting] = React.useState<WaterReading | null>(null);
  const reading = useRecordForm<WaterForm>(() => clearWaterForm(Date.now()));

  const inPeriod = React.useMemo(() => {
    if (pond === null) return [];
    return filterByPeriod(
      readings.filter((r) => r.pondId === pond.id),
      period,
    );
  }, [readings, pond, period]);
  const shown = React.useMemo(() => [...inPeriod].sort((a, b) => b.createdAt - a.createdAt || b.id - a.id), [inPeriod]);
  const series = React.useMemo(
    () => {
      const points = waterSeriesOf(inPeriod, PARAMETER_KEYS);
      return WATER_PARAMETERS.map((parameter, i) => ({ parameter, points: points[i]!, range: ranges[parameter.key] })).filter((s) => s.points.length > 0);
    },
    [inPeriod, ranges],
  );
  // Only the figures some reading of the period has get a column.
  const listed = React.useMemo(() => shown.slice(0, SHOWN_ROWS), [shown]);
  const columns = React.useMemo(() => WATER_PARAMETERS.filter((p) => series.some((s) => s.parameter.key === p.key)), [series]);

  const close = () => {
    setPeriod(ALL_TIME);
    onClose();
  };
  const problems = waterProblems(reading.form);

  return (
    <>
      <Dialog open={pond !== null} onOpenChange={(open) => !open && close()}>
        <DialogContent className="max-h-[95vh] grid-cols-[minmax(0,1fr)] overflow-y-auto sm:max-w-5xl">
          <DialogHeader>
            <DialogTitle>{pond ? t(m.titleOf, { pond: pond.name }) : t(m.title)}</DialogTitle>
            <DialogDescription>{t(m.description)}</DialogDescription>
          </DialogHeader>
          <div className="flex flex-wrap items-center justify-between gap-2">
            <PeriodFilterControl value={period} onChange={setPeriod} />
            <WriteButton onClick={reading.openNew}>
              <PlusIcon aria-hidden />
              {t(m.newReading)}
            </WriteButton>
          </div>
          {shown.length === 0 ? (
            <div className="flex flex-col items-center gap-2 py-8 text-sm text-muted-foreground">
              <DropletsIcon aria-hidden className="size-8" />
              {t(m.empty)}
            </div>
          ) : (
            <>
              <ReadingsTable
                readings={listed}
                columns={columns}
                ranges={ranges}
                onEdit={(r) => reading.openEdit(r.id, waterFormOf(r))}
                onDelete={setDeleting}
              />
              {shown.length > SHOWN_ROWS ? (
                <p className="text-xs text-muted-foreground">
                  {t(m.newest, { shown: SHOWN_ROWS, count: shown.length })}
                </p>
              ) : null}
              <WaterCharts series={series} />
            </>
          )}
        </DialogContent>
      </Dialog>

      <RecordDialog
        dialog={reading}
        title={t(reading.editingId === null ? m.recordTitle : m.editTitle)}
        description={pond ? t(m.recordDescription, { pond: pond.name }) : undefined}
        saveLabel={t(reading.editingId === null ? 'Save' : 'Update')}
        canSave={pond !== null && canSaveWater(reading.form)}
        onSave={() => {
          const record = waterToWrite(reading.form, pond!);
          return reading.editingId === null ? addWaterReading(record) : updateWaterReading(reading.editingId, record);
        }}
        successText={t(reading.editingId === null ? m.recorded : m.updated)}
        className="sm:max-w-lg"
      >
        <div className="grid grid-cols-2 gap-4">
          <TextField label={t('Date')} type="date" value={reading.form.date} onValueChange={(v) => reading.setField('date', v)} />
          <TextField label={t(m.time)} type="time" value={reading.form.time} onValueChange={(v) => reading.setField('time', v)} />
        </div>
        <div className="grid grid-cols-2 gap-4 sm:grid-cols-3">
          {WATER_PARAMETERS.map((p, i) => (
            <TextField
              key={p.key}
              label={parameterHeading(p)}
              type="number"
              inputMode="decimal"
              step="any"
              value={reading.form[p.key]}
              onValueChange={(v) => reading.setField(p.key, v)}
              autoFocus={i === 0}
            />
          ))}
        </div>
        {problems.length && WATER_PARAMETERS.some((p) => reading.form[p.key].trim()) ? (
          <p className="text-sm text-destructive" role="status">
            {problems.join('. ')}
          </p>
        ) : null}
        <TextAreaField label={t(m.note)} rows={2} value={reading.form.note} onValueChange={(v) => reading.setField('note', v)} />
      </RecordDialog>

      <ConfirmDelete
        question={deleting ? t(m.confirmDelete) : null}
        onConfirm={() => deleteWaterReading(deleting!.id)}
        successText={t(m.deleted)}
        onClose={() => setDeleting(null)}
      />
    </>
  );
}

/** Rows beyond these are left out of the list (the charts still show the whole period). */
const SHOWN_ROWS = 500;

interface ReadingsTableProps {
  readings: readonly WaterReading[];
  /** The figures that get a column, in their usual order. */
  columns: readonly (typeof WATER_PARAMETERS)[number][];
  ranges: WaterRanges;
  onEdit: (reading: WaterReading) => void;
  onDelete: (reading: WaterReading) => void;
}

/**
 * The readings, folding the figures read least often when the dialog is narrow. Its own component,
 * so the fit starts when the table is mounted inside the dialog's portal, not before.
 */
function ReadingsTable({ readings, columns, ranges, onEdit, onDelete }: ReadingsTableProps) {
  const { t } = useLanguage();
  // Keyed by which figures have columns, so new column objects do not restart the folding.
  const columnKeys = columns.map((p) => p.key).join();
  const foldable = React.useMemo(
    (): FoldableColumn[] => [
      ...WATER_PARAMETERS.filter((p) => columnKeys.split(',').includes(p.key)).map((p) => ({ key: p.key, header: parameterHeading(p), fold: FOLD[p.key] })),
      { key: 'note', header: t(m.note), fold: FOLD.note },
    ],
    [columnKeys, t],
  );
  const tableRef = React.useRef<HTMLTableElement>(null);
  const fit = useColumnFit(foldable, tableRef, readings);
  const drawn = columns.filter((p) => fit.shows(p.key));
  return (
    <div className="min-w-0 rounded-md border">
      <ColumnsBar menu={fit.menu} />
      <div className="max-h-[40vh] overflow-auto">
        {/* A bare table, so the fit measures the box it scrolls in. */}
        <table ref={tableRef} aria-label={t(m.tableLabel)} className="w-full caption-bottom text-sm">
          <TableHeader>
            <TableRow>
              <TableHead>{t('Date')}</TableHead>
              {drawn.map((p) => (
                <TableHead key={p.key} className={cn('text-end', HEADING_WRAP)}>
                  {parameterHeading(p)}
                </TableHead>
              ))}
              {fit.shows('note') ? <TableHead>{t(m.note)}</TableHead> : null}
              <TableHead className="text-end">{t('Actions')}</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            {readings.map((r) => (
              <TableRow key={r.id}>
                <TableCell className="whitespace-nowrap">
                  {mediumDate(r.createdAt)} {format(r.createdAt, 'HH:mm')}
                </TableCell>
                {drawn.map((p) => {
                  const value = r[p.key];
                  const out = typeof value === 'number' && isOutOfRange(value, ranges[p.key]);
                  return (
                    <TableCell key={p.key} className={cn('text-end', out && 'font-bold text-destructive')} data-out-of-range={out || undefined}>
                      {typeof value === 'number' ? waterValueText(value, { unit: '' }) : '—'}
                    </TableCell>
                  );
                })}
                {fit.shows('note') ? (
                  <TableCell className="max-w-40 truncate text-muted-foreground" title={r.note}>
                    {r.note || '—'}
                  </TableCell>
                ) : null}
                <TableCell>
                  <RowActions onEdit={() => onEdit(r)} onDelete={() => onDelete(r)} />
                </TableCell>
              </TableRow>
            ))}
          </TableBody>
        </table>
      </div>
    </div>
  );
}
