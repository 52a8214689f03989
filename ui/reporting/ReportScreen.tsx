// The reports screen: eight tabs, each running one report's definition in the report view. Only
// the selected tab's report exists, so switching tabs drops the other report together with its
// filter choices.

import * as React from 'react';
import { PageHeader } from '@/components/page-header';
import { FITTED_TABS, Tabs, TabsContent, TabsList, TabsTrigger } from '@/components/tabs';
import { ReportView } from './ReportView';
import { ECONOMICS_REPORT, FEED_REPORT, FISH_REPORT, INVENTORY_REPORT, POND_REPORT, PROFIT_LOSS_REPORT, PURCHASE_REPORT, SALES_REPORT, WHOLE_COST_REPORT } from './report-definitions';

const ECONOMICS_VIEWS = [
  { key: 'growth', label: 'Growth and feed', Report: () => <ReportView report={ECONOMICS_REPORT} /> },
  { key: 'cost', label: 'Whole cost and profit', Report: () => <ReportView report={WHOLE_COST_REPORT} /> },
] as const;

/** The pond economics: growth and feed, or the whole cost and profit, one table at a time. */
function PondEconomics() {
  const [view, setView] = React.useState<string>('growth');
  return (
    <Tabs value={view} onValueChange={setView} className="min-w-0 gap-3">
      <TabsList aria-label="Pond economics view">
        {ECONOMICS_VIEWS.map((entry) => (
          <TabsTrigger key={entry.key} value={entry.key}>
            {entry.label}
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
  { key: 'inventory', label: 'Inventory', Report: () => <ReportView report={INVENTORY_REPORT} /> },
  { key: 'purchase', label: 'Purchase', Report: () => <ReportView report={PURCHASE_REPORT} /> },
  { key: 'feed', label: 'Feed Allocation', Report: () => <ReportView report={FEED_REPORT} /> },
  { key: 'ponds', label: 'Ponds', Report: () => <ReportView report={POND_REPORT} /> },
  { key: 'sales', label: 'Sales Report', Report: () => <ReportView report={SALES_REPORT} /> },
  { key: 'fish', label: 'Fish Inventory', Report: () => <ReportView report={FISH_REPORT} /> },
  { key: 'economics', label: 'Pond Economics', Report: PondEconomics },
  { key: 'profit', label: 'Profit and Loss', Report: () => <ReportView report={PROFIT_LOSS_REPORT} /> },
] as const;

type ReportTab = (typeof TABS)[number]['key'];

export function ReportScreen() {
  const [tab, setTab] = React.useState<ReportTab>('inventory');
  const { Report } = TABS.find((entry) => entry.key === tab)!;
  return (
    <div className="flex min-w-0 flex-1 flex-col">
      <PageHeader title="Report" description="Filter, total, and export your records as PDF." />
      <Tabs value={tab} onValueChange={(value) => setTab(value as ReportTab)} className="gap-4 p-4 lg:p-6">
        <TabsList className={FITTED_TABS.list}>
          {TABS.map((entry) => (
            <TabsTrigger key={entry.key} value={entry.key} className={FITTED_TABS.trigger}>
              {entry.label}
            </TabsTrigger>
          ))}
        </TabsList>
        <TabsContent key={tab} value={tab} className="min-w-0">
          <Report />
        </TabsContent>
      </Tabs>
    </div>
  );
}
