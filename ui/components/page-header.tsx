import * as React from 'react';
import { useLanguage } from '@/i18n/LanguageProvider';
import { NOTICE_FLOOR } from './sonner';

export interface PageHeaderProps {
  title: string;
  description?: string;
  action?: React.ReactNode;
}

/**
 * The heading row every screen starts with; title and description go through the translation function.
 * Both are isolated, so an untranslated English text keeps its punctuation in place on right-to-left pages.
 */
export function PageHeader({ title, description, action }: PageHeaderProps) {
  const { t } = useLanguage();
  return (
    <div {...NOTICE_FLOOR} className="flex flex-wrap items-center justify-between gap-3 border-b bg-card px-4 py-4 lg:px-6">
      <div className="min-w-0">
        <h1 className="text-2xl font-bold tracking-tight">
          <bdi>{t(title)}</bdi>
        </h1>
        {description ? <p className="mt-1 text-sm text-muted-foreground">
            <bdi>{t(description)}</bdi>
          </p> : null}
      </div>
      {action ? <div className="flex max-w-full shrink-0 flex-wrap items-center gap-2">{action}</div> : null}
    </div>
  );
}
