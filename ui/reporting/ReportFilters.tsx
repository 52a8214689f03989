// The fields of a report's filter bar: the period (with From and To for Custom), the invoice
// multi-select, and the pond or customer drop-down. Each report holds its own values.

import * as React from 'react';
import { ChevronDownIcon } from 'lucide-react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Checkbox } from '@/components/checkbox';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { useBranchScope } from '@/data/branch-scope';
import type { BranchColumn } from './branch-column';
import { defaultPeriodFields, PERIOD_CHOICES, reportPeriod, type PeriodChoice, type PeriodFields, type ReportPeriod } from './report-period';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const FILTERS = defineMessages({
  period: { id: 'report.filter.period', defaultMessage: 'Period' },
  from: { id: 'report.filter.from', defaultMessage: 'From' },
  to: { id: 'report.filter.to', defaultMessage: 'To' },
  invoice: { id: 'report.filter.invoice', defaultMessage: 'Invoice' },
  allInvoices: { id: 'report.filter.allInvoices', defaultMessage: 'All invoices' },
  selected: { id: 'report.filter.selected', defaultMessage: '{count} selected' },
  noInvoices: { id: 'report.filter.noInvoices', defaultMessage: 'No invoices.' },
  clear: { id: 'report.filter.clear', defaultMessage: 'Clear selection' },
  branch: { id: 'report.filter.branch', defaultMessage: 'Branch' },
  allBranches: { id: 'report.filter.allBranches', defaultMessage: 'All branches' },
});

const PERIOD_LABELS = defineMessages({
  daily: { id: 'report.period.daily', defaultMessage: 'Daily' },
  weekly: { id: 'report.period.weekly', defaultMessage: 'Weekly' },
  monthly: { id: 'report.period.monthly', defaultMessage: 'Monthly' },
  yearly: { id: 'report.period.yearly', defaultMessage: 'Yearly' },
  all: { id: 'report.period.all', defaultMessage: 'All time' },
  custom: { id: 'report.period.custom', defaultMessage: 'Custom' },
});

/** A small label above its field. */
function Field({ label, htmlFor, children }: { label: string; htmlFor?: string; children: React.ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      {htmlFor ? (
        <Label htmlFor={htmlFor} className="text-xs text-muted-foreground">
          {label}
        </Label>
      ) : (
        <span className="flex items-center gap-2 text-xs leading-none font-medium text-muted-foreground select-none">{label}</span>
      )}
      {children}
    </div>
  );
}

export interface PeriodState {
  fields: PeriodFields;
  /** The period at the moment the fields were last set; null when they cover nothing. */
  period: ReportPeriod | null;
  change(patch: Partial<PeriodFields>): void;
}

/** Period fields starting as Monthly (or the given choice); "today" and "now" are read again whenever a field changes. */
export function usePeriodState(choice?: PeriodChoice): PeriodState {
  const [state, setState] = React.useState(() => {
    const now = Date.now();
    const fields = defaultPeriodFields(now);
    return { fields: choice ? { ...fields, choice } : fields, now };
  });
  const period = React.useMemo(() => reportPeriod(state.fields, state.now), [state]);
  const change = React.useCallback(
    (patch: Partial<PeriodFields>) => setState((current) => ({ fields: { ...current.fields, ...patch }, now: Date.now() })),
    [],
  );
  return { fields: state.fields, period, change };
}

export function PeriodFieldsBar({ state }: { state: PeriodState }) {
  const { t } = useLanguage();
  const id = React.useId();
  const { fields, change } = state;
  return (
    <>
      <Field label={t(FILTERS.period)} htmlFor={`${id}-period`}>
        <Select value={fields.choice} onValueChange={(choice) => change({ choice: choice as PeriodChoice })}>
          <SelectTrigger id={`${id}-period`} className="w-36">
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {PERIOD_CHOICES.map((choice) => (
              <SelectItem key={choice.key} value={choice.key}>
                {t(PERIOD_LABELS[choice.key])}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </Field>
      {fields.choice === 'custom' ? (
        <>
          <Field label={t(FILTERS.from)} htmlFor={`${id}-from`}>
            <Input id={`${id}-from`} type="date" className="w-40" value={fields.from} onChange={(event) => change({ from: event.target.value })} />
          </Field>
          <Field label={t(FILTERS.to)} htmlFor={`${id}-to`}>
            <Input id={`${id}-to`} type="date" className="w-40" value={fields.to} onChange={(event) => change({ to: event.target.value })} />
          </Field>
        </>
      ) : null}
    </>
  );
}

const INVOICE_ROW_HEIGHT = 32;

/** The invoice multi-select: ticking adds a number at the end of the selection, unticking removes it. */
export function InvoiceField({
  options,
  selected,
  onChange,
}: {
  options: readonly string[];
  selected: readonly string[];
  onChange(selected: string[]): void;
}) {
  const { t } = useLanguage();
  return (
    <Field label={t(FILTERS.invoice)}>
      <div className="flex flex-col gap-1.5">
        <Popover>
          <PopoverTrigger asChild>
            <Button variant="outline" className="w-44 justify-between font-normal">
              {selected.length === 0 ? t(FILTERS.allInvoices) : t(FILTERS.selected, { count: selected.length })}
              <ChevronDownIcon className="opacity-50" />
            </Button>
          </PopoverTrigger>
          <PopoverContent align="start" className="w-64 p-0">
            {options.length === 0 ? (
              <p className="p-3 text-sm text-muted-foreground">{t(FILTERS.noInvoices)}</p>
            ) : (
              <InvoiceList options={options} selected={selected} onChange={onChange} />
            )}
          </PopoverContent>
        </Popover>
        {selected.length > 0 ? (
          <div className="flex max-w-md flex-wrap gap-1">
            {selected.map((number) => (
              <Badge key={number} variant="secondary">
                {number}
              </Badge>
            ))}
          </div>
        ) : null}
      </div>
    </Field>
  );
}

/** The popover's rows; a large business has thousands of invoices, so only those in view are drawn. */
function InvoiceList({ options, selected, onChange }: { options: readonly string[]; selected: readonly string[]; onChange(selected: string[]): void }) {
  const scroller = React.useRef<HTMLDivElement>(null);
  const chosen = React.useMemo(() => new Set(selected), [selected]);
  const virtualizer = useVirtualizer({
    count: options.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => INVOICE_ROW_HEIGHT,
    overscan: 8,
    initialRect: { width: 256, height: 288 },
  });
  const { t } = useLanguage();
  const toggle = (number: string, on: boolean) => onChange(on ? [...selected, number] : selected.filter((other) => other !== number));
  return (
    <>
      <div className="border-b px-2 py-1">
        <Button variant="link" size="sm" className="h-7 px-1" onClick={() => onChange([])}>
          {t(FILTERS.clear)}
        </Button>
      </div>
      <div ref={scroller} className="max-h-72 overflow-y-auto p-1">
        <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
          {virtualizer.getVirtualItems().map((row) => {
            const number = options[row.index];
            return (
              <label
                key={row.key}
                className="absolute inset-x-0 flex cursor-pointer items-center gap-2 rounded-sm px-2 text-sm hover:bg-accent"
                style={{ top: row.start, height: INVOICE_ROW_HEIGHT }}
              >
                <Checkbox checked={chosen.has(number)} onCheckedChange={(on) => toggle(number, on === true)} />
                <span className="truncate">{number}</span>
              </label>
            );
          })}
        </div>
      </div>
    </>
  );
}

/** A drop-down whose first choice applies no filter. */
export function ChoiceField({
  label,
  allLabel,
  options,
  value,
  onChange,
}: {
  label: string;
  allLabel: string;
  options: readonly { value: string; label: string }[];
  value: string;
  onChange(value: string): void;
}) {
  const id = React.useId();
  return (
    <Field label={label} htmlFor={id}>
      <Select value={value} onValueChange={onChange}>
        <SelectTrigger id={id} className="w-48">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="all">{allLabel}</SelectItem>
          {options.map((option) => (
            <SelectItem key={option.value} value={option.value}>
              {option.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </Field>
  );
}

export interface BranchFilter {
  /** The position of the chosen branch among the joined ones, or null for every branch. */
  branch: number | null;
  /** The Branch column of the report under "All branches"; null when the page shows one branch. */
  column: BranchColumn | null;
  /** The "Branch" drop-down, under "All branches" only. */
  field: React.ReactNode;
}

/** A report's branch filter: every branch at first, narrowed to one by its drop-down. */
export function useBranchFilter(): BranchFilter {
  const scope = useBranchScope();
  const { t } = useLanguage();
  const [chosen, setChosen] = React.useState('all');
  const names = React.useMemo(() => (scope.kind === 'all' ? scope.branches.map((branch) => branch.name) : null), [scope]);
  const options = React.useMemo(() => (names ?? []).map((name, i) => ({ value: String(i), label: name })), [names]);
  const branch = names === null || chosen === 'all' ? null : Number(chosen);
  const column = React.useMemo(() => (names === null ? null : { names, chosen: branch }), [names, branch]);
  const field = names === null ? null : <ChoiceField label={t(FILTERS.branch)} allLabel={t(FILTERS.allBranches)} options={options} value={chosen} onChange={setChosen} />;
  return { branch, column, field };
}
