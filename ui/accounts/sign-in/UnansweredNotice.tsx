import { RefreshCwIcon, WifiOffIcon } from 'lucide-react';
import { Alert, AlertDescription, AlertTitle } from '@/components/alert';
import { Button } from '@/components/button';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

interface UnansweredNoticeProps {
  retrying: boolean;
  onRetry: () => void;
}

/** Why the owner sees the sign-in screen although a session is kept: the service did not answer. */
export function UnansweredNotice({ retrying, onRetry }: UnansweredNoticeProps) {
  const { t } = useLanguage();
  return (
    <Alert className="max-w-lg border-amber-300 bg-amber-50 text-amber-950">
      <WifiOffIcon aria-hidden />
      <AlertTitle>{t(m.unanswered)}</AlertTitle>
      <AlertDescription className="text-amber-900">
        <p>{t(m.notRenewed)}</p>
        <Button type="button" size="sm" variant="outline" className="mt-1 bg-card" disabled={retrying} onClick={onRetry}>
          <RefreshCwIcon aria-hidden className={retrying ? 'animate-spin' : undefined} />
          {retrying ? t(m.trying) : t(m.tryAgain)}
        </Button>
      </AlertDescription>
    </Alert>
  );
}
