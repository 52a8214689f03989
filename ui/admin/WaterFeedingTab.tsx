// The farm's water safe ranges and feeding rates, editable by the owner, with where the defaults
// come from. Both belong to the branch (its Setting record), so each farm keeps its own.

import { DropletsIcon, UtensilsIcon } from 'lucide-react';
import * as React from 'react';
import { Input } from '@/components/input';
import { runWrite } from '@/components/record-dialog';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { WriteButton } from '@/components/write-gate';
import { writeFarmGuides } from '@/data/commands';
import { useStoreRows } from '@/data/rows';
import { DEFAULT_WATER_RANGES, WATER_PARAMETERS, WATER_RANGES_SOURCE, waterRangesOf } from '@/data/water';
import { SectionCard } from './SectionCard';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { bandText, DEFAULT_FEEDING_RATES, FEEDING_RATES_SOURCE, feedingRatesOf } from '@/reporting/feeding-guide';
import { rangesFormOf, rangesProblems, rangesToWrite, ratesFormOf, ratesProblems, ratesToWrite, type RangesForm, type RatesForm } from './water-ranges-form';

const m = defineMessages({
  rangesTitle: { id: 'admin.water.rangesTitle', defaultMessage: 'Water Safe Ranges' },
  rangesDescription: {
    id: 'admin.water.rangesDescription',
    defaultMessage: 'A reading outside its range shows red and raises a dashboard alert. Leave a side blank for no limit.',
  },
  defaults: { id: 'admin.water.defaults', defaultMessage: 'Defaults' },
  rangesSaved: { id: 'admin.water.rangesSaved', defaultMessage: 'Safe ranges saved' },
  saveRanges: { id: 'admin.water.saveRanges', defaultMessage: 'Save Ranges' },
  rangesTable: { id: 'admin.water.rangesTable', defaultMessage: 'Water safe ranges' },
  figure: { id: 'admin.water.figure', defaultMessage: 'Figure' },
  lowest: { id: 'admin.water.lowest', defaultMessage: 'Lowest' },
  highest: { id: 'admin.water.highest', defaultMessage: 'Highest' },
  lowestOf: { id: 'admin.water.lowestOf', defaultMessage: '{figure} lowest' },
  highestOf: { id: 'admin.water.highestOf', defaultMessage: '{figure} highest' },
  ratesTitle: { id: 'admin.water.ratesTitle', defaultMessage: 'Feeding Rates' },
  ratesDescription: {
    id: 'admin.water.ratesDescription',
    defaultMessage:
      "Daily feed in % of the fish's body weight, by average weight and water temperature. Feed Allocation suggests each pond's ration from it.",
  },
  ratesSaved: { id: 'admin.water.ratesSaved', defaultMessage: 'Feeding rates saved' },
  saveRates: { id: 'admin.water.saveRates', defaultMessage: 'Save Rates' },
  ratesTable: { id: 'admin.water.ratesTable', defaultMessage: 'Feeding rates' },
  averageWeight: { id: 'admin.water.averageWeight', defaultMessage: 'Average weight' },
  rateFor: { id: 'admin.water.rateFor', defaultMessage: 'Rate for {weight} at {temperature}' },
});

export function WaterFeedingTab() {
  return (
    <div className="grid gap-4">
      <SafeRangesCard />
      <FeedingRatesCard />
    </div>
  );
}

function SafeRangesCard() {
  const { t } = useLanguage();
  const { rows: settings, loading } = useStoreRows('settings');
  const saved = React.useMemo(() => waterRangesOf(settings[0]), [settings]);
  const [form, setForm] = React.useState<RangesForm>(() => rangesFormOf(saved));
  React.useEffect(() => setForm(rangesFormOf(saved)), [saved]);
  const problems = rangesProblems(form);
  const set = (key: keyof RangesForm, side: 'min' | 'max', value: string) => setForm((f) => ({ ...f, [key]: { ...f[key], [side]: value } }));

  return (
    <SectionCard
      title={t(m.rangesTitle)}
      icon={<DropletsIcon aria-hidden className="size-5 text-primary" />}
      description={t(m.rangesDescription)}
      action={
        <div className="flex gap-2">
          <WriteButton variant="outline" onClick={() => setForm(rangesFormOf(DEFAULT_WATER_RANGES))}>
            {t(m.defaults)}
          </WriteButton>
          <WriteButton disabled={loading || problems.length > 0} onClick={() => void runWrite(() => writeFarmGuides({ waterRanges: rangesToWrite(form) }), t(m.rangesSaved))}>
            {t(m.saveRanges)}
          </WriteButton>
        </div>
      }
    >
      <Table aria-label={t(m.rangesTable)}>
        <TableHeader>
          <TableRow>
            <TableHead>{t(m.figure)}</TableHead>
            <TableHead>{t(m.lowest)}</TableHead>
            <TableHead>{t(m.highest)}</TableHead>
          </TableRow>
        </TableHeader>
        <TableBody>
          {WATER_PARAMETERS.map((p) => (
            <TableRow key={p.key}>
              <TableCell className="font-medium">
                {p.label}
                {p.unit ? ` (${p.unit})` : ''}
              </TableCell>
              {(['min', 'max'] as const).map((side) => (
                <TableCell key={side}>
                  <Input
                    aria-label={t(side === 'min' ? m.lowestOf : m.highestOf, { figure: p.label })}
                    className="h-8 w-28"
                    inputMode="decimal"
                    value={form[p.key][side]}
                    onChange={(event) => set(p.key, side, event.target.value)}
                  />
                </TableCell>
              ))}
            </TableRow>
          ))}
        </TableBody>
      </Table>
      {problems.length ? (
        <p className="mt-2 text-sm text-destructive" role="status">
          {problems.join('. ')}
        </p>
      ) : null}
      <p className="mt-3 text-xs text-muted-foreground">{WATER_RANGES_SOURCE}</p>
    </SectionCard>
  );
}

function FeedingRatesCard() {
  const { t } = useLanguage();
  const { rows: settings, loading } = useStoreRows('settings');
  const table = React.useMemo(() => feedingRatesOf(settings[0]), [settings]);
  const [form, setForm] = React.useState<RatesForm>(() => ratesFormOf(table));
  React.useEffect(() => setForm(ratesFormOf(table)), [table]);
  const problems = ratesProblems(form);
  const set = (row: number, column: number, value: string) => setForm((f) => f.map((cells, r) => (r === row ? cells.map((cell, c) => (c === column ? value : cell)) : cells)));

  return (
    <SectionCard
      title={t(m.ratesTitle)}
      icon={<UtensilsIcon aria-hidden className="size-5 text-primary" />}
      description={t(m.ratesDescription)}
      action={
        <div className="flex gap-2">
          <WriteButton variant="outline" onClick={() => setForm(ratesFormOf(DEFAULT_FEEDING_RATES))}>
            {t(m.defaults)}
          </WriteButton>
          <WriteButton
            disabled={loading || problems.length > 0}
            onClick={() => void runWrite(() => writeFarmGuides({ feedingRates: ratesToWrite(form, table) }), t(m.ratesSaved))}
          >
            {t(m.saveRates)}
          </WriteButton>
        </div>
      }
    >
      <div className="overflow-x-auto">
        <Table aria-label={t(m.ratesTable)}>
          <TableHeader>
            <TableRow>
              <TableHead>{t(m.averageWeight)}</TableHead>
              {table.temperatureFrom.map((_, column) => (
                <TableHead key={column}>{bandText(table.temperatureFrom, column, '°C')}</TableHead>
              ))}
            </TableRow>
          </TableHeader>
          <TableBody>
            {form.map((cells, row) => (
              <TableRow key={row}>
                <TableCell className="font-medium whitespace-nowrap">{bandText(table.weightFrom, row, 'g')}</TableCell>
                {cells.map((cell, column) => (
                  <TableCell key={column}>
                    <Input
                      aria-label={t(m.rateFor, { weight: bandText(table.weightFrom, row, 'g'), temperature: bandText(table.temperatureFrom, column, '°C') })}
                      className="h-8 w-20"
                      inputMode="decimal"
                      value={cell}
                      onChange={(event) => set(row, column, event.target.value)}
                    />
                  </TableCell>
                ))}
              </TableRow>
            ))}
          </TableBody>
        </Table>
      </div>
      {problems.length ? (
        <p className="mt-2 text-sm text-destructive" role="status">
          {problems.join('. ')}
        </p>
      ) : null}
      <p className="mt-3 text-xs text-muted-foreground">{FEEDING_RATES_SOURCE}</p>
    </SectionCard>
  );
}
