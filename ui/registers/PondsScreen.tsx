import { WavesIcon } from 'lucide-react';
import * as React from 'react';
import { unitFigure } from '@/components/export/column-sheet';
import type { RegisterColumn } from '@/components/register-table';
import { PickField, TextField } from '@/components/form-fields';
import type { Pond } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { waterRangesOf } from '@/data/water';
import { Button } from '@/components/button';
import { POND_UNITS } from '@/data/units';
import { canSavePond, clearPondForm, pondAreaText, pondFormOf, pondSizeText, pondToWrite, type PondForm } from './ponds';
import { PondWaterDialog } from './PondWaterDialog';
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
  { key: 'size', header: 'Size', fold: 1, cell: pondSizeText },
  { key: 'area', header: 'Area', cell: pondAreaText, value: (pond) => unitFigure(pond.length * pond.width, `${pond.unit}²`, pondAreaText(pond)) },
];

export function PondsScreen() {
  const readings = useStoreRows('waterReadings').rows;
  const settings = useStoreRows('settings').rows;
  const ranges = React.useMemo(() => waterRangesOf(settings[0]), [settings]);
  const [watered, setWatered] = React.useState<Pond | null>(null);
  const rowActions = React.useCallback(
    (pond: Pond) => (
      <Button variant="outline" size="sm" className="h-7 px-2 text-xs @max-2xl:h-5 @max-2xl:px-1.5 @max-2xl:text-[11px]" onClick={() => setWatered(pond)}>
        Water
      </Button>
    ),
    [],
  );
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
      rowActions={rowActions}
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
    >
      <PondWaterDialog pond={watered} readings={readings} ranges={ranges} onClose={() => setWatered(null)} />
    </RegisterScreen>
  );
}
