// "Paid now" and, when less than the total is paid, the due date and the balance left: the terms
// row of the sale and purchase invoice dialogs.

import { FormField } from '@/components/form-fields';
import { Input } from '@/components/input';
import { mediumDate } from '@/data/date-format';
import { moneyText } from '@/data/money';
import { plainFigure } from '@/data/number-format';
import { DateField } from '@/components/date-field';
import { onCredit, paidNowAmount, type TermsForm } from './payment-terms';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  paidNow: { id: 'ops.terms.paidNow', defaultMessage: 'Paid now' },
  dueDate: { id: 'ops.terms.dueDate', defaultMessage: 'Due date' },
  balanceDue: { id: 'ops.terms.balanceDue', defaultMessage: 'Balance due: {amount}' },
});

export interface TermsFieldsProps {
  terms: TermsForm;
  total: number;
  currency: string;
  onChange: (terms: TermsForm) => void;
}

export function TermsFields({ terms, total, currency, onChange }: TermsFieldsProps) {
  const { t } = useLanguage();
  const credit = onCredit(terms, total);
  const paid = paidNowAmount(terms, total);
  return (
    <div className="grid items-end gap-4 sm:grid-cols-3" data-testid="invoice-terms">
      <FormField label={t(m.paidNow)}>
        {(id) => (
          <Input
            id={id}
            type="number"
            inputMode="decimal"
            min={0}
            className="text-end"
            value={terms.paidNow ?? plainFigure(total)}
            onChange={(event) => onChange({ ...terms, paidNow: event.target.value })}
          />
        )}
      </FormField>
      {credit ? (
        <>
          <DateField label={t(m.dueDate)} value={terms.dueDate} onChange={(dueDate) => onChange({ ...terms, dueDate })} format={mediumDate} />
          <p className="pb-2 text-end text-sm font-medium" data-testid="balance-due">
            {t(m.balanceDue, { amount: moneyText(currency, Number.isFinite(paid) ? Math.max(0, total - paid) : total) })}
          </p>
        </>
      ) : null}
    </div>
  );
}
