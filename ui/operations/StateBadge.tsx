// An invoice's state as a badge on its group header, and the filter of the Sales and Purchase
// lists by state.

import { Badge } from '@/components/badge';
import { PickList } from '@/components/form-fields';
import { cn } from '@/components/utils';
import { INVOICE_STATE_TEXT, type InvoiceState } from '@/data/money-owed';

const TONE: Readonly<Record<InvoiceState, string>> = {
  paid: 'border-transparent bg-success/15 text-success',
  'part-paid': 'border-transparent bg-amber-500/15 text-amber-700 dark:text-amber-400',
  due: 'border-transparent bg-sky-500/15 text-sky-700 dark:text-sky-400',
  overdue: 'border-transparent bg-destructive/15 text-destructive',
};

export function StateBadge({ state, days }: { state: InvoiceState; days?: number }) {
  return (
    <Badge variant="outline" className={cn(TONE[state])} data-invoice-state={state}>
      {INVOICE_STATE_TEXT[state]}
      {state === 'overdue' && days ? ` · ${days} d` : ''}
    </Badge>
  );
}

/** '' shows every invoice; 'open' those not paid in full. */
export type StateFilter = '' | 'open' | InvoiceState;

const OPTIONS = [
  { value: 'all', label: 'All states' },
  { value: 'open', label: 'Not paid in full' },
  ...(Object.keys(INVOICE_STATE_TEXT) as InvoiceState[]).map((state) => ({ value: state, label: INVOICE_STATE_TEXT[state] })),
];

export function keepsState(filter: StateFilter, state: InvoiceState | undefined): boolean {
  if (filter === '') return true;
  const shown = state ?? 'paid';
  return filter === 'open' ? shown !== 'paid' : shown === filter;
}

export function StateFilterControl({ value, onChange }: { value: StateFilter; onChange: (value: StateFilter) => void }) {
  return (
    <PickList
      aria-label="Payment state"
      value={value === '' ? 'all' : value}
      onValueChange={(next) => onChange(next === 'all' ? '' : (next as StateFilter))}
      options={OPTIONS}
      className="w-44"
    />
  );
}
