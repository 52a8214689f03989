// Fields the operation forms share: the number boxes of their lines tables and their remove button.

import type { LucideIcon } from 'lucide-react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { cn } from '@/components/utils';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  removeLine: { id: 'ops.fields.removeLine', defaultMessage: 'Remove line' },
});

/** A number box in a cell of a form's lines table, named by its column, placeholder "0". */
export function AmountCell({ label, value, onChange, end }: { label: string; value: string; onChange: (value: string) => void; end?: boolean }) {
  return (
    <td className="w-28 px-2 py-1.5">
      <Input
        aria-label={label}
        type="number"
        inputMode="decimal"
        min={end ? 0 : undefined}
        placeholder="0"
        // Never narrower than a few digits, however many columns share the lines table.
        className={cn('min-w-20', end && 'text-end')}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </td>
  );
}

/** The last cell of a form line: removes the line; disabled while it is the only one. */
export function RemoveLineCell({ icon: Icon, disabled, onRemove }: { icon: LucideIcon; disabled: boolean; onRemove: () => void }) {
  const { t } = useLanguage();
  return (
    <td className="px-1 py-1.5">
      <Button type="button" variant="ghost" size="icon-sm" aria-label={t(m.removeLine)} disabled={disabled} onClick={onRemove}>
        <Icon aria-hidden />
      </Button>
    </td>
  );
}
