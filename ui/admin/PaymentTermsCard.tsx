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
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

/** Whole days from 0 to 365, or null for anything else. */
export function readDueDays(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d{1,3}$/.test(trimmed)) return null;
  const days = Number(trimmed);
  return days <= 365 ? days : null;
}

const m = defineMessages({
  title: { id: 'admin.terms.title', defaultMessage: 'Payment terms' },
  description: {
    id: 'admin.terms.description',
    defaultMessage: 'When a sale or purchase is not paid in full, its due date starts this many days after the invoice date.',
  },
  saved: { id: 'admin.terms.saved', defaultMessage: 'Invoices now fall due after {days, plural, one {# day} other {# days}}' },
  save: { id: 'admin.terms.save', defaultMessage: 'Save terms' },
  days: { id: 'admin.terms.days', defaultMessage: 'Days until due' },
  wholeDays: { id: 'admin.terms.wholeDays', defaultMessage: 'Enter whole days from 0 to 365.' },
});

export function PaymentTermsCard() {
  const { t } = useLanguage();
  const { rows, loading } = useStoreRows('settings');
  const stored = rows[0]?.dueDays ?? DEFAULT_DUE_DAYS;
  const [text, setText] = React.useState<string | null>(null);
  const shown = text ?? String(stored);
  const days = readDueDays(shown);

  return (
    <SectionCard
      title={t(m.title)}
      description={t(m.description)}
      action={
        <WriteButton
          disabled={loading || days === null || days === stored}
          onClick={() => void runWrite(() => writeDueDays(days!), t(m.saved, { days: days! })).then((saved) => saved && setText(null))}
        >
          {t(m.save)}
        </WriteButton>
      }
    >
      <FormField id="due-days" label={t(m.days)} hint={days === null ? t(m.wholeDays) : null}>
        <Input id="due-days" type="number" inputMode="numeric" min={0} max={365} className="w-32" value={shown} onChange={(event) => setText(event.target.value)} />
      </FormField>
    </SectionCard>
  );
}
