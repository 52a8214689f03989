// An invoice's state as a badge on its group header, and the filter of the Sales and Purchase
// lists by state.

import { Badge } from '@/components/badge';
import { PickList } from '@/components/form-fields';
import { cn } from '@/components/utils';
import { INVOICE_STATE_TEXT, type InvoiceState } from '@/data/money-owed';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  overdueDays: { id: 'ops.state.overdueDays', defaultMessage: '{state} · {days} d', description: 'An overdue invoice and its days overdue; "d" is short for days' },
  allStates: { id: 'ops.state.all', defaultMessage: 'All states' },
  open: { id: 'ops.state.open', defaultMessage: 'Not paid in full' },
  filter: { id: 'ops.state.filter', defaultMessage: 'Payment state' },
});

const TONE: Readonly<Record<InvoiceState, string>> = {
  paid: 'border-transparent bg-success/15 text-success',
  'part-paid': 'border-transparent bg-amber-500/15 text-amber-700 dark:text-amber-400',
  due: 'border-transparent bg-sky-500/15 text-sky-700 dark:text-sky-400',
  overdue: 'border-transparent bg-destructive/15 text-destructive',
};

export function StateBadge({ state, days }: { state: InvoiceState; days?: number }) {
  const { t } = useLanguage();
  const name = t(INVOICE_STATE_TEXT[state]);
  return (
    <Badge variant="outline" className={cn(TONE[state])} data-invoice-state={state}>
      {state === 'overdue' && days ? t(m.overdueDays, { state: name, days }) : name}
    </Badge>
  );
}

/** '' shows every invoice; 'open' those not paid in full. */
export type StateFilter = '' | 'open' | InvoiceState;

export function keepsState(filter: StateFilter, state: InvoiceState | undefined): boolean {
  if (filter === '') return true;
  const shown = state ?? 'paid';
  return filter === 'open' ? shown !== 'paid' : shown === filter;
}

export function StateFilterControl({ value, onChange }: { value: StateFilter; onChange: (value: StateFilter) => void }) {
  const { t } = useLanguage();
  const options = [
    { value: 'all', label: t(m.allStates) },
    { value: 'open', label: t(m.open) },
    ...(Object.keys(INVOICE_STATE_TEXT) as InvoiceState[]).map((state) => ({ value: state, label: t(INVOICE_STATE_TEXT[state]) })),
  ];
  return (
    <PickList
      aria-label={t(m.filter)}
      value={value === '' ? 'all' : value}
      onValueChange={(next) => onChange(next === 'all' ? '' : (next as StateFilter))}
      options={options}
      className="w-44"
    />
  );
}
