// The reports screen: eight tabs, each running one report's definition in the report view. Only
// the selected tab's report exists, so switching tabs drops the other report together with its
// filter choices.

import * as React from 'react';
import { PageHeader } from '@/components/page-header';
import { FITTED_TABS, Tabs, TabsContent, TabsList, TabsTrigger } from '@/components/tabs';
import { ReportView } from './ReportView';
import { ECONOMICS_REPORT, FEED_REPORT, FISH_REPORT, INVENTORY_REPORT, POND_REPORT, PROFIT_LOSS_REPORT, PURCHASE_REPORT, SALES_REPORT, WHOLE_COST_REPORT } from './report-definitions';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const SCREEN = defineMessages({
  title: { id: 'report.screen.title', defaultMessage: 'Report' },
  description: { id: 'report.screen.description', defaultMessage: 'Filter, total, and export your records as PDF.' },
  growth: { id: 'report.tab.growth', defaultMessage: 'Growth and feed' },
  cost: { id: 'report.tab.cost', defaultMessage: 'Whole cost and profit' },
  economicsView: { id: 'report.tab.economicsView', defaultMessage: 'Pond economics view' },
  inventory: { id: 'report.tab.inventory', defaultMessage: 'Inventory' },
  purchase: { id: 'report.tab.purchase', defaultMessage: 'Purchase' },
  feed: { id: 'report.tab.feed', defaultMessage: 'Feed Allocation' },
  ponds: { id: 'report.tab.ponds', defaultMessage: 'Ponds' },
  sales: { id: 'report.tab.sales', defaultMessage: 'Sales Report' },
  fish: { id: 'report.tab.fish', defaultMessage: 'Fish Inventory' },
  economics: { id: 'report.tab.economics', defaultMessage: 'Pond Economics' },
  profit: { id: 'report.tab.profit', defaultMessage: 'Profit and Loss' },
});

const ECONOMICS_VIEWS = [
  { key: 'growth', label: SCREEN.growth, Report: () => <ReportView report={ECONOMICS_REPORT} /> },
  { key: 'cost', label: SCREEN.cost, Report: () => <ReportView report={WHOLE_COST_REPORT} /> },
] as const;

/** The pond economics: growth and feed, or the whole cost and profit, one table at a time. */
function PondEconomics() {
  const { t } = useLanguage();
  const [view, setView] = React.useState<string>('growth');
  return (
    <Tabs value={view} onValueChange={setView} className="min-w-0 gap-3">
      <TabsList aria-label={t(SCREEN.economicsView)}>
        {ECONOMICS_VIEWS.map((entry) => (
          <TabsTrigger key={entry.key} value={entry.key}>
            {t(entry.label)}
          </TabsTrigger>
        ))}
      </TabsList>
      {ECONOMICS_VIEWS.map((entry) => (
        <TabsContent key={entry.key} value={entry.key} className="min-w-0">
          {view === entry.key ? <entry.Report /> : null}
        </TabsContent>
      ))}
    </Tabs>
  );
}

const TABS = [
  { key: 'inventory', label: SCREEN.inventory, Report: () => <ReportView report={INVENTORY_REPORT} /> },
  { key: 'purchase', label: SCREEN.purchase, Report: () => <ReportView report={PURCHASE_REPORT} /> },
  { key: 'feed', label: SCREEN.feed, Report: () => <ReportView report={FEED_REPORT} /> },
  { key: 'ponds', label: SCREEN.ponds, Report: () => <ReportView report={POND_REPORT} /> },
  { key: 'sales', label: SCREEN.sales, Report: () => <ReportView report={SALES_REPORT} /> },
  { key: 'fish', label: SCREEN.fish, Report: () => <ReportView report={FISH_REPORT} /> },
  { key: 'economics', label: SCREEN.economics, Report: PondEconomics },
  { key: 'profit', label: SCREEN.profit, Report: () => <ReportView report={PROFIT_LOSS_REPORT} /> },
] as const;

type ReportTab = (typeof TABS)[number]['key'];

export function ReportScreen() {
  const { lang, t } = useLanguage();
  const [tab, setTab] = React.useState<ReportTab>('inventory');
  const { Report } = TABS.find((entry) => entry.key === tab)!;
  return (
    <div className="flex min-w-0 flex-1 flex-col">
      <PageHeader title={t(SCREEN.title)} description={t(SCREEN.description)} />
      <Tabs value={tab} onValueChange={(value) => setTab(value as ReportTab)} className="gap-4 p-4 lg:p-6">
        <TabsList className={FITTED_TABS.list}>
          {TABS.map((entry) => (
            <TabsTrigger key={entry.key} value={entry.key} className={FITTED_TABS.trigger}>
              {t(entry.label)}
            </TabsTrigger>
          ))}
        </TabsList>
        <TabsContent key={`${tab}-${lang}`} value={tab} className="min-w-0">
          <Report />
        </TabsContent>
      </Tabs>
    </div>
  );
}
