import { CalendarIcon } from 'lucide-react';
import * as React from 'react';
import type { DateRange } from 'react-day-picker';
import { Button } from './button';
import { Calendar } from './calendar';
import { Popover, PopoverContent, PopoverTrigger } from './popover';
import { cn } from './utils';
import { PERIOD_PRESETS, panelSelection, periodButtonText, type DayRange, type PeriodFilter } from './period-filter';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  period: { id: 'kit.period.panel', defaultMessage: 'Period' },
  presets: { id: 'kit.period.presets', defaultMessage: 'Presets' },
  clear: { id: 'kit.period.clear', defaultMessage: 'Clear' },
  apply: { id: 'kit.period.apply', defaultMessage: 'Apply custom' },
});

export interface PeriodFilterControlProps {
  value: PeriodFilter;
  onChange: (value: PeriodFilter) => void;
  className?: string;
}

/**
 * The button that shows the chosen period and opens the panel: presets on the left, a two-month
 * range calendar on the right. Days picked in the calendar only take effect with "Apply custom".
 */
export function PeriodFilterControl({ value, onChange, className }: PeriodFilterControlProps) {
  const { t } = useLanguage();
  const [open, setOpen] = React.useState(false);
  const [selection, setSelection] = React.useState<DayRange>({});

  const openChange = (next: boolean) => {
    if (next) setSelection(panelSelection(value));
    setOpen(next);
  };
  const choose = (next: PeriodFilter) => {
    onChange(next);
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={openChange}>
      <PopoverTrigger asChild>
        <Button variant="outline" className={cn('justify-start font-normal', className)}>
          <CalendarIcon aria-hidden />
          {periodButtonText(value)}
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="flex w-auto max-w-[calc(100vw-1rem)] flex-col gap-3 p-3 sm:flex-row" aria-label={t(m.period)}>
        <div className="flex gap-1 sm:flex-col" role="group" aria-label={t(m.presets)}>
          {PERIOD_PRESETS.map(({ preset, label }) => (
            <Button
              key={preset}
              variant={value.preset === preset ? 'default' : 'ghost'}
              size="sm"
              className="justify-start"
              aria-pressed={value.preset === preset}
              onClick={preset === 'custom' ? undefined : () => choose({ preset })}
            >
              {t(label)}
            </Button>
          ))}
        </div>
        <div className="flex flex-col gap-2">
          <Calendar
            mode="range"
            numberOfMonths={2}
            weekStartsOn={1}
            defaultMonth={selection.from}
            selected={selection as DateRange}
            onSelect={(range) => setSelection(range ?? {})}
            className="p-0"
          />
          <div className="flex justify-end gap-2">
            <Button
              variant="outline"
              size="sm"
              onClick={() => {
                setSelection({});
                choose({ preset: 'all' });
              }}
            >
              {t(m.clear)}
            </Button>
            <Button size="sm" disabled={!selection.from} onClick={() => choose({ preset: 'custom', range: selection })}>
              {t(m.apply)}
            </Button>
          </div>
        </div>
      </PopoverContent>
    </Popover>
  );
}
