// The farm's water safe ranges, editable by the owner, with where the defaults come from. Ranges
// belong to the branch (its Setting record), so each farm keeps its own.

import { DropletsIcon } from 'lucide-react';
import * as React from 'react';
import { Input } from '@/components/input';
import { runWrite } from '@/components/record-dialog';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { WriteButton } from '@/components/write-gate';
import { writeFarmGuides } from '@/data/commands';
import { useStoreRows } from '@/data/rows';
import { DEFAULT_WATER_RANGES, WATER_PARAMETERS, WATER_RANGES_SOURCE, waterRangesOf } from '@/data/water';
import { SectionCard } from './SectionCard';
import { rangesFormOf, rangesProblems, rangesToWrite, type RangesForm } from './water-ranges-form';

export function WaterFeedingTab() {
  return (
    <div className="grid gap-4">
      <SafeRangesCard />
    </div>
  );
}

function SafeRangesCard() {
  const { rows: settings, loading } = useStoreRows('settings');
  const saved = React.useMemo(() => waterRangesOf(settings[0]), [settings]);
  const [form, setForm] = React.useState<RangesForm>(() => rangesFormOf(saved));
  React.useEffect(() => setForm(rangesFormOf(saved)), [saved]);
  const problems = rangesProblems(form);
  const set = (key: keyof RangesForm, side: 'min' | 'max', value: string) => setForm((f) => ({ ...f, [key]: { ...f[key], [side]: value } }));

  return (
    <SectionCard
      title="Water Safe Ranges"
      icon={<DropletsIcon aria-hidden className="size-5 text-primary" />}
      description="A reading outside its range shows red and raises a dashboard alert. Leave a side blank for no limit."
      action={
        <div className="flex gap-2">
          <WriteButton variant="outline" onClick={() => setForm(rangesFormOf(DEFAULT_WATER_RANGES))}>
            Defaults
          </WriteButton>
          <WriteButton disabled={loading || problems.length > 0} onClick={() => void runWrite(() => writeFarmGuides({ waterRanges: rangesToWrite(form) }), 'Safe ranges saved')}>
            Save Ranges
          </WriteButton>
        </div>
      }
    >
      <Table aria-label="Water safe ranges">
        <TableHeader>
          <TableRow>
            <TableHead>Figure</TableHead>
            <TableHead>Lowest</TableHead>
            <TableHead>Highest</TableHead>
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
                    aria-label={`${p.label} ${side === 'min' ? 'lowest' : 'highest'}`}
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
