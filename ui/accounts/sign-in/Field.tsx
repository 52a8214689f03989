import type { FormEvent, ReactNode } from 'react';
import { Label } from '@/components/label';
import { cn } from '@/components/utils';

interface FieldProps {
  id: string;
  label: string;
  children: ReactNode;
  /** Grey hint or red problem text under the control. */
  hint?: ReactNode;
  problem?: ReactNode;
  className?: string;
}

export function Field({ id, label, children, hint, problem, className }: FieldProps) {
  return (
    <div className={cn('grid content-start gap-1.5', className)}>
      <Label htmlFor={id}>{label}</Label>
      {children}
      {hint && <p className="text-xs text-muted-foreground">{hint}</p>}
      {problem && (
        <p className="text-xs text-destructive" role="alert">
          {problem}
        </p>
      )}
    </div>
  );
}

/** A form submit handler that keeps the page where it is and runs `action`. */
export function submitWith(action: () => void) {
  return (event: FormEvent) => {
    event.preventDefault();
    action();
  };
}
