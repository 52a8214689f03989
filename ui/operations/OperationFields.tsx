// Fields the operation forms share: the date, a button with a calendar icon showing the chosen day
// that opens a one-month calendar, and the number boxes of their lines tables.

import { startOfDay } from 'date-fns';
import { CalendarIcon, type LucideIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { Calendar } from '@/components/calendar';
import { FormField } from '@/components/form-fields';
import { Input } from '@/components/input';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { cn } from '@/components/utils';

export interface DateFieldProps {
  label: string;
  /** Milliseconds; undefined shows "Pick a date". */
  value: number | undefined;
  onChange: (value: number) => void;
  /** How the button writes the day, e.g. a long or a medium date. */
  format: (moment: number) => string;
  className?: string;
}

/**
 * Picking a day sets the start of that day; picking the chosen day again (which the calendar
 * reports as clearing it) leaves the date as it is.
 */
export function DateField({ label, value, onChange, format, className }: DateFieldProps) {
  const [open, setOpen] = React.useState(false);
  const selected = value === undefined ? undefined : new Date(value);
  return (
    <FormField label={label} className={className}>
      {(id) => (
        <Popover open={open} onOpenChange={setOpen}>
          <PopoverTrigger asChild>
            <Button id={id} type="button" variant="outline" className="w-full justify-start font-normal">
              <CalendarIcon aria-hidden />
              {value === undefined ? 'Pick a date' : format(value)}
            </Button>
          </PopoverTrigger>
          <PopoverContent align="start" className="w-auto p-0">
            <Calendar
              mode="single"
              selected={selected}
              defaultMonth={selected}
              onSelect={(day) => {
                if (!day) return;
                onChange(startOfDay(day).getTime());
                setOpen(false);
              }}
            />
          </PopoverContent>
        </Popover>
      )}
    </FormField>
  );
}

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
        className={cn(end && 'text-end')}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </td>
  );
}

/** The last cell of a form line: removes the line; disabled while it is the only one. */
export function RemoveLineCell({ icon: Icon, disabled, onRemove }: { icon: LucideIcon; disabled: boolean; onRemove: () => void }) {
  return (
    <td className="px-1 py-1.5">
      <Button type="button" variant="ghost" size="icon-sm" aria-label="Remove line" disabled={disabled} onClick={onRemove}>
        <Icon aria-hidden />
      </Button>
    </td>
  );
}
