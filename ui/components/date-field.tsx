// The date field of record forms: a button with a calendar icon showing the chosen day that opens
// a one-month calendar.

import { startOfDay } from 'date-fns';
import { CalendarIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from './button';
import { Calendar } from './calendar';
import { FormField } from './form-fields';
import { Popover, PopoverContent, PopoverTrigger } from './popover';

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
