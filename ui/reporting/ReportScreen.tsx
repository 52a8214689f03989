// The reports screen: seven tabs, each showing one report in its card. Only the selected tab's
// report exists, so switching tabs drops the other report together with its filter choices.

import * as React from 'react';
import { PageHeader } from '@/components/page-header';
import { FITTED_TABS, Tabs, TabsContent, TabsList, TabsTrigger } from '@/components/tabs';
import { EconomicsReport } from './EconomicsReport';
import { FeedAllocationReport, FishInventoryReport, InventoryReport, PondReport, PurchaseReport, SalesReport } from './ReportViews';

const TABS = [
  { key: 'inventory', label: 'Inventory', Report: InventoryReport },
  { key: 'purchase', label: 'Purchase', Report: PurchaseReport },
  { key: 'feed', label: 'Feed Allocation', Report: FeedAllocationReport },
  { key: 'ponds', label: 'Ponds', Report: PondReport },
  { key: 'sales', label: 'Sales Report', Report: SalesReport },
  { key: 'fish', label: 'Fish Inventory', Report: FishInventoryReport },
  { key: 'economics', label: 'Pond Economics', Report: EconomicsReport },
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
