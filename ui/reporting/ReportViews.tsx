// The six reports as the screen shows them. Each reads its stores live, keeps its own filter
// state, and renders what its report function computes; nothing is figured out here.

import * as React from 'react';
import { useStoreRows } from '@/data/rows';
import { plainFigure, twoDecimalFigure } from '@/data/number-format';
import { branchNameOf, withBranchColumn } from './branch-column';
import { ChoiceField, InvoiceField, PeriodFieldsBar, useBranchFilter, usePeriodState, type BranchFilter } from './ReportFilters';
import { FooterCell, ReportCard, Stacked, type ReportColumn } from './ReportCard';
import type { ReportDocument } from './report-kit';
import { feedSheet, fishSheet, inventorySheet, pondSheet, purchaseSheet, salesSheet } from './report-sheets';
import { costTotalTexts, fishCells, fishInventoryReport, inventoryCells, inventoryReport, pondCells, pondFooterText, pondReport } from './stock-reports';
import {
  ALL,
  customerOptions,
  feedAllocationReport,
  feedCells,
  feedUsedText,
  invoiceOptions,
  moneyTexts,
  pondOptions,
  purchaseCells,
  purchaseReport,
  PURCHASE_HEADERS,
  FEED_HEADERS,
  SALES_HEADERS,
  salesCells,
  salesReport,
} from './transaction-reports';

const NONE: readonly never[] = Object.freeze([]);

/**
 * The rows that choose a report's lines, held back until every store the report reads has been
 * read, so figures are never shown from some stores alone.
 */
function whenRead<T>(lines: { rows: readonly T[]; loading: boolean }, ...others: { loading: boolean }[]): readonly T[] {
  return lines.loading || others.some((other) => other.loading) ? NONE : lines.rows;
}

/** Hands a report's document, under the report company name, to the PDF export. */
export async function download(build: (company: string) => ReportDocument): Promise<void> {
  const [{ exportReport }, { reportCompanyName }] = await Promise.all([import('./report-pdf'), import('./report-company')]);
  await exportReport(build(reportCompanyName()));
}

/**
 * What a report adds under "All branches", given how its rows name their record: the Branch
 * column's cell and the document with that column and the branches in its heading.
 */
export function inBranches<Row>(filter: BranchFilter, rows: readonly Row[], idOf: (row: Row) => number | null | undefined) {
  const { column } = filter;
  return {
    branchOf: column && ((row: Row) => branchNameOf(column, idOf(row))),
    document: (build: (company: string) => ReportDocument) => (company: string) =>
      column ? withBranchColumn(build(company), rows.map(idOf), column) : build(company),
  };
}

const RIGHT = 'text-right';
const LOW_STOCK = 'font-bold text-destructive';

const columns = (headers: readonly string[], classes: Record<number, string> = {}): ReportColumn[] =>
  headers.map((header, index) => ({ header, className: classes[index] }));

export function InventoryReport() {
  const branches = useBranchFilter();
  const itemRows = useStoreRows('items', undefined, branches.branch);
  const purchaseRows = useStoreRows('purchases', undefined, branches.branch);
  const feedRows = useStoreRows('feed', undefined, branches.branch);
  const items = whenRead(itemRows, purchaseRows, feedRows);
  const [purchases, feed] = [purchaseRows.rows, feedRows.rows];
  const period = usePeriodState();
  const report = React.useMemo(() => inventoryReport({ items, purchases, feed }, period.period), [items, purchases, feed, period.period]);
  const { totals } = report;
  const tagged = inBranches(branches, report.rows, (row) => row.item.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
        </>
      }
      columns={columns(['Date', 'Item', 'Unit', 'Remaining Qty', 'Remaining Weight', 'Remaining Cost'])}
      rows={report.rows}
      cells={inventoryCells}
      cellClass={(row, column) => (row.lowStock && (column === 3 || column === 4) ? LOW_STOCK : undefined)}
      footer={
        <>
          <FooterCell span={3} className={RIGHT}>
            Totals
          </FooterCell>
          <FooterCell>{twoDecimalFigure(totals.remainingQty)}</FooterCell>
          <FooterCell>{plainFigure(totals.remainingWeight)}</FooterCell>
          <FooterCell>
            <Stacked lines={costTotalTexts(totals.costs)} />
          </FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => inventorySheet(report)}
    />
  );
}

export function PondReport() {
  const branches = useBranchFilter();
  const ponds = whenRead(useStoreRows('ponds', undefined, branches.branch));
  const period = usePeriodState();
  const report = React.useMemo(() => pondReport(ponds, period.period), [ponds, period.period]);
  const tagged = inBranches(branches, report.rows, (row) => row.pond.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
        </>
      }
      columns={columns(['Date', 'Name', 'Size', 'Area'], { 1: 'font-medium' })}
      rows={report.rows}
      cells={pondCells}
      footer={
        <>
          <FooterCell span={3} className={RIGHT}>
            Totals
          </FooterCell>
          <FooterCell>{pondFooterText(report.totals)}</FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => pondSheet(report)}
    />
  );
}

export function FishInventoryReport() {
  const branches = useBranchFilter();
  const productRows = useStoreRows('products', undefined, branches.branch);
  const saleRows = useStoreRows('sales', undefined, branches.branch);
  const deathRows = useStoreRows('deaths', undefined, branches.branch);
  const products = whenRead(productRows, saleRows, deathRows);
  const [sales, deaths] = [saleRows.rows, deathRows.rows];
  const period = usePeriodState();
  const report = React.useMemo(() => fishInventoryReport({ products, sales, deaths }, period.period), [products, sales, deaths, period.period]);
  const { totals } = report;
  const tagged = inBranches(branches, report.rows, (row) => row.product.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
        </>
      }
      columns={columns(['Product name', 'Pond', 'Total fish', 'Sold', 'Dead', 'Remaining'], {
        0: 'font-medium',
        2: RIGHT,
        3: RIGHT,
        4: RIGHT,
        5: `${RIGHT} font-bold`,
      })}
      rows={report.rows}
      cells={fishCells}
      footer={
        <>
          <FooterCell span={2} className={RIGHT}>
            Overall
          </FooterCell>
          <FooterCell className={RIGHT}>{plainFigure(totals.total)}</FooterCell>
          <FooterCell className={RIGHT}>{plainFigure(totals.sold)}</FooterCell>
          <FooterCell className={RIGHT}>{plainFigure(totals.dead)}</FooterCell>
          <FooterCell className={RIGHT}>{plainFigure(totals.remaining)}</FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => fishSheet(report)}
    />
  );
}

export function PurchaseReport() {
  const branches = useBranchFilter();
  const purchases = whenRead(useStoreRows('purchases', undefined, branches.branch));
  const period = usePeriodState();
  const [invoices, setInvoices] = React.useState<string[]>([]);
  const options = invoiceOptions(purchases);
  const report = React.useMemo(() => purchaseReport(purchases, { invoices }, period.period), [purchases, invoices, period.period]);
  const { totals } = report;
  const tagged = inBranches(branches, report.rows, (row) => row.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
          <InvoiceField options={options} selected={invoices} onChange={setInvoices} />
        </>
      }
      columns={columns(PURCHASE_HEADERS)}
      rows={report.rows}
      cells={purchaseCells}
      footer={
        <>
          <FooterCell span={5} className={RIGHT}>
            Totals
          </FooterCell>
          <FooterCell>{plainFigure(totals.quantity)}</FooterCell>
          <FooterCell>
            <Stacked lines={moneyTexts(totals.costs)} />
          </FooterCell>
          <FooterCell>{plainFigure(totals.weight)}</FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => purchaseSheet(report)}
    />
  );
}

export function FeedAllocationReport() {
  const branches = useBranchFilter();
  const feedRows = useStoreRows('feed', undefined, branches.branch);
  const purchaseRows = useStoreRows('purchases', undefined, branches.branch);
  const pondRows = useStoreRows('ponds', undefined, branches.branch);
  const feed = whenRead(feedRows, purchaseRows, pondRows);
  const [purchases, ponds] = [purchaseRows.rows, pondRows.rows];
  const period = usePeriodState();
  const [invoices, setInvoices] = React.useState<string[]>([]);
  const [pond, setPond] = React.useState(ALL);
  const options = invoiceOptions(purchases);
  const pondChoices = React.useMemo(() => pondOptions(ponds), [ponds]);
  const report = React.useMemo(
    () => feedAllocationReport({ feed, purchases, ponds }, { invoices, pond }, period.period),
    [feed, purchases, ponds, invoices, pond, period.period],
  );
  const tagged = inBranches(branches, report.rows, (row) => row.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
          <InvoiceField options={options} selected={invoices} onChange={setInvoices} />
          <ChoiceField label="Pond" allLabel="All ponds" options={pondChoices} value={pond} onChange={setPond} />
        </>
      }
      columns={columns(FEED_HEADERS)}
      rows={report.rows}
      cells={feedCells}
      footer={
        <>
          <FooterCell span={3} className={RIGHT}>
            Overall Used
          </FooterCell>
          <FooterCell>{twoDecimalFigure(report.totals.qtyUsed)}</FooterCell>
          <FooterCell>{feedUsedText(report.totals)}</FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => feedSheet(report)}
    />
  );
}

export function SalesReport() {
  const branches = useBranchFilter();
  const sales = whenRead(useStoreRows('sales', undefined, branches.branch));
  const customers = useStoreRows('customers', undefined, branches.branch).rows;
  const period = usePeriodState();
  const [customer, setCustomer] = React.useState(ALL);
  const choices = customerOptions(customers);
  const report = React.useMemo(() => salesReport(sales, { customer }, period.period), [sales, customer, period.period]);
  const { totals } = report;
  const tagged = inBranches(branches, report.rows, (row) => row.id);
  return (
    <ReportCard
      branchOf={tagged.branchOf}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
          <ChoiceField label="Customer" allLabel="All customers" options={choices} value={customer} onChange={setCustomer} />
        </>
      }
      columns={columns(SALES_HEADERS, { 1: 'font-mono text-xs', 4: RIGHT, 5: RIGHT, 6: `${RIGHT} font-bold` })}
      rows={report.rows}
      cells={salesCells}
      footer={
        <>
          <FooterCell span={4} className={RIGHT}>
            Overall Quantity / Overall Total
          </FooterCell>
          <FooterCell />
          <FooterCell className={RIGHT}>{plainFigure(totals.quantity)}</FooterCell>
          <FooterCell className={RIGHT}>
            <Stacked lines={moneyTexts(totals.sales)} />
          </FooterCell>
        </>
      }
      onDownload={() => download(tagged.document(report.document))}
      sheet={() => salesSheet(report)}
    />
  );
}
