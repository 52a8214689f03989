import * as React from 'react';
import { Checkbox } from './checkbox';
import { Label } from './label';
import { cn } from './utils';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  showClosed: { id: 'kit.showClosed', defaultMessage: 'Show closed', description: 'Also list stocks that were harvested' },
});

/** The "Show closed" switch that brings harvested stocks back into a list or pick list. */
export function ShowClosed({ checked, onChange, className }: { checked: boolean; onChange: (checked: boolean) => void; className?: string }) {
  const { t } = useLanguage();
  const id = React.useId();
  return (
    <div className={cn('flex items-center gap-2', className)}>
      <Checkbox id={id} checked={checked} onCheckedChange={(value) => onChange(value === true)} />
      <Label htmlFor={id} className="text-xs font-normal">
        {t(m.showClosed)}
      </Label>
    </div>
  );
}
