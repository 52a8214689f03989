import type { ComponentProps } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import { Input } from '@/components/input';
import { cn } from '@/components/utils';

type PasswordFieldProps = Omit<ComponentProps<'input'>, 'type'> & {
  shown: boolean;
  onToggleShown: () => void;
};

/** A password box with an eye button at its right end; whether the text shows is the caller's. */
export function PasswordField({ shown, onToggleShown, className, disabled, ...props }: PasswordFieldProps) {
  return (
    <div className="relative">
      <Input {...props} disabled={disabled} type={shown ? 'text' : 'password'} className={cn('pr-10', className)} />
      <button
        type="button"
        onClick={onToggleShown}
        aria-label={shown ? 'Hide password' : 'Show password'}
        className="absolute inset-y-0 right-0 flex w-10 items-center justify-center rounded-r-md text-muted-foreground transition-colors hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        {shown ? <EyeOff className="size-4" aria-hidden /> : <Eye className="size-4" aria-hidden />}
      </button>
    </div>
  );
}
