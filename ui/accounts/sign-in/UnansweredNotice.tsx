import { RefreshCwIcon, WifiOffIcon } from 'lucide-react';
import { Alert, AlertDescription, AlertTitle } from '@/components/alert';
import { Button } from '@/components/button';

interface UnansweredNoticeProps {
  retrying: boolean;
  onRetry: () => void;
}

/** Why the owner sees the sign-in screen although a session is kept: the service did not answer. */
export function UnansweredNotice({ retrying, onRetry }: UnansweredNoticeProps) {
  return (
    <Alert className="max-w-lg border-amber-300 bg-amber-50 text-amber-950">
      <WifiOffIcon aria-hidden />
      <AlertTitle>The account service did not answer</AlertTitle>
      <AlertDescription className="text-amber-900">
        <p>Your session could not be renewed.</p>
        <Button type="button" size="sm" variant="outline" className="mt-1 bg-card" disabled={retrying} onClick={onRetry}>
          <RefreshCwIcon aria-hidden className={retrying ? 'animate-spin' : undefined} />
          {retrying ? 'Trying…' : 'Try again'}
        </Button>
      </AlertDescription>
    </Alert>
  );
}
