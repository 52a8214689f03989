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
import { canSavePond, clearPondForm, POND_FIELDS, pondAreaText, pondFormOf, pondSizeText, pondToWrite, type PondForm } from './ponds';
import { PondWaterDialog } from './PondWaterDialog';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { unitChoices } from './register-rows';
import { LABELS } from '@/i18n/labels';
import { useLanguage, type Translate } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'reg.ponds.title', defaultMessage: 'Register Ponds' },
  description: { id: 'reg.ponds.description', defaultMessage: 'All ponds in your business.' },
  newLabel: { id: 'reg.ponds.new', defaultMessage: 'New Pond' },
  emptyText: { id: 'reg.ponds.empty', defaultMessage: 'No ponds yet.' },
  createTitle: { id: 'reg.ponds.createTitle', defaultMessage: 'Create New Pond' },
  editTitle: { id: 'reg.ponds.editTitle', defaultMessage: 'Edit Pond' },
  added: { id: 'reg.ponds.added', defaultMessage: 'Pond created' },
  updated: { id: 'reg.ponds.updated', defaultMessage: 'Pond updated' },
  deleted: { id: 'reg.ponds.deleted', defaultMessage: 'Pond deleted' },
  confirmDelete: { id: 'reg.ponds.confirmDelete', defaultMessage: 'Delete this pond?' },
  gone: { id: 'reg.ponds.gone', defaultMessage: 'This pond no longer exists; it was deleted meanwhile.' },
  size: { id: 'reg.ponds.size', defaultMessage: 'Size' },
  area: { id: 'reg.ponds.area', defaultMessage: 'Area' },
  water: { id: 'reg.ponds.water', defaultMessage: 'Water' },
  nameExample: { id: 'reg.ponds.nameExample', defaultMessage: 'e.g. Catfish Pond 1' },
});

const TEXTS: RegisterTexts = { ...m, tableLabel: LABELS.Ponds };

const columnsIn = (t: Translate): RegisterColumn<Pond>[] => [
  { key: 'name', header: t('Name'), cellClassName: 'font-medium', cell: (pond) => pond.name },
  { key: 'size', header: t(m.size), fold: 1, cell: pondSizeText },
  { key: 'area', header: t(m.area), cell: pondAreaText, value: (pond) => unitFigure(pond.length * pond.width, `${pond.unit}²`, pondAreaText(pond)) },
];

export function PondsScreen() {
  const { t } = useLanguage();
  const columns = React.useMemo(() => columnsIn(t), [t]);
  const readings = useStoreRows('waterReadings').rows;
  const settings = useStoreRows('settings').rows;
  const ranges = React.useMemo(() => waterRangesOf(settings[0]), [settings]);
  const [watered, setWatered] = React.useState<Pond | null>(null);
  const rowActions = React.useCallback(
    (pond: Pond) => (
      <Button variant="outline" size="sm" className="h-7 px-2 text-xs @max-2xl:h-5 @max-2xl:px-1.5 @max-2xl:text-[11px]" onClick={() => setWatered(pond)}>
        {t(m.water)}
      </Button>
    ),
    [t],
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
      columns={columns}
      periodFilter
      rowActions={rowActions}
      renderFields={({ form, setField }) => (
        <>
          <TextField label={t(POND_FIELDS.pondName)} placeholder={t(m.nameExample)} value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <div className="grid grid-cols-3 gap-4">
            <TextField label={t(POND_FIELDS.length)} type="number" inputMode="decimal" step="any" placeholder="0" value={form.length} onValueChange={(v) => setField('length', v)} />
            <TextField label={t(POND_FIELDS.width)} type="number" inputMode="decimal" step="any" placeholder="0" value={form.width} onValueChange={(v) => setField('width', v)} />
            <PickField label={t('Unit')} value={form.unit} onValueChange={(v) => setField('unit', v)} options={unitChoices(POND_UNITS, form.unit)} />
          </div>
        </>
      )}
    >
      <PondWaterDialog pond={watered} readings={readings} ranges={ranges} onClose={() => setWatered(null)} />
    </RegisterScreen>
  );
}
