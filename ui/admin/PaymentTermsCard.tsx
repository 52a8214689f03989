// The days a sale or purchase invoice on credit is given before it falls due, which the invoice
// dialogs start their due date from.

import * as React from 'react';
import { Input } from '@/components/input';
import { runWrite } from '@/components/record-dialog';
import { WriteButton } from '@/components/write-gate';
import { writeDueDays } from '@/data/commands';
import { DEFAULT_DUE_DAYS } from '@/data/money-owed';
import { useStoreRows } from '@/data/rows';
import { FormField, SectionCard } from './SectionCard';

/** Whole days from 0 to 365, or null for anything else. */
export function readDueDays(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d{1,3}$/.test(trimmed)) return null;
  const days = Number(trimmed);
  return days <= 365 ? days : null;
}

export function PaymentTermsCard() {
  const { rows, loading } = useStoreRows('settings');
  const stored = rows[0]?.dueDays ?? DEFAULT_DUE_DAYS;
  const [text, setText] = React.useState<string | null>(null);
  const shown = text ?? String(stored);
  const days = readDueDays(shown);

  return (
    <SectionCard
      title="Payment terms"
      description="When a sale or purchase is not paid in full, its due date starts this many days after the invoice date."
      action={
        <WriteButton
          disabled={loading || days === null || days === stored}
          onClick={() => void runWrite(() => writeDueDays(days!), `Invoices now fall due after ${days} days`).then((saved) => saved && setText(null))}
        >
          Save terms
        </WriteButton>
      }
    >
      <FormField id="due-days" label="Days until due" hint={days === null ? 'Enter whole days from 0 to 365.' : null}>
        <Input id="due-days" type="number" inputMode="numeric" min={0} max={365} className="w-32" value={shown} onChange={(event) => setText(event.target.value)} />
      </FormField>
    </SectionCard>
  );
}
