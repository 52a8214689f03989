// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { PackageIcon } from 'lucide-react';
import * as React from 'react';
import { ConfirmDelete } from './confirm-dialog';
import { isFilled } from './decimal-entry';
import { TextField } from './form-fields';
import { RecordDialog, useRecordForm } from './record-dialog';
import { RegisterTable, RowActions } from './register-table';
import { Toaster } from './sonner';

afterEach(cleanup);
vi.spyOn(console, 'error').mockImplementation(() => {});

function DialogHarness({ onSave }: { onSave: (name: string) => Promise<unknown> }) {
  const dialog = useRecordForm(() => ({ name: '' }));
  return (
    <>
      <Toaster />
      <button onClick={dialog.openNew}>New Thing</button>
      <button onClick={() => dialog.openEdit(7, { name: 'Stored' })}>Edit 7</button>
      <output data-testid="kept">{dialog.form.name}</output>
      <RecordDialog
        dialog={dialog}
        title={dialog.editingId === null ? 'New thing' : 'Edit thing'}
        saveLabel={dialog.editingId === null ? 'Save' : 'Update'}
        canSave={isFilled(dialog.form.name)}
        onSave={() => onSave(dialog.form.name)}
        successText="Thing saved"
      >
        <TextField label="Name" value={dialog.form.name} onValueChange={(v) => dialog.setField('name', v)} />
      </RecordDialog>
    </>
  );
}

const nameBox = () => screen.getByLabelText('Name') as HTMLInputElement;

describe('RecordDialog', () => {
  it('enables saving only for a valid form and clears the form when dismissed', () => {
    render(<DialogHarness onSave={() => Promise.resolve()} />);
    fireEvent.click(screen.getByText('New Thing'));
    const save = screen.getByRole('button', { name: 'Save' });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.change(nameBox(), { target: { value: '   ' } });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.change(nameBox(), { target: { value: 'Pump' } });
    expect(save).toHaveProperty('disabled', false);

    // Escape closes and clears.
    fireEvent.keyDown(nameBox(), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('kept').textContent).toBe('');

    // "Cancel" only closes; "New Thing" still starts from a clear form.
    fireEvent.click(screen.getByText('New Thing'));
    fireEvent.change(nameBox(), { target: { value: 'Net' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('kept').textContent).toBe('Net');
    fireEvent.click(screen.getByText('New Thing'));
    expect(nameBox().value).toBe('');

    // The close control clears too; Edit fills the form afresh.
    fireEvent.change(nameBox(), { target: { value: 'Typed' } });
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.getByTestId('kept').textContent).toBe('');
    fireEvent.click(screen.getByText('Edit 7'));
    expect(nameBox().value).toBe('Stored');
    expect(screen.getByRole('button', { name: 'Update' })).toBeDefined();
  });

  it('keeps the dialog and what was typed when the write fails, and closes after a success', async () => {
    let fail = true;
    const writes: string[] = [];
    render(
      <DialogHarness
        onSave={async (name) => {
          writes.push(name);
          if (fail) throw new DOMException('quota', 'QuotaExceededError');
        }}
      />,
    );
    fireEvent.click(screen.getByText('New Thing'));
    fireEvent.change(nameBox(), { target: { value: 'Aerator' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('There is no space left on this computer to store the change.')).toBeDefined();
    expect(screen.getByRole('dialog')).toBeDefined();
    expect(nameBox().value).toBe('Aerator');
    expect(screen.queryByText('Thing saved')).toBeNull();

    fail = false;
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Thing saved')).toBeDefined();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(screen.getByTestId('kept').textContent).toBe('');
    expect(writes).toEqual(['Aerator', 'Aerator']);
  });
});

describe('ConfirmDelete', () => {
  function ConfirmHarness({ onConfirm }: { onConfirm: () => Promise<unknown> }) {
    const [question, setQuestion] = React.useState<string | null>(null);
    return (
      <>
        <Toaster />
        <button onClick={() => setQuestion('Delete this thing?')}>Ask</button>
        <ConfirmDelete question={question} onConfirm={onConfirm} successText="Thing deleted" onClose={() => setQuestion(null)} />
      </>
    );
  }

  it('deletes only after "Delete", and not at all on "Cancel"', async () => {
    const onConfirm = vi.fn(() => Promise.resolve());
    render(<ConfirmHarness onConfirm={onConfirm} />);
    fireEvent.click(screen.getByText('Ask'));
    expect(screen.getByRole('alertdialog').textContent).toContain('Delete this thing?');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onConfirm).not.toHaveBeenCalled();

    fireEvent.click(screen.getByText('Ask'));
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText('Thing deleted')).toBeDefined();
    expect(onConfirm).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
  });
});

describe('RegisterTable', () => {
  const columns = [
    { key: 'name', header: 'Name', cell: (row: { id: number }) => `Row ${row.id}` },
    { key: 'actions', header: 'Actions', className: 'text-end', cell: () => <RowActions onEdit={() => {}} onDelete={() => {}} /> },
  ];

  it('draws only the rows near the visible part of a long list', async () => {
    const rows = Array.from({ length: 5000 }, (_, i) => ({ id: i + 1 }));
    render(<RegisterTable label="Things" columns={columns} rows={rows} rowKey={(r) => r.id} emptyIcon={PackageIcon} emptyText="None yet." />);
    await act(async () => {});
    const drawn = screen.getAllByText(/^Row \d+$/);
    expect(drawn[0]!.textContent).toBe('Row 1');
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.length).toBeLessThan(100);
    expect(screen.getByRole('table', { name: 'Things' }).getAttribute('aria-rowcount')).toBe('5001');
  });

  it('shows the empty-state sentence without rows, and nothing while loading', () => {
    const { rerender } = render(
      <RegisterTable label="Things" columns={columns} rows={[]} rowKey={(r) => r.id} emptyIcon={PackageIcon} emptyText="None yet." loading />,
    );
    expect(screen.queryByText('None yet.')).toBeNull();
    rerender(<RegisterTable label="Things" columns={columns} rows={[]} rowKey={(r) => r.id} emptyIcon={PackageIcon} emptyText="None yet." />);
    expect(screen.getByText('None yet.')).toBeDefined();
    expect(screen.queryByRole('table')).toBeNull();
  });
});
