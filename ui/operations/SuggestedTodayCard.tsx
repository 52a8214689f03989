// "Suggested today" beside each pond on the Feed Allocation screen: the feeding guide's ration, or
// a dash with the reason when the pond's biomass or water temperature is not known.

import { Card } from '@/components/card';
import type { Pond } from '@/data/records';
import { suggestionText, suggestionWhy } from '@/reporting/feeding-guide';
import { useSuggestedRations } from './use-suggested-rations';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'ops.suggested.title', defaultMessage: 'Suggested today' },
});

export function SuggestedTodayCard({ ponds }: { ponds: readonly Pond[] }) {
  const { t } = useLanguage();
  const { suggestions, loading } = useSuggestedRations();
  if (loading || ponds.length === 0) return null;
  const sorted = [...ponds].sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true }));
  return (
    <Card className="gap-2 px-4 py-3 sm:px-6" role="region" aria-label={t(m.title)}>
      <h2 className="text-sm font-bold">{t(m.title)}</h2>
      <ul className="grid gap-x-6 gap-y-1 text-sm sm:grid-cols-2 xl:grid-cols-3">
        {sorted.map((pond) => {
          const suggestion = suggestions.get(pond.id);
          const known = suggestion !== undefined && !('missing' in suggestion);
          return (
            <li key={pond.id} className="flex min-w-0 flex-wrap items-baseline gap-x-2" data-pond={pond.name}>
              <span className="text-muted-foreground">{pond.name}</span>
              <span className="font-bold tabular-nums" title={suggestionWhy(suggestion)}>
                {suggestionText(suggestion)}
              </span>
              {known ? null : <span className="text-xs text-muted-foreground">{suggestionWhy(suggestion)}</span>}
            </li>
          );
        })}
      </ul>
    </Card>
  );
}
