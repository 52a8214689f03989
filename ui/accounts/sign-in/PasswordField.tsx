import type { ComponentProps } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import { Input } from '@/components/input';
import { cn } from '@/components/utils';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

type PasswordFieldProps = Omit<ComponentProps<'input'>, 'type'> & {
  shown: boolean;
  onToggleShown: () => void;
};

/** A password box with an eye button at its end; whether the text shows is the caller's. */
export function PasswordField({ shown, onToggleShown, className, disabled, ...props }: PasswordFieldProps) {
  const { t } = useLanguage();
  return (
    <div className="relative">
      <Input {...props} disabled={disabled} type={shown ? 'text' : 'password'} className={cn('pe-10', className)} />
      <button
        type="button"
        onClick={onToggleShown}
        aria-label={shown ? t(m.hidePassword) : t(m.showPassword)}
        className="absolute inset-y-0 end-0 flex w-10 items-center justify-center rounded-e-md text-muted-foreground transition-colors hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        {shown ? <EyeOff className="size-4" aria-hidden /> : <Eye className="size-4" aria-hidden />}
      </button>
    </div>
  );
}
