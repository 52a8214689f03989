// The one gate for controls that write. A page showing a copy of another machine's branch, or
// every branch at once, cannot write: each such control is disabled and says why on hover. Screens
// use WriteButton where they would use Button for add, edit, delete and the like.

import * as React from 'react';
import { useBranchScope } from '@/data/branch-scope';
import { writeBlockReason } from '@/data/read-only';
import { useLanguage } from '@/i18n/LanguageProvider';
import { Button, type ButtonProps } from './button';

/** Why writes are refused in the open scope, or null when they are allowed. */
export function useWriteBlock(): string | null {
  const scope = useBranchScope();
  const { t } = useLanguage();
  return React.useMemo(() => {
    const reason = writeBlockReason(scope);
    return reason && t(reason);
  }, [scope, t]);
}

/**
 * A Button that writes. Blocked, it is disabled and its wrapper carries the reason as tooltip, as a
 * disabled button itself gets no pointer events.
 */
export function WriteButton({ title, ...props }: ButtonProps) {
  const reason = useWriteBlock();
  if (reason === null) return <Button title={title} {...props} />;
  return (
    <span title={reason} className="inline-flex cursor-not-allowed" data-write-blocked="">
      <Button {...props} onClick={undefined} disabled aria-description={reason} />
    </span>
  );
}
