// The owner's journal: every change, newest first, as lines a person reads, filtered by period,
// person, store and kind; and the one way to clear it, which leaves a line saying so.

import { HistoryIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { PageHeader } from '@/components/page-header';
import { RegisterTable, type RegisterColumn } from '@/components/register-table';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { useLiveRows } from '@/data/live';
import { clearJournal, listJournal } from '@/data/journal';
import type { JournalLine } from '@/data/journal-lines';
import { mediumDate, parseInputDate } from '@/data/date-format';
import { choices, filterJournal, indexJournal, STORE_TITLES, type JournalFilter } from './journal-view';

const ALL = '*';
const DAY = 24 * 60 * 60 * 1000;

const COLUMNS: readonly RegisterColumn<JournalLine>[] = [
  { key: 'date', header: 'Date', cell: (line) => mediumDate(line.entry.at), className: 'w-32', fold: 2 },
  { key: 'text', header: 'Change', wrap: 'full', cell: (line) => line.text },
  { key: 'kind', header: 'Kind', cell: (line) => line.entry.kind, className: 'w-24', fold: 1 },
];
const lineKey = (line: JournalLine) => line.key;

function FilterSelect({ label, value, options, onChange, title }: { label: string; value: string | undefined; options: string[]; onChange: (value: string | undefined) => void; title?: (value: string) => string }) {
  const id = `journal-filter-${label.toLowerCase()}`;
  return (
    <div className="grid gap-1">
      <Label htmlFor={id}>{label}</Label>
      <Select value={value ?? ALL} onValueChange={(next) => onChange(next === ALL ? undefined : next)}>
        <SelectTrigger id={id} className="w-44">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value={ALL}>All</SelectItem>
          {options.map((option) => (
            <SelectItem key={option} value={option}>
              {title ? title(option) : option}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}

export function JournalScreen() {
  const { rows: entries, loading } = useLiveRows(() => listJournal());
  const [filter, setFilter] = React.useState<JournalFilter>({});
  const [fromText, setFromText] = React.useState('');
  const [toText, setToText] = React.useState('');
  const [clearing, setClearing] = React.useState(false);

  const index = React.useMemo(() => indexJournal(entries), [entries]);
  const lines = React.useMemo(() => filterJournal(index, filter), [index, filter]);
  const options = React.useMemo(() => ({ who: choices(index, 'who'), store: choices(index, 'store'), kind: choices(index, 'kind') }), [index]);
  const setPeriod = (from: string, to: string) => {
    setFromText(from);
    setToText(to);
    const start = parseInputDate(from);
    const end = parseInputDate(to);
    setFilter((f) => ({ ...f, from: start ?? undefined, to: end === null ? undefined : end + DAY }));
  };

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Journal"
        description="Every change to the business data: who made it, when, and what it was."
        action={
          <Button variant="outline" onClick={() => setClearing(true)} disabled={!entries.length}>
            Clear journal
          </Button>
        }
      />
      <div className="grid gap-4 p-4 sm:p-6">
        <div className="flex flex-wrap items-end gap-3" role="group" aria-label="Journal filters">
          <div className="grid gap-1">
            <Label htmlFor="journal-from">From</Label>
            <Input id="journal-from" type="date" className="w-40" value={fromText} onChange={(e) => setPeriod(e.target.value, toText)} />
          </div>
          <div className="grid gap-1">
            <Label htmlFor="journal-to">To</Label>
            <Input id="journal-to" type="date" className="w-40" value={toText} onChange={(e) => setPeriod(fromText, e.target.value)} />
          </div>
          <FilterSelect label="Who" value={filter.who} options={options.who} onChange={(who) => setFilter((f) => ({ ...f, who }))} />
          <FilterSelect
            label="Store"
            value={filter.store}
            options={options.store}
            title={(store) => STORE_TITLES[store] ?? store}
            onChange={(store) => setFilter((f) => ({ ...f, store }))}
          />
          <FilterSelect label="Kind" value={filter.kind} options={options.kind} onChange={(kind) => setFilter((f) => ({ ...f, kind }))} />
        </div>
        <RegisterTable
          label="Journal"
          columns={COLUMNS}
          rows={lines}
          rowKey={lineKey}
          emptyIcon={HistoryIcon}
          emptyText="No changes to show."
          loading={loading}
        />
      </div>
      <ConfirmDelete
        question={clearing ? 'Clear the whole journal?' : null}
        description="Every entry is removed; one line remains saying who cleared how many entries and when."
        confirmLabel="Clear journal"
        successText="Journal cleared"
        onConfirm={() => clearJournal(true)}
        onClose={() => setClearing(false)}
      />
    </div>
  );
}
