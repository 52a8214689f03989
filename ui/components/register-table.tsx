// The table of a register or an operation list, in a card: columns declared as data, rows drawn
// only while they are on screen, or the empty-state sentence when there is no row. The page
// itself scrolls (the layout has no inner scroll area), so the rows follow the window's scroll
// position; spacer rows above and below keep the scroll bar the height of the whole list. When the
// card is narrower than the columns, the columns with a fold rank give way (column-fit.tsx).

import { useWindowVirtualizer } from '@tanstack/react-virtual';
import type { LucideIcon } from 'lucide-react';
import { PencilIcon, Trash2Icon } from 'lucide-react';
import * as React from 'react';
import type { SheetCell } from './export/sheet-table';
import { Card } from './card';
import { CLAMPED, ColumnsBar, useColumnFit } from './column-fit';
import { HistoryButton } from './history-dialog';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from './table';
import { cn } from './utils';
import { WriteButton } from './write-gate';
import { useLanguage } from '@/i18n/LanguageProvider';

export interface RegisterColumn<R> {
  key: string;
  header: string;
  cell: (row: R) => React.ReactNode;
  /** Classes of the header and every cell of the column, e.g. "text-end". */
  className?: string;
  /** Classes of the cells only, e.g. weight or colour of the figures. */
  cellClassName?: string;
  /** Kept in view when the table is wider than its card: at the start (the first column) or the end (the row actions). */
  pinned?: 'start' | 'end';
  /**
   * In a narrow card the cells may take two lines, broken between words (names, dates); figures
   * never wrap. "full": as many lines as the text needs (a sentence), the rows then measured.
   */
  wrap?: boolean | 'full';
  /** Gives way to the other columns in a narrow card, lowest rank first (see column-fit.tsx). */
  fold?: number;
  /** The cell as a spreadsheet gets it, where `cell` draws more than its plain text or number. */
  value?: (row: R) => SheetCell;
}

const PINNED = {
  start: 'sticky start-0 z-[1] bg-card shadow-[8px_0_8px_-8px_rgb(0_0_0/0.15)]',
  end: 'sticky end-0 z-[1] bg-card shadow-[-8px_0_8px_-8px_rgb(0_0_0/0.15)] @max-2xl:px-1',
} as const;

/**
 * A narrow card (the window at 800 px with the sidebar open) gets smaller type and padding, so a
 * register's figures and row actions fit beside each other before anything scrolls sideways. The
 * card carrying the table is the `@container` these sizes answer to.
 */
export const NARROW_TABLE = '@max-2xl:text-[13px] @max-2xl:leading-tight';
export const CELL_PADDING = 'px-3 @max-2xl:px-1.5';
/** Column headings wrap between words rather than widen their column. */
export const HEADING_WRAP = 'whitespace-normal leading-tight @max-2xl:text-xs';
/** Two lines at most, so a row keeps its fixed height. */
const WRAPPED = '@max-2xl:line-clamp-2 @max-2xl:min-w-14 @max-2xl:whitespace-normal';

export interface RegisterTableProps<R> {
  /** Accessible name of the table. */
  label: string;
  columns: readonly RegisterColumn<R>[];
  rows: readonly R[];
  /** The same function from render to render (a module constant or memoised). */
  rowKey: (row: R) => React.Key;
  emptyIcon: LucideIcon;
  emptyText: string;
  /** True until the rows (and what their cells show) were read once: the card stays blank rather than flash the empty text or wrong figures. */
  loading?: boolean;
  /** Rows of a table footer, drawn after the last row; told whether the table scrolls sideways. */
  footer?: React.ReactNode | ((layout: TableLayout) => React.ReactNode);
  /** Tone of a row, e.g. a group tint. */
  rowClassName?: (row: R) => string | undefined;
}

export interface TableLayout {
  /** The table is wider than its card and scrolls sideways. */
  overflows: boolean;
  /** How many columns are drawn (the others folded away). */
  columnCount: number;
}

/** Whether the table is wider than the box it scrolls in, followed as either changes size. */
function useOverflow(table: React.RefObject<HTMLTableElement | null>, active: boolean): boolean {
  const [overflows, setOverflows] = React.useState(false);
  React.useLayoutEffect(() => {
    const element = table.current;
    const box = element?.parentElement;
    if (!element || !box || typeof ResizeObserver === 'undefined') return;
    const measure = () => setOverflows(element.offsetWidth > box.clientWidth + 1);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    observer.observe(box);
    return () => observer.disconnect();
  }, [table, active]);
  return overflows;
}

/**
 * Height of a row with its action buttons (cells never wrap). Rows are not measured one by one:
 * they all have this height, and a measurement of 0 (a hidden page) would draw every row. Only a
 * table with a sentence column ("full" wrap) measures its rows, which are at least this high.
 */
const ROW_HEIGHT = 49;
const rowHeight = () => ROW_HEIGHT;

export function RegisterTable<R>({ label, columns, rows, rowKey, emptyIcon: EmptyIcon, emptyText, loading, footer, rowClassName }: RegisterTableProps<R>) {
  const bodyRef = React.useRef<HTMLTableSectionElement>(null);
  const tableRef = React.useRef<HTMLTableElement>(null);
  const [scrollMargin, setScrollMargin] = React.useState(0);
  const overflows = useOverflow(tableRef, !loading && rows.length > 0);
  // A folded column's cells stay in the rows, hidden: a row reads the same to whatever reads its cells.
  const fit = useColumnFit(columns, tableRef, loading ? undefined : rows);
  const shownCount = columns.filter((column) => fit.shows(column.key)).length;
  // A sentence wraps to its length, so such rows are measured rather than all one height.
  const measured = columns.some((column) => column.wrap === 'full' && fit.shows(column.key));

  // Where the rows begin on the page; what sits above them (headers, filters) may change height.
  React.useLayoutEffect(() => {
    const body = bodyRef.current;
    if (!body) return;
    const top = Math.round(body.getBoundingClientRect().top + window.scrollY);
    if (top !== scrollMargin) setScrollMargin(top);
  });

  // The virtualizer lays out every row again whenever the key function changes, so it changes
  // only with the rows (callers pass a `rowKey` that does not change from render to render).
  const getItemKey = React.useCallback((index: number) => rowKey(rows[index]!), [rows, rowKey]);
  const virtualizer = useWindowVirtualizer({
    count: rows.length,
    estimateSize: rowHeight,
    overscan: 8,
    scrollMargin,
    getItemKey,
  });

  if (loading) return <Card className="min-h-40" aria-busy />;
  if (rows.length === 0) {
    return (
      <Card className="items-center gap-3 px-6 py-14 text-center text-muted-foreground">
        <div className="flex size-12 items-center justify-center rounded-full bg-primary/10 text-primary">
          <EmptyIcon aria-hidden className="size-6" />
        </div>
        <p className="text-sm">{emptyText}</p>
      </Card>
    );
  }

  const items = virtualizer.getVirtualItems();
  const first = items[0];
  const last = items[items.length - 1];
  const padTop = first ? first.start - scrollMargin : 0;
  const padBottom = last ? virtualizer.getTotalSize() - (last.end - scrollMargin) : 0;

  return (
    <Card className="@container gap-0 overflow-hidden py-0">
      <ColumnsBar menu={fit.menu} />
      <Table ref={tableRef} aria-label={label} aria-rowcount={rows.length + 1} className={NARROW_TABLE}>
        <TableHeader className="bg-muted">
          <TableRow className="hover:bg-transparent">
            {columns.map((column) => (
              <TableHead
                key={column.key}
                hidden={!fit.shows(column.key)}
                className={cn(CELL_PADDING, HEADING_WRAP, column.className, column.pinned && PINNED[column.pinned], column.pinned && 'bg-muted')}
              >
                {column.header}
              </TableHead>
            ))}
          </TableRow>
        </TableHeader>
        <TableBody ref={bodyRef}>
          {padTop > 0 ? <tr aria-hidden style={{ height: padTop }} /> : null}
          {items.map((item) => {
            const row = rows[item.index]!;
            return (
              <TableRow
                key={item.key}
                ref={measured ? virtualizer.measureElement : undefined}
                data-index={item.index}
                aria-rowindex={item.index + 2}
                style={{ height: ROW_HEIGHT }}
                className={rowClassName?.(row)}
              >
                {columns.map((column) => (
                  <TableCell
                    key={column.key}
                    hidden={!fit.shows(column.key)}
                    className={cn(CELL_PADDING, column.className, column.cellClassName, column.pinned && PINNED[column.pinned])}
                  >
                    {column.wrap === 'full' ? (
                      <div className="min-w-40 whitespace-normal">{column.cell(row)}</div>
                    ) : column.wrap ? (
                      <div className={WRAPPED} {...{ [CLAMPED]: '' }}>
                        {column.cell(row)}
                      </div>
                    ) : (
                      column.cell(row)
                    )}
                  </TableCell>
                ))}
              </TableRow>
            );
          })}
          {padBottom > 0 ? <tr aria-hidden style={{ height: padBottom }} /> : null}
        </TableBody>
        {typeof footer === 'function' ? footer({ overflows, columnCount: shownCount }) : footer}
      </Table>
    </Card>
  );
}

export interface RowActionsProps {
  /** Opens the record's history; without it the row has no History button. */
  onHistory?: () => void;
  onEdit: () => void;
  onDelete: () => void;
  /** Further buttons before Edit, e.g. "+ Dead". */
  children?: React.ReactNode;
}

/** A row's icon buttons in a narrow card: three of them fit beside an operation's figures at 800 px. */
const NARROW_ACTION = '@max-2xl:size-[22px] @max-2xl:[&_svg]:size-3.5';

/** History, Edit (pencil) and Delete (bin) of one row, at the end of the Actions column. */
export function RowActions({ onHistory, onEdit, onDelete, children }: RowActionsProps) {
  const { t } = useLanguage();
  return (
    <div className="flex items-center justify-end gap-1 @max-2xl:gap-0">
      {children}
      {onHistory ? <HistoryButton onClick={onHistory} className={NARROW_ACTION} /> : null}
      <WriteButton variant="ghost" size="icon-sm" aria-label={t('Edit')} title={t('Edit')} className={NARROW_ACTION} onClick={onEdit}>
        <PencilIcon aria-hidden />
      </WriteButton>
      <WriteButton variant="ghost" size="icon-sm" aria-label={t('Delete')} title={t('Delete')} className={cn('text-destructive hover:text-destructive', NARROW_ACTION)} onClick={onDelete}>
        <Trash2Icon aria-hidden />
      </WriteButton>
    </div>
  );
}
