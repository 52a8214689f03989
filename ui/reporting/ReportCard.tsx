// The card every report is shown in: its filter bar, a table that draws only the rows in view
// (a large business has tens of thousands), a bold totals footer when there are rows, and the
// "Export CSV", "Export Excel" and "Download PDF" buttons, disabled without rows. In a narrow card
// the columns that describe a row a second time give way (column-fit.tsx); a column with a total of
// its own never does, so the totals stay in view.

import * as React from 'react';
import { DownloadIcon } from 'lucide-react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Button } from '@/components/button';
import { ColumnsBar, useColumnFit, type FoldableColumn } from '@/components/column-fit';
import { ExportButtons } from '@/components/export/ExportButtons';
import { withLeadingColumn, type SheetTable } from '@/components/export/sheet-table';
import { CELL_PADDING, HEADING_WRAP, NARROW_TABLE } from '@/components/register-table';
import { TableBody, TableCell, TableFooter, TableHead, TableHeader, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { BRANCH_HEADER } from './branch-column';
import type { ReportColumn } from './report-definition';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { heading, headings } from './report-words';

export interface ReportCardProps<Row> {
  filters: React.ReactNode;
  columns: readonly ReportColumn[];
  rows: readonly Row[];
  cells(row: Row): readonly string[];
  /** Extra classes for one cell, such as the low-stock mark. */
  cellClass?(row: Row, column: number): string | undefined;
  /** A cell's tooltip, such as the reason behind a dash. */
  cellTitle?(row: Row, column: number): string | undefined;
  /** The cells of the totals row, shown only when there are rows. */
  footer: React.ReactNode;
  /** Builds and saves the PDF of the rows shown. */
  onDownload(): Promise<void>;
  /** Under "All branches": the branch of a row, shown in a Branch column before the others. */
  branchOf?: ((row: Row) => string) | null;
  /** The rows and totals shown, as a spreadsheet table. */
  sheet(): SheetTable;
}

const ROW_HEIGHT = 37;

const CARD = defineMessages({
  preparing: { id: 'report.preparingPdf', defaultMessage: 'Preparing PDF…' },
  download: { id: 'report.downloadPdf', defaultMessage: 'Download PDF' },
});

/** The sheet with its headings in the language in force; its title, which names the file, stays. */
const inLanguage = (table: SheetTable): SheetTable => ({ ...table, headers: headings(table.headers) });

/**
 * Which columns give way first in a narrow card, by heading (a heading means the same in every
 * report): what names a row a second time (date, number, unit, counterpart) goes first, then the
 * lesser figures; the first figures a reader looks for (biomass, FCR, the product) have no rank and
 * always show, and neither has a column with a total of its own.
 */
const FOLD_RANKS: Readonly<Record<string, number>> = {
  Date: 1,
  From: 1,
  To: 1,
  Pond: 2,
  'Share Key': 3,
  Unit: 2,
  Size: 2,
  Sampled: 2,
  Invoice: 3,
  'Sales ID': 3,
  Stocked: 3,
  Vendor: 4,
  Customer: 4,
  Survival: 4,
  'Feed to Target (kg)': 5,
  Cost: 6,
  'Unit Price': 6,
  'Harvest at Target': 6,
  'Gained (kg)': 7,
  'Sold (kg)': 8,
  'Avg Weight': 9,
  'Feed (kg)': 10,
  Revenue: 11,
  'Feed Cost': 12,
  Alive: 13,
  'Margin after Feed': 14,
  'Feed Cost / kg': 15,
  'Lost with Deaths': 5,
  'Produced (kg)': 7,
  Fingerlings: 8,
  'Direct Expenses': 9,
  'Farm Share': 10,
  'Profit / m²': 12,
  'Break-even / kg': 13,
};

/**
 * The columns whose cells may break over lines in a narrow card: names, between their words. Dates,
 * numbers and figures stay whole on one line; a column that no longer fits folds instead.
 */
const WRAPPING = new Set(['Item', 'Vendor', 'Customer', 'Product', 'Product Sold', 'Product name', 'Pond', 'Name', BRANCH_HEADER]);

type FooterCellElement = React.ReactElement<React.ComponentProps<typeof FooterCell>>;

/** The footer's cells in order, out of the fragments they were written in. */
function footerCells(node: React.ReactNode): FooterCellElement[] {
  return React.Children.toArray(node).flatMap((child) =>
    React.isValidElement<{ children?: React.ReactNode }>(child) && child.type === React.Fragment ? footerCells(child.props.children) : [child as FooterCellElement],
  );
}

/** Which columns hold a total of their own in the footer (a cell of one column, not empty). */
function totalledColumns(cells: readonly FooterCellElement[]): Set<number> {
  const totalled = new Set<number>();
  let at = 0;
  for (const cell of cells) {
    const span = cell.props.span ?? 1;
    if (span === 1 && cell.props.children != null) totalled.add(at);
    at += span;
  }
  return totalled;
}

/** The footer with each cell spanning only the columns still shown; a cell over folded columns alone is hidden. */
function fittedFooter(cells: readonly FooterCellElement[], shown: readonly boolean[]): React.ReactNode[] {
  let at = 0;
  return cells.map((cell, index) => {
    const span = cell.props.span ?? 1;
    const visible = shown.slice(at, at + span).filter(Boolean).length;
    at += span;
    return React.cloneElement(cell, { key: index, span: visible > 1 ? visible : undefined, hidden: visible === 0 });
  });
}

const BRANCH_COLUMN: ReportColumn = { header: BRANCH_HEADER, className: 'whitespace-nowrap' };

export function ReportCard<Row>(props: ReportCardProps<Row>) {
  const { branchOf } = props;
  if (!branchOf) return <ReportTable {...props} />;
  // The Branch column goes first: every other column moves one place on, and the footer gets an empty cell.
  return (
    <ReportTable
      {...props}
      columns={[BRANCH_COLUMN, ...props.columns]}
      cells={(row) => [branchOf(row), ...props.cells(row)]}
      cellClass={props.cellClass && ((row, column) => (column === 0 ? undefined : props.cellClass!(row, column - 1)))}
      cellTitle={props.cellTitle && ((row, column) => (column === 0 ? undefined : props.cellTitle!(row, column - 1)))}
      sheet={() => withLeadingColumn(props.sheet(), BRANCH_HEADER, props.rows.map(branchOf))}
      footer={
        <>
          <FooterCell />
          {props.footer}
        </>
      }
    />
  );
}

function ReportTable<Row>({ filters, columns, rows, cells, cellClass, cellTitle, footer, onDownload, sheet }: ReportCardProps<Row>) {
  const { t } = useLanguage();
  const scroller = React.useRef<HTMLDivElement>(null);
  const tableRef = React.useRef<HTMLTableElement>(null);
  const [exporting, setExporting] = React.useState(false);
  const footCells = footerCells(footer);
  const totalled = totalledColumns(footCells);
  const foldable = React.useMemo<FoldableColumn[]>(
    () => columns.map((column, index) => ({ key: column.header, header: heading(column.header), fold: totalled.has(index) ? undefined : FOLD_RANKS[column.header] })),
    // Worked out again only when the headings or the totalled columns change, not with every new
    // `columns` array a report passes.
    [columns.map((column) => column.header).join('\u0000'), [...totalled].join(), t],
  );
  const fit = useColumnFit(foldable, tableRef, rows.length === 0 ? undefined : rows);
  const showing = columns.map((column) => fit.shows(column.header));
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 10,
    initialRect: { width: 800, height: 480 },
  });
  const shown = virtualizer.getVirtualItems();
  const above = shown.length > 0 ? shown[0].start : 0;
  const below = shown.length > 0 ? virtualizer.getTotalSize() - shown[shown.length - 1].end : 0;

  const download = async () => {
    setExporting(true);
    try {
      await onDownload();
    } finally {
      setExporting(false);
    }
  };

  return (
    <div data-slot="card" className="@container flex flex-col overflow-hidden rounded-xl border bg-card text-card-foreground shadow-sm">
      <div className="flex flex-wrap items-start gap-4 border-b p-4">{filters}</div>
      <ColumnsBar menu={fit.menu} />
      <div ref={scroller} className="max-h-[60vh] min-h-24 overflow-auto">
        <table ref={tableRef} className={cn('w-full caption-bottom text-sm', NARROW_TABLE)}>
          <TableHeader className="sticky top-0 z-10 bg-card shadow-[inset_0_-1px_0_var(--color-border)]">
            <TableRow className="hover:bg-transparent">
              {columns.map((column, index) => (
                <TableHead key={column.header} hidden={!showing[index]} className={cn(CELL_PADDING, HEADING_WRAP, column.className)}>
                  {heading(column.header)}
                </TableHead>
              ))}
            </TableRow>
          </TableHeader>
          <TableBody>
            {above > 0 ? <tr aria-hidden style={{ height: above }} /> : null}
            {shown.map((item) => {
              const row = rows[item.index];
              return (
                <TableRow key={item.key} data-index={item.index} ref={virtualizer.measureElement}>
                  {cells(row).map((text, column) => (
                    // Rows are measured, so in a narrow card a name may break between its words.
                    // A folded column's cells stay, hidden: a row reads the same to whatever reads it.
                    <TableCell
                      hidden={!showing[column]}
                      key={column}
                      className={cn(CELL_PADDING, WRAPPING.has(columns[column].header) && '@max-2xl:whitespace-normal', columns[column].className, cellClass?.(row, column))}
                      title={cellTitle?.(row, column)}
                    >
                      {text}
                    </TableCell>
                  ))}
                </TableRow>
              );
            })}
            {below > 0 ? <tr aria-hidden style={{ height: below }} /> : null}
          </TableBody>
          {rows.length > 0 ? (
            <TableFooter className="sticky bottom-0 z-10 bg-muted font-bold">
              <TableRow className="hover:bg-transparent">{fittedFooter(footCells, showing)}</TableRow>
            </TableFooter>
          ) : null}
        </table>
      </div>
      <div className="flex flex-wrap justify-end gap-2 border-t bg-muted/50 px-4 py-3">
        <ExportButtons table={() => inLanguage(sheet())} disabled={rows.length === 0} />
        <Button onClick={download} disabled={rows.length === 0 || exporting}>
          <DownloadIcon />
          {exporting ? t(CARD.preparing) : t(CARD.download)}
        </Button>
      </div>
    </div>
  );
}

/** A footer cell; `span` columns wide. */
export function FooterCell({ span, className, children, hidden }: { span?: number; className?: string; children?: React.ReactNode; hidden?: boolean }) {
  return (
    <TableCell colSpan={span} hidden={hidden} className={cn(CELL_PADDING, 'align-top', className)}>
      {children}
    </TableCell>
  );
}

/** Several totals in one footer cell, one per line. */
export function Stacked({ lines }: { lines: readonly string[] }) {
  return (
    <div className="flex flex-col">
      {lines.map((line, index) => (
        <span key={index}>{line}</span>
      ))}
    </div>
  );
}
