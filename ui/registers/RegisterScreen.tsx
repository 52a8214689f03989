// The one register screen: header with its "Import", "Export CSV", "Export Excel" and "New …"
// buttons, an optional period filter, the live table with History, Edit and Delete on every row,
// the record dialog, the delete confirmation and the import from a spreadsheet. Each register
// declares only what differs: texts, form rules, fields and columns.

import type { LucideIcon } from 'lucide-react';
import { PlusIcon, UploadIcon } from 'lucide-react';
import * as React from 'react';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { HistoryDialog, type HistoryTarget } from '@/components/history-dialog';
import { columnSheet } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import type { SheetCell } from '@/components/export/sheet-table';
import { PageHeader } from '@/components/page-header';
import { RecordDialog, useRecordForm, type RecordForm } from '@/components/record-dialog';
import { RegisterTable, RowActions, type RegisterColumn, type TableLayout } from '@/components/register-table';
import { recordLabel } from '@/data/journal-lines';
import type { NewRecord, StoreRecords } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { ALL_TIME, filterByPeriod, type PeriodFilter } from '@/components/period-filter';
import { PeriodFilterControl } from '@/components/PeriodFilterControl';
import { addRegisterRecord, deleteRegisterRecord, updateRegisterRecord, type RegisterStore } from './commands';
import { ImportDialog } from '@/components/import/ImportDialog';
import { REGISTER_IMPORTS, type RegisterImport } from './import-rules';
import { newestFirst } from './register-rows';
import { WriteButton } from '@/components/write-gate';
import { useLanguage } from '@/i18n/LanguageProvider';
import type { Message } from '@/i18n/messages';

const recordId = (record: { id: number }) => record.id;

export interface RegisterTexts {
  title: Message;
  description: Message;
  /** The header button, e.g. "New Item". */
  newLabel: Message;
  tableLabel: Message;
  emptyText: Message;
  createTitle: Message;
  editTitle: Message;
  dialogDescription?: Message;
  added: Message;
  updated: Message;
  deleted: Message;
  confirmDelete: Message;
  /** Shown when an edited record was deleted meanwhile. */
  gone: Message;
}

export interface RegisterScreenProps<S extends RegisterStore, F> {
  store: S;
  texts: RegisterTexts;
  icon: LucideIcon;
  clearForm: () => F;
  formOf: (record: StoreRecords[S]) => F;
  canSave: (form: F) => boolean;
  /** What a save writes; `existing` is the record being edited. */
  toWrite: (form: F, existing: StoreRecords[S] | undefined) => NewRecord<StoreRecords[S]>;
  renderFields: (dialog: RecordForm<F>) => React.ReactNode;
  /** The columns before "Actions". */
  columns: readonly RegisterColumn<StoreRecords[S]>[];
  periodFilter?: boolean;
  footer?: React.ReactNode | ((layout: TableLayout) => React.ReactNode);
  /** The footer's totals as rows of an exported table. */
  sheetTotals?: readonly (readonly SheetCell[])[];
  /** Buttons of a row before Edit and Delete. */
  rowActions?: (record: StoreRecords[S]) => React.ReactNode;
  /** Shown between the header and the table. */
  aboveTable?: React.ReactNode;
  /** The records listed (and exported); all of them without it. The same function while it keeps the same ones. */
  keep?: (record: StoreRecords[S]) => boolean;
  dialogClassName?: string;
  /** True while other stores the columns need are still being read: no row is drawn before its figures. */
  figuresLoading?: boolean;
  /** Further dialogs of the screen. */
  children?: React.ReactNode;
}

export function RegisterScreen<S extends RegisterStore, F>(props: RegisterScreenProps<S, F>) {
  const { store, texts, icon, columns, periodFilter, footer, sheetTotals, rowActions, aboveTable, keep, dialogClassName, figuresLoading, children } = props;
  type R = StoreRecords[S];
  const { t } = useLanguage();
  const { rows, loading } = useStoreRows(store);
  const [period, setPeriod] = React.useState<PeriodFilter>(ALL_TIME);
  const ordered = React.useMemo(() => newestFirst(rows as readonly R[]), [rows]);
  const shown = React.useMemo(() => {
    const inPeriod = periodFilter ? filterByPeriod(ordered, period) : ordered;
    return keep ? inPeriod.filter(keep) : inPeriod;
  }, [ordered, period, periodFilter, keep]);

  const dialog = useRecordForm(props.clearForm);
  const [editing, setEditing] = React.useState<R | undefined>(undefined);
  const [deleting, setDeleting] = React.useState<R | null>(null);
  const [importing, setImporting] = React.useState(false);
  const [history, setHistory] = React.useState<HistoryTarget | null>(null);

  const startNew = () => {
    setEditing(undefined);
    dialog.openNew();
  };
  const startEdit = (record: R) => {
    setEditing(record);
    dialog.openEdit(record.id, props.formOf(record));
  };
  const editingRecord = dialog.editingId === null ? undefined : editing;

  const save = () => {
    const fields = props.toWrite(dialog.form, editingRecord);
    return editingRecord
      ? updateRegisterRecord(store, editingRecord.id, fields, t(texts.gone))
      : addRegisterRecord(store, fields);
  };

  const allColumns = React.useMemo<RegisterColumn<R>[]>(
    () => [
      ...columns,
      {
        key: 'actions',
        header: t('Actions'),
        className: 'text-end',
        pinned: 'end',
        cell: (record) => (
          <RowActions
            onHistory={() => setHistory({ title: recordLabel(store, record as unknown as Record<string, unknown>, record.id), store, ids: [record.id] })}
            onEdit={() => startEdit(record)}
            onDelete={() => setDeleting(record)}
          >
            {rowActions?.(record)}
          </RowActions>
        ),
      },
    ],
    // startEdit reaches only state setters, which never change, so an older copy of it is as good.
    [columns, rowActions, store, t],
  );

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title={t(texts.title)}
        description={t(texts.description)}
        action={
          <>
            <WriteButton variant="outline" onClick={() => setImporting(true)}>
              <UploadIcon aria-hidden />
              {t('Import')}
            </WriteButton>
            <ExportButtons table={() => columnSheet(t(texts.tableLabel), columns, shown, sheetTotals)} disabled={loading || figuresLoading || shown.length === 0} />
            <WriteButton onClick={startNew}>
              <PlusIcon aria-hidden />
              {t(texts.newLabel)}
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        {aboveTable}
        {periodFilter ? (
          <div>
            <PeriodFilterControl value={period} onChange={setPeriod} />
          </div>
        ) : null}
        <RegisterTable
          label={t(texts.tableLabel)}
          columns={allColumns}
          rows={shown}
          rowKey={recordId}
          emptyIcon={icon}
          emptyText={t(texts.emptyText)}
          loading={loading || figuresLoading}
          footer={footer}
        />
      </div>
      <RecordDialog
        dialog={dialog}
        title={t(editingRecord ? texts.editTitle : texts.createTitle)}
        description={texts.dialogDescription && t(texts.dialogDescription)}
        saveLabel={t(editingRecord ? 'Update' : 'Save')}
        canSave={props.canSave(dialog.form)}
        onSave={save}
        successText={t(editingRecord ? texts.updated : texts.added)}
        className={dialogClassName}
      >
        {props.renderFields(dialog)}
      </RecordDialog>
      <ConfirmDelete
        question={deleting ? t(texts.confirmDelete) : null}
        onConfirm={() => deleteRegisterRecord(store, deleting!.id)}
        successText={t(texts.deleted)}
        onClose={() => setDeleting(null)}
      />
      <ImportDialog definition={REGISTER_IMPORTS[store] as unknown as RegisterImport<S>} open={importing} onClose={() => setImporting(false)} />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      {children}
    </div>
  );
}
