// Labelled fields of record forms: each names its control through the label, so forms are filled
// by label in tests and by screen readers alike.

import * as React from 'react';
import { Input } from './input';
import { Label } from './label';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './select';
import { Textarea } from './textarea';
import { cn } from './utils';
import { useLanguage } from '@/i18n/LanguageProvider';
import { decimalMark } from './decimal-entry';

interface FieldProps {
  label: string;
  className?: string;
  /** The control, given the id its label points at. */
  children: (id: string) => React.ReactNode;
}

export function FormField({ label, className, children }: FieldProps) {
  const id = React.useId();
  return (
    <div className={cn('grid min-w-0 gap-2', className)}>
      <Label htmlFor={id}>{label}</Label>
      {children(id)}
    </div>
  );
}

type EntryProps = Omit<React.ComponentProps<'input'>, 'value' | 'onChange' | 'children'> & {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  fieldClassName?: string;
};

/**
 * A labelled text box; `type="number"` makes it a number box (its text is read by readDecimal). In a
 * language with a decimal comma the number box takes text with a decimal keypad, since the
 * browser's own number box would drop "2,5".
 */
export function TextField({ label, value, onValueChange, fieldClassName, ...input }: EntryProps) {
  const { lang } = useLanguage();
  const numberAsText = input.type === 'number' && decimalMark(lang) === ',';
  return (
    <FormField label={label} className={fieldClassName}>
      {(id) => (
        <Input
          id={id}
          value={value}
          onChange={(event) => onValueChange(event.target.value)}
          {...input}
          {...(numberAsText ? { type: 'text', inputMode: 'decimal' as const } : {})}
        />
      )}
    </FormField>
  );
}

type AreaProps = Omit<React.ComponentProps<'textarea'>, 'value' | 'onChange' | 'children'> & {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  fieldClassName?: string;
};

export function TextAreaField({ label, value, onValueChange, fieldClassName, ...area }: AreaProps) {
  return (
    <FormField label={label} className={fieldClassName}>
      {(id) => <Textarea id={id} value={value} onChange={(event) => onValueChange(event.target.value)} {...area} />}
    </FormField>
  );
}

export interface PickOption {
  value: string;
  label: string;
}

interface PickListProps {
  id?: string;
  value: string;
  onValueChange: (value: string) => void;
  options: readonly PickOption[];
  placeholder?: string;
  /** Shown in the open list when there are no options. */
  emptyText?: string;
  className?: string;
  'aria-label'?: string;
}

/** A pick list of fixed options; an empty value shows the placeholder. */
export function PickList({ id, value, onValueChange, options, placeholder, emptyText, className, ...rest }: PickListProps) {
  return (
    <Select value={value === '' ? undefined : value} onValueChange={onValueChange}>
      <SelectTrigger id={id} className={className} aria-label={rest['aria-label']}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent>
        {options.length === 0 && emptyText ? (
          <div className="px-2 py-1.5 text-sm text-muted-foreground">{emptyText}</div>
        ) : (
          options.map((option) => (
            <SelectItem key={option.value} value={option.value}>
              {option.label}
            </SelectItem>
          ))
        )}
      </SelectContent>
    </Select>
  );
}

export function PickField({ label, fieldClassName, ...pick }: Omit<PickListProps, 'id'> & { label: string; fieldClassName?: string }) {
  return <FormField label={label} className={fieldClassName}>{(id) => <PickList id={id} {...pick} />}</FormField>;
}
