import { WavesIcon } from 'lucide-react';
import { unitFigure } from '@/components/export/column-sheet';
import type { RegisterColumn } from '@/components/register-table';
import { PickField, TextField } from '@/components/form-fields';
import type { Pond } from '@/data/records';
import { POND_UNITS } from '@/data/units';
import { canSavePond, clearPondForm, pondAreaText, pondFormOf, pondSizeText, pondToWrite, type PondForm } from './ponds';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { unitChoices } from './register-rows';

const TEXTS: RegisterTexts = {
  title: 'Register Ponds',
  description: 'All ponds in your business.',
  newLabel: 'New Pond',
  tableLabel: 'Ponds',
  emptyText: 'No ponds yet.',
  createTitle: 'Create New Pond',
  editTitle: 'Edit Pond',
  added: 'Pond created',
  updated: 'Pond updated',
  deleted: 'Pond deleted',
  confirmDelete: 'Delete this pond?',
  gone: 'This pond no longer exists; it was deleted meanwhile.',
};

const COLUMNS: RegisterColumn<Pond>[] = [
  { key: 'name', header: 'Name', cellClassName: 'font-medium', cell: (pond) => pond.name },
  { key: 'size', header: 'Size', cell: pondSizeText },
  { key: 'area', header: 'Area', cell: pondAreaText, value: (pond) => unitFigure(pond.length * pond.width, `${pond.unit}²`, pondAreaText(pond)) },
];

export function PondsScreen() {
  return (
    <RegisterScreen<'ponds', PondForm>
      store="ponds"
      texts={TEXTS}
      icon={WavesIcon}
      clearForm={clearPondForm}
      formOf={pondFormOf}
      canSave={canSavePond}
      toWrite={(form, existing) => pondToWrite(form, existing?.createdAt ?? Date.now())}
      columns={COLUMNS}
      periodFilter
      renderFields={({ form, setField }) => (
        <>
          <TextField label="Pond Name" placeholder="e.g. Catfish Pond 1" value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <div className="grid grid-cols-3 gap-4">
            <TextField label="Length" type="number" inputMode="decimal" step="any" placeholder="0" value={form.length} onValueChange={(v) => setField('length', v)} />
            <TextField label="Width" type="number" inputMode="decimal" step="any" placeholder="0" value={form.width} onValueChange={(v) => setField('width', v)} />
            <PickField label="Unit" value={form.unit} onValueChange={(v) => setField('unit', v)} options={unitChoices(POND_UNITS, form.unit)} />
          </div>
        </>
      )}
    />
  );
}
