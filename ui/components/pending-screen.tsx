// A screen whose content has not been built yet: its final header over an empty state, so the frame,
// the navigation and the translations can be used and checked end to end before the content exists.

import { InboxIcon } from 'lucide-react';
import * as React from 'react';
import { PageHeader } from './page-header';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({ nothing: { id: 'kit.emptyState', defaultMessage: 'Nothing to show here yet.' } });

export function EmptyState({ text }: { text?: string }) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 px-6 py-16 text-center text-muted-foreground">
      <div className="flex size-12 items-center justify-center rounded-full bg-primary/10 text-primary">
        <InboxIcon aria-hidden className="size-6" />
      </div>
      <p dir="auto" className="text-sm">
        {text ?? t(m.nothing)}
      </p>
    </div>
  );
}

export function PendingScreen({ title, description, children }: { title: string; description: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-1 flex-col">
      <PageHeader title={title} description={description} />
      {children ?? <EmptyState />}
    </div>
  );
}
