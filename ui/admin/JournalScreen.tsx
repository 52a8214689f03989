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
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages, type Message } from '@/i18n/messages';

const m = defineMessages({
  date: { id: 'admin.journal.date', defaultMessage: 'Date' },
  change: { id: 'admin.journal.change', defaultMessage: 'Change' },
  kind: { id: 'admin.journal.kind', defaultMessage: 'Kind' },
  all: { id: 'admin.journal.all', defaultMessage: 'All' },
  title: { id: 'admin.journal.title', defaultMessage: 'Journal' },
  description: { id: 'admin.journal.description', defaultMessage: 'Every change to the business data: who made it, when, and what it was.' },
  clear: { id: 'admin.journal.clear', defaultMessage: 'Clear journal' },
  filters: { id: 'admin.journal.filters', defaultMessage: 'Journal filters' },
  from: { id: 'admin.journal.from', defaultMessage: 'From' },
  to: { id: 'admin.journal.to', defaultMessage: 'To' },
  who: { id: 'admin.journal.who', defaultMessage: 'Who' },
  store: { id: 'admin.journal.store', defaultMessage: 'Store' },
  empty: { id: 'admin.journal.empty', defaultMessage: 'No changes to show.' },
  clearQuestion: { id: 'admin.journal.clearQuestion', defaultMessage: 'Clear the whole journal?' },
  clearText: {
    id: 'admin.journal.clearText',
    defaultMessage: 'Every entry is removed; one line remains saying who cleared how many entries and when.',
  },
  cleared: { id: 'admin.journal.cleared', defaultMessage: 'Journal cleared' },
});

const ALL = '*';
const DAY = 24 * 60 * 60 * 1000;

const columns = (t: (message: Message) => string): RegisterColumn<JournalLine>[] => [
  { key: 'date', header: t(m.date), cell: (line) => mediumDate(line.entry.at), className: 'w-32', fold: 2 },
  { key: 'text', header: t(m.change), wrap: 'full', cell: (line) => line.text },
  { key: 'kind', header: t(m.kind), cell: (line) => line.entry.kind, className: 'w-24', fold: 1 },
];
const lineKey = (line: JournalLine) => line.key;

function FilterSelect({ name, label, value, options, onChange, title }: { name: string; label: string; value: string | undefined; options: string[]; onChange: (value: string | undefined) => void; title?: (value: string) => string }) {
  const { t } = useLanguage();
  // The id stays the same in every language.
  const id = `journal-filter-${name}`;
  return (
    <div className="grid gap-1">
      <Label htmlFor={id}>{label}</Label>
      <Select value={value ?? ALL} onValueChange={(next) => onChange(next === ALL ? undefined : next)}>
        <SelectTrigger id={id} className="w-44">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value={ALL}>{t(m.all)}</SelectItem>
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
  const { t } = useLanguage();
  const tableColumns = React.useMemo(() => columns(t), [t]);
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
        title={t(m.title)}
        description={t(m.description)}
        action={
          <Button variant="outline" onClick={() => setClearing(true)} disabled={!entries.length}>
            {t(m.clear)}
          </Button>
        }
      />
      <div className="grid gap-4 p-4 sm:p-6">
        <div className="flex flex-wrap items-end gap-3" role="group" aria-label={t(m.filters)}>
          <div className="grid gap-1">
            <Label htmlFor="journal-from">{t(m.from)}</Label>
            <Input id="journal-from" type="date" className="w-40" value={fromText} onChange={(e) => setPeriod(e.target.value, toText)} />
          </div>
          <div className="grid gap-1">
            <Label htmlFor="journal-to">{t(m.to)}</Label>
            <Input id="journal-to" type="date" className="w-40" value={toText} onChange={(e) => setPeriod(fromText, e.target.value)} />
          </div>
          <FilterSelect name="who" label={t(m.who)} value={filter.who} options={options.who} onChange={(who) => setFilter((f) => ({ ...f, who }))} />
          <FilterSelect
            name="store"
            label={t(m.store)}
            value={filter.store}
            options={options.store}
            title={(store) => STORE_TITLES[store] ?? store}
            onChange={(store) => setFilter((f) => ({ ...f, store }))}
          />
          <FilterSelect name="kind" label={t(m.kind)} value={filter.kind} options={options.kind} onChange={(kind) => setFilter((f) => ({ ...f, kind }))} />
        </div>
        <RegisterTable
          label={t(m.title)}
          columns={tableColumns}
          rows={lines}
          rowKey={lineKey}
          emptyIcon={HistoryIcon}
          emptyText={t(m.empty)}
          loading={loading}
        />
      </div>
      <ConfirmDelete
        question={clearing ? t(m.clearQuestion) : null}
        description={t(m.clearText)}
        confirmLabel={t(m.clear)}
        successText={t(m.cleared)}
        onConfirm={() => clearJournal(true)}
        onClose={() => setClearing(false)}
      />
    </div>
  );
}
