import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({ loading: { id: 'frame.loading', defaultMessage: 'Loading…' } });

/** The one placeholder shown while the gate, the mount or the branch check is still deciding. */
export function LoadingPlaceholder() {
  const { t } = useLanguage();
  return (
    <div role="status" aria-live="polite" className="flex min-h-svh flex-1 items-center justify-center text-sm text-muted-foreground">
      {t(m.loading)}
    </div>
  );
}
