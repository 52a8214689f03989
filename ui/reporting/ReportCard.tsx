// The card every report is shown in: its filter bar, a table that draws only the rows in view
// (a large business has tens of thousands), a bold totals footer when there are rows, and the
// "Export CSV", "Export Excel" and "Download PDF" buttons, disabled without rows.

import * as React from 'react';
import { DownloadIcon } from 'lucide-react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Button } from '@/components/button';
import { ExportButtons } from '@/components/export/ExportButtons';
import { withLeadingColumn, type SheetTable } from '@/components/export/sheet-table';
import { CELL_PADDING, HEADING_WRAP, NARROW_TABLE } from '@/components/register-table';
import { TableBody, TableCell, TableFooter, TableHead, TableHeader, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { BRANCH_HEADER } from './branch-column';
import type { ReportColumn } from './report-definition';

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
  const scroller = React.useRef<HTMLDivElement>(null);
  const [exporting, setExporting] = React.useState(false);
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
      <div ref={scroller} className="max-h-[60vh] min-h-24 overflow-auto">
        <table className={cn('w-full caption-bottom text-sm', NARROW_TABLE)}>
          <TableHeader className="sticky top-0 z-10 bg-card shadow-[inset_0_-1px_0_var(--color-border)]">
            <TableRow className="hover:bg-transparent">
              {columns.map((column) => (
                <TableHead key={column.header} className={cn(CELL_PADDING, HEADING_WRAP, column.className)}>
                  {column.header}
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
                    // Rows are measured, so in a narrow card a cell may break between its words.
                    <TableCell
                      key={column}
                      className={cn(CELL_PADDING, '@max-2xl:whitespace-normal', columns[column].className, cellClass?.(row, column))}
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
              <TableRow className="hover:bg-transparent">{footer}</TableRow>
            </TableFooter>
          ) : null}
        </table>
      </div>
      <div className="flex flex-wrap justify-end gap-2 border-t bg-muted/50 px-4 py-3">
        <ExportButtons table={sheet} disabled={rows.length === 0} />
        <Button onClick={download} disabled={rows.length === 0 || exporting}>
          <DownloadIcon />
          {exporting ? 'Preparing PDF…' : 'Download PDF'}
        </Button>
      </div>
    </div>
  );
}

/** A footer cell; `span` columns wide. */
export function FooterCell({ span, className, children }: { span?: number; className?: string; children?: React.ReactNode }) {
  return (
    <TableCell colSpan={span} className={cn(CELL_PADDING, 'align-top', className)}>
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
