// Feed allocation: every allocation with what was left of its item right after it, marked when
// that fell to a fifth of what was bought, and the dialog that allocates, edits and warns.

import { PlusIcon, TriangleAlertIcon, WheatIcon } from 'lucide-react';
import * as React from 'react';
import { Alert, AlertDescription, AlertTitle } from '@/components/alert';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { HistoryDialog, type HistoryTarget } from '@/components/history-dialog';
import { recordLabel } from '@/data/journal-lines';
import { PickField, TextField } from '@/components/form-fields';
import { PageHeader } from '@/components/page-header';
import { RecordDialog, useRecordForm, type RecordForm } from '@/components/record-dialog';
import { columnSheet, unitFigure } from '@/components/export/column-sheet';
import { ExportButtons } from '@/components/export/ExportButtons';
import { RegisterTable, RowActions, type RegisterColumn } from '@/components/register-table';
import { cn } from '@/components/utils';
import { longDate, mediumDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import type { FeedAllocation, Item, Pond } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { addAllocation, deleteAllocation, updateAllocation } from './commands';
import { DateField } from '@/components/date-field';
import { SuggestedTodayCard } from './SuggestedTodayCard';
import { byName, readAmount } from './entries';
import {
  allocationCells,
  allocationFields,
  allocationFormFigures,
  feedFigures,
  lowStockText,
  newAllocation,
  type FeedFigures,
} from './feed-figures';
import { WriteButton } from '@/components/write-gate';

interface AllocationForm {
  itemId: string;
  pondId: string;
  feedUsed: string;
  date: number;
}

const clearForm = (): AllocationForm => ({ itemId: '', pondId: '', feedUsed: '', date: Date.now() });

export function FeedScreen() {
  const { rows: allocations, loading } = useStoreRows('feed');
  const { rows: purchases } = useStoreRows('purchases');
  const { rows: items } = useStoreRows('items');
  const { rows: ponds } = useStoreRows('ponds');

  const figures = React.useMemo(() => feedFigures(allocations, purchases), [allocations, purchases]);
  const itemById = React.useMemo(() => new Map(items.map((item) => [item.id, item])), [items]);
  // The table's rows are positions in the figures, so no object is made per allocation.
  const positions = React.useMemo(() => Array.from({ length: figures.rows.length }, (_, i) => i), [figures]);
  const rowKey = React.useCallback((i: number) => figures.rows[i].id, [figures]);

  const dialog = useRecordForm(clearForm);
  const [editing, setEditing] = React.useState<FeedAllocation | null>(null);
  const [history, setHistory] = React.useState<HistoryTarget | null>(null);
  const [deleting, setDeleting] = React.useState<FeedAllocation | null>(null);

  const startNew = () => {
    setEditing(null);
    dialog.openNew();
  };
  const startEdit = (allocation: FeedAllocation) => {
    setEditing(allocation);
    dialog.openEdit(allocation.id, {
      itemId: allocation.itemId === undefined || allocation.itemId === null ? '' : String(allocation.itemId),
      pondId: allocation.pondId === undefined || allocation.pondId === null ? '' : String(allocation.pondId),
      feedUsed: plainFigure(allocation.quantityUsed ?? 0),
      date: allocation.createdAt,
    });
  };

  const columns = React.useMemo<RegisterColumn<number>[]>(() => {
    const cells = (i: number) => {
      const itemId = figures.rowItem[i];
      const unitWeight = itemId === undefined ? 0 : (itemById.get(itemId)?.weight ?? 0);
      return allocationCells(figures, i, typeof unitWeight === 'number' ? unitWeight : 0);
    };
    const danger = (i: number, text: string) => {
      const c = cells(i);
      return <span className={cn(c.danger && 'font-bold text-destructive')} data-danger={c.danger || undefined}>{text}</span>;
    };
    return [
      { key: 'date', header: 'Date', wrap: true, fold: 2, cell: (i) => mediumDate(figures.rows[i].createdAt) },
      {
        key: 'product',
        header: 'Product',
        wrap: true,
        cell: (i) => <span className="font-medium">{figures.rows[i].itemName ?? '—'}</span>,
        value: (i) => figures.rows[i].itemName ?? '—',
      },
      { key: 'pond', header: 'Pond', fold: 1, cell: (i) => figures.rows[i].pondName || '—' },
      { key: 'qtyUsed', header: 'Qty Used', className: 'text-end', cell: (i) => cells(i).qtyUsed, value: (i) => Number(cells(i).qtyUsed) },
      {
        key: 'used',
        header: 'Used',
        className: 'text-end',
        cell: (i) => cells(i).used,
        value: (i) => unitFigure(figures.rows[i].quantityUsed ?? 0, figures.rows[i].unit ?? '', cells(i).used),
      },
      {
        key: 'qtyRemaining',
        header: 'Qty Remaining',
        className: 'text-end',
        cell: (i) => danger(i, cells(i).qtyRemaining),
        value: (i) => (cells(i).qtyRemaining === '—' ? '—' : Number(cells(i).qtyRemaining)),
      },
      {
        key: 'remaining',
        header: 'Remaining',
        className: 'text-end',
        cell: (i) => danger(i, cells(i).remaining),
        value: (i) => (cells(i).remaining === '—' ? '—' : unitFigure(figures.running[i], figures.rows[i].unit ?? '', cells(i).remaining)),
      },
      {
        key: 'actions',
        header: 'Actions',
        className: 'text-end',
        pinned: 'end',
        cell: (i) => {
          const allocation = figures.rows[i];
          return (
            <RowActions
              onHistory={() => setHistory({ title: recordLabel('feed', allocation as unknown as Record<string, unknown>, allocation.id), store: 'feed', ids: [allocation.id] })}
              onEdit={() => startEdit(allocation)}
              onDelete={() => setDeleting(allocation)}
            />
          );
        },
      },
    ];
    // startEdit reaches only state setters and the dialog's stable openers.
  }, [figures, itemById]);

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Feed Allocation"
        description="Track feed used. Use the pencil icon to edit a row."
        action={
          <>
            <ExportButtons table={() => columnSheet('Feed Allocation', columns, positions)} disabled={loading || positions.length === 0} />
            <WriteButton onClick={startNew}>
              <PlusIcon aria-hidden />
              Allocate Feed
            </WriteButton>
          </>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <SuggestedTodayCard ponds={ponds} />
        <RegisterTable
          label="Feed allocations"
          columns={columns}
          rows={positions}
          rowKey={rowKey}
          emptyIcon={WheatIcon}
          emptyText="No Feed Allocation yet."
          loading={loading}
        />
      </div>
      <AllocationDialog
        dialog={dialog}
        editing={dialog.editingId === null ? null : editing}
        figures={figures}
        items={items}
        ponds={ponds}
      />
      <HistoryDialog target={history} onClose={() => setHistory(null)} />
      <ConfirmDelete
        question={deleting ? 'Delete this feed allocation?' : null}
        onConfirm={() => deleteAllocation(deleting!.id)}
        successText="Removed"
        onClose={() => setDeleting(null)}
      />
    </div>
  );
}

interface AllocationDialogProps {
  dialog: RecordForm<AllocationForm>;
  editing: FeedAllocation | null;
  figures: FeedFigures;
  items: readonly Item[];
  ponds: readonly Pond[];
}

function AllocationDialog({ dialog, editing, figures, items, ponds }: AllocationDialogProps) {
  const { form, setField } = dialog;
  const sortedItems = React.useMemo(() => byName(items), [items]);
  const itemOptions = React.useMemo(() => sortedItems.map((item) => ({ value: String(item.id), label: `${item.name} (${item.unit})` })), [sortedItems]);
  const pondOptions = React.useMemo(() => ponds.map((pond) => ({ value: String(pond.id), label: pond.name })), [ponds]);
  const item = form.itemId === '' ? undefined : items.find((candidate) => String(candidate.id) === form.itemId);
  const chosenId = form.itemId === '' ? null : Number(form.itemId);
  const figuresOfItem = chosenId === null ? null : allocationFormFigures(figures, chosenId, form.feedUsed, editing ?? undefined);
  const unit = item?.unit ?? '';

  const save = async () => {
    if (!item) throw new Error('The chosen item no longer exists. Choose another item; nothing was saved.');
    const pond = form.pondId === '' ? undefined : ponds.find((candidate) => String(candidate.id) === form.pondId);
    const used = readAmount(form.feedUsed);
    if (editing) await updateAllocation(editing.id, allocationFields(item, pond, used, form.date));
    else await addAllocation(newAllocation(item, pond, used, form.date));
  };

  return (
    <RecordDialog
      dialog={dialog}
      title={editing ? 'Edit Feed Allocation' : 'Allocate Feed'}
      saveLabel={editing ? 'Update' : 'Save'}
      canSave={figuresOfItem !== null && figuresOfItem.canSave}
      onSave={save}
      successText={editing ? 'Feed allocation updated' : 'Feed Allocation saved'}
    >
      <PickField
        label="Pick Product (from registered items)"
        value={form.itemId}
        onValueChange={(value) => setField('itemId', value)}
        options={itemOptions}
        placeholder="Select an item"
        emptyText="No registered items yet."
      />
      <PickField
        label="Assign to Pond"
        value={form.pondId}
        onValueChange={(value) => setField('pondId', value)}
        options={pondOptions}
        placeholder="Select pond (optional)"
        emptyText="No ponds registered."
      />
      <DateField label="Date" value={form.date} onChange={(date) => setField('date', date)} format={longDate} />
      {figuresOfItem ? (
        <div className="grid grid-cols-2 gap-3 rounded-md bg-muted p-3 text-sm">
          {[
            ['Total purchased', 'total-purchased', figuresOfItem.total],
            ['Currently remaining', 'currently-remaining', figuresOfItem.currentlyRemaining],
          ].map(([label, testId, value]) => (
            <div key={testId}>
              <div className="text-muted-foreground">{label}</div>
              <div className="font-semibold" data-testid={testId}>{`${plainFigure(value as number)} ${unit}`}</div>
            </div>
          ))}
        </div>
      ) : null}
      <div className="grid gap-2">
        <TextField
          label="Feed Used"
          type="number"
          inputMode="decimal"
          placeholder="0"
          value={form.feedUsed}
          onValueChange={(value) => setField('feedUsed', value)}
        />
        {figuresOfItem ? (
          <p className={cn('text-sm', figuresOfItem.exceeds ? 'text-destructive' : 'text-muted-foreground')} data-testid="remaining-after">
            Remaining after: <b>{`${plainFigure(figuresOfItem.remainingAfter)} ${unit}`}</b>
            {figuresOfItem.exceeds ? ' — exceeds available stock' : null}
          </p>
        ) : null}
      </div>
      {figuresOfItem?.lowStock ? (
        <Alert variant="destructive">
          <TriangleAlertIcon aria-hidden />
          <AlertTitle>Low Stock Warning</AlertTitle>
          <AlertDescription>{lowStockText(figuresOfItem.usedShare)}</AlertDescription>
        </Alert>
      ) : null}
    </RecordDialog>
  );
}
