import type { ReactNode } from 'react';
import { Label } from '@/components/label';

interface FieldProps {
  id: string;
  label: string;
  children: ReactNode;
  /** Grey hint or red problem text under the control. */
  hint?: ReactNode;
  problem?: ReactNode;
}

export function Field({ id, label, children, hint, problem }: FieldProps) {
  return (
    <div className="grid gap-1.5">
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
