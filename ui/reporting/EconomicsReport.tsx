// The Pond Economics tab: what the feed of each pond cost per kilogram of fish for the chosen
// period, and when each product reaches the target weight typed here. Figures come from
// pond-economics.ts, remembered on the rows of each store; a dash tells its reason on hover.

import * as React from 'react';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { readDecimal } from '@/components/decimal-entry';
import { useStoreRows } from '@/data/rows';
import { FooterCell, ReportCard, type ReportColumn } from './ReportCard';
import { PeriodFieldsBar, useBranchFilter, usePeriodState } from './ReportFilters';
import { download, inBranches } from './ReportViews';
import { ECONOMICS_HEADERS, economicsCells, economicsDocument, economicsTitles, hasRanges } from './economics-report';
import { createEconomicsModel, RANGE_NOTE, type EconomicsRow } from './pond-economics';
import { economicsSheet } from './report-sheets';

const NONE: readonly EconomicsRow[] = Object.freeze([]);

/** Names and dates stay on one line; figures align right, several currencies one per line. */
const COLUMNS: ReportColumn[] = ECONOMICS_HEADERS.map((header, index) => ({
  header,
  className: index < 2 || index === 6 || index === 16 ? 'whitespace-nowrap' : 'text-right whitespace-pre-line',
}));

export function EconomicsReport() {
  const branches = useBranchFilter();
  const stores = {
    products: useStoreRows('products', undefined, branches.branch),
    items: useStoreRows('items', undefined, branches.branch),
    purchases: useStoreRows('purchases', undefined, branches.branch),
    feed: useStoreRows('feed', undefined, branches.branch),
    sales: useStoreRows('sales', undefined, branches.branch),
    deaths: useStoreRows('deaths', undefined, branches.branch),
    samplings: useStoreRows('samplings', undefined, branches.branch),
  };
  const loading = Object.values(stores).some((store) => store.loading);
  const period = usePeriodState('all');
  const [target, setTarget] = React.useState('500');
  const targetGrams = readDecimal(target) > 0 ? readDecimal(target) : null;
  const model = React.useMemo(createEconomicsModel, []);
  const { products, items, purchases, feed, sales, deaths, samplings } = stores;
  const rows = React.useMemo(
    () =>
      loading || period.period === null
        ? NONE
        : model.rows(
            {
              products: products.rows,
              items: items.rows,
              purchases: purchases.rows,
              feed: feed.rows,
              sales: sales.rows,
              deaths: deaths.rows,
              samplings: samplings.rows,
            },
            period.period,
            targetGrams,
          ),
    [loading, model, period.period, targetGrams, products.rows, items.rows, purchases.rows, feed.rows, sales.rows, deaths.rows, samplings.rows],
  );
  const cells = React.useMemo(() => {
    const texts = new Map<EconomicsRow, string[]>();
    for (const row of rows) texts.set(row, economicsCells(row));
    return texts;
  }, [rows]);
  // A pond's row names its pond; a product's row its product.
  const tagged = inBranches(branches, rows, (row) => row.productId ?? row.pondId);

  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
          <div className="flex min-w-0 flex-col gap-1.5">
            <Label htmlFor="economics-target" className="text-xs text-muted-foreground">
              Target weight (g per fish)
            </Label>
            <Input id="economics-target" type="number" inputMode="decimal" step="any" min={1} className="w-36" value={target} onChange={(e) => setTarget(e.target.value)} />
          </div>
        </>
      }
      columns={COLUMNS}
      rows={rows}
      cells={(row) => cells.get(row)!}
      cellClass={(row, column) => (row.kind === 'pond' ? 'bg-muted/60 font-bold' : column === 0 ? 'font-medium' : undefined)}
      cellTitle={(row, column) => economicsTitles(row)[column]}
      footer={
        <FooterCell span={ECONOMICS_HEADERS.length} className="text-left text-xs font-normal whitespace-normal text-muted-foreground">
          {hasRanges(rows) ? `${RANGE_NOTE} ` : ''}A “—” means an input is missing: point at it to see which.
        </FooterCell>
      }
      onDownload={() => download(tagged.document((company) => economicsDocument(rows, company, period.period!, targetGrams)))}
      sheet={() => economicsSheet(rows)}
    />
  );
}
