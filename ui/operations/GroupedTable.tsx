// The list of invoices or sales: each group a tinted block with its header line, its column
// headings and its lines, all rows of one table so the columns line up from group to group. Only
// the rows near the visible part of the window are drawn. Every kind of row has a fixed height, so
// where any row lies follows from the group sizes alone, with no measuring. `groupKey`, `linesOf`
// and `lineKey` must be the same functions from render to render.

import { useWindowVirtualizer } from '@tanstack/react-virtual';
import type { LucideIcon } from 'lucide-react';
import * as React from 'react';
import { HistoryIcon, PencilIcon, Trash2Icon } from 'lucide-react';
import { Badge } from '@/components/badge';
import { Card } from '@/components/card';
import { ColumnsBar, useColumnFit } from '@/components/column-fit';
import { RegisterTable, type RegisterColumn } from '@/components/register-table';
import { Table, TableBody, TableCell, TableHead, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { WriteButton } from '@/components/write-gate';
import { Button } from '@/components/button';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  history: { id: 'ops.group.history', defaultMessage: 'History' },
  edit: { id: 'ops.group.edit', defaultMessage: 'Edit' },
  delete: { id: 'ops.group.delete', defaultMessage: 'Delete' },
});

const HEADER_HEIGHT = 56;
/** Below this visible width a group header puts its totals and buttons on a second line. */
const NARROW_WIDTH = 640;
const NARROW_HEADER_HEIGHT = 84;
const HEADINGS_HEIGHT = 36;
const LINE_HEIGHT = 41;

export interface GroupedTableProps<G, L> {
  label: string;
  groups: readonly G[];
  groupKey: (group: G) => string;
  linesOf: (group: G) => readonly L[];
  lineKey: (line: L) => React.Key;
  /** The header line of a group, spanning the whole width. */
  header: (group: G) => React.ReactNode;
  /** Tint classes of all rows of a group. */
  tint: (group: G) => string;
  columns: readonly RegisterColumn<L>[];
  emptyIcon: LucideIcon;
  emptyText: string;
  loading?: boolean;
  /** Draw a thin divider above every group but the first. */
  dividers?: boolean;
}

/** Row index at which each group starts; the last entry is the number of rows. */
function groupStarts<G, L>(groups: readonly G[], linesOf: (group: G) => readonly L[]): Int32Array {
  const starts = new Int32Array(groups.length + 1);
  for (let g = 0; g < groups.length; g++) starts[g + 1] = starts[g] + 2 + linesOf(groups[g]).length;
  return starts;
}

/** The group each row index falls in. */
function groupOfRows(starts: Int32Array): Int32Array {
  const groupOf = new Int32Array(starts[starts.length - 1]);
  for (let g = 0; g + 1 < starts.length; g++) groupOf.fill(g, starts[g], starts[g + 1]);
  return groupOf;
}

export function GroupedTable<G, L>(props: GroupedTableProps<G, L>) {
  const { label, groups, groupKey, linesOf, lineKey, header, tint, columns, emptyIcon: EmptyIcon, emptyText, loading, dividers } = props;
  const starts = React.useMemo(() => groupStarts(groups, linesOf), [groups, linesOf]);
  const groupOf = React.useMemo(() => groupOfRows(starts), [starts]);
  const count = starts[starts.length - 1];
  const bodyRef = React.useRef<HTMLTableSectionElement>(null);
  const cardRef = React.useRef<HTMLDivElement>(null);
  const tableRef = React.useRef<HTMLTableElement>(null);
  // A folded column's cells stay in the rows, hidden: a line reads the same to whatever reads its cells.
  const fit = useColumnFit(columns, tableRef, groups.length === 0 ? undefined : groups);
  const shownCount = columns.filter((column) => fit.shows(column.key)).length;
  const [scrollMargin, setScrollMargin] = React.useState(0);
  const [visibleWidth, setVisibleWidth] = React.useState(0);

  // A narrow window scrolls the lines sideways; the group headers keep to the visible width so
  // their totals and buttons stay in view.
  React.useLayoutEffect(() => {
    const card = cardRef.current;
    if (!card) return;
    const measure = () => setVisibleWidth(card.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(card);
    return () => observer.disconnect();
  }, [groups.length === 0]);

  // Where the rows begin on the page; what sits above them (header, toolbar) may change height.
  React.useLayoutEffect(() => {
    const body = bodyRef.current;
    if (!body) return;
    const top = Math.round(body.getBoundingClientRect().top + window.scrollY);
    if (top !== scrollMargin) setScrollMargin(top);
  });

  const headerHeight = visibleWidth && visibleWidth < NARROW_WIDTH ? NARROW_HEADER_HEIGHT : HEADER_HEIGHT;
  const place = (index: number) => {
    const g = groupOf[index];
    return { g, at: index - starts[g] };
  };
  // The virtualizer lays out every row again whenever the key function changes, so it changes
  // only with the groups, not on every render (a scroll would otherwise redo all of them).
  const getItemKey = React.useCallback(
    (index: number) => {
      const g = groupOf[index];
      const at = index - starts[g];
      const group = groups[g];
      return at < 2 ? `${groupKey(group)}\u0000${at}` : `${groupKey(group)}\u0000l${lineKey(linesOf(group)[at - 2])}`;
    },
    [groups, starts, groupOf, groupKey, lineKey, linesOf],
  );
  const virtualizer = useWindowVirtualizer({
    count,
    estimateSize: (index) => {
      const at = index - starts[groupOf[index]];
      return at === 0 ? headerHeight : at === 1 ? HEADINGS_HEIGHT : LINE_HEIGHT;
    },
    overscan: 10,
    scrollMargin,
    getItemKey,
  });

  // Sizes already measured for header rows change with the layout of the headers.
  React.useEffect(() => virtualizer.measure(), [virtualizer, headerHeight]);

  if (!loading && groups.length === 0) {
    return <RegisterTable label={label} columns={columns} rows={[]} rowKey={lineKey} emptyIcon={EmptyIcon} emptyText={emptyText} />;
  }

  const items = virtualizer.getVirtualItems();
  const first = items[0];
  const last = items[items.length - 1];
  const padTop = first ? first.start - scrollMargin : 0;
  const padBottom = last ? virtualizer.getTotalSize() - (last.end - scrollMargin) : 0;

  return (
    <Card ref={cardRef} className="gap-0 overflow-hidden py-0">
      <ColumnsBar menu={fit.menu} />
      <Table ref={tableRef} aria-label={label} aria-busy={loading || undefined}>
        <TableBody ref={bodyRef}>
          {padTop > 0 ? <tr aria-hidden style={{ height: padTop }} /> : null}
          {items.map((item) => {
            const { g, at } = place(item.index);
            const group = groups[g];
            const tone = tint(group);
            if (at === 0) {
              return (
                <TableRow
                  key={item.key}
                  data-group={groupKey(group)}
                  style={{ height: headerHeight }}
                  className={cn(tone, dividers && g > 0 && 'border-t border-t-border')}
                >
                  <TableCell colSpan={shownCount} className="px-0 py-2">
                    <div className="@container sticky start-0 px-3" style={visibleWidth ? { width: visibleWidth - 4 } : undefined}>
                      {header(group)}
                    </div>
                  </TableCell>
                </TableRow>
              );
            }
            if (at === 1) {
              return (
                <TableRow key={item.key} style={{ height: HEADINGS_HEIGHT }} className={tone}>
                  {columns.map((column) => (
                    <TableHead key={column.key} hidden={!fit.shows(column.key)} className={cn('h-auto px-3 py-1 text-xs text-muted-foreground', column.className)}>
                      {column.header}
                    </TableHead>
                  ))}
                </TableRow>
              );
            }
            const line = linesOf(group)[at - 2];
            return (
              <TableRow key={item.key} data-group-line={groupKey(group)} style={{ height: LINE_HEIGHT }} className={tone}>
                {columns.map((column) => (
                  <TableCell key={column.key} hidden={!fit.shows(column.key)} className={cn('px-3', column.className)}>
                    {column.cell(line)}
                  </TableCell>
                ))}
              </TableRow>
            );
          })}
          {/* Always last, so no line loses its stripe to the table's last-row rule. */}
          <tr aria-hidden style={{ height: Math.max(padBottom, 0) }} />
        </TableBody>
      </Table>
    </Card>
  );
}

export interface GroupHeaderProps {
  /** The badge text, e.g. "Invoice #INV-1". */
  badge: string;
  /** Shown after the badge, e.g. whether the invoice is paid. */
  state?: React.ReactNode;
  date: string;
  /** Further parts after the date, e.g. "· 2 items"; the first may be shortened to fit. */
  details: readonly string[];
  /** Amounts at the right, before the buttons. */
  totals: React.ReactNode;
  /** Opens the history of the group's records. */
  onHistory?: () => void;
  onEdit: () => void;
  onDelete: () => void;
  /** Buttons after Delete. */
  children?: React.ReactNode;
}

/** A group's header line: badge, date and details on the left; totals, History, Edit and Delete on the right. */
export function GroupHeader({ badge, state, date, details, totals, onHistory, onEdit, onDelete, children }: GroupHeaderProps) {
  const { t } = useLanguage();
  return (
    <div className="flex flex-col gap-1.5 @min-[40rem]:flex-row @min-[40rem]:items-center @min-[40rem]:justify-between @min-[40rem]:gap-3">
      <div className="flex min-w-0 items-center gap-2 overflow-hidden text-sm">
        <Badge variant="secondary">{badge}</Badge>
        {state}
        <span className="shrink-0">{date}</span>
        {details.map((detail, i) => (
          <span key={i} title={detail} className={i === 0 && details.length > 1 ? 'truncate text-muted-foreground' : 'shrink-0 text-muted-foreground'}>
            {detail}
          </span>
        ))}
      </div>
      <div data-slot="group-totals" className="flex shrink-0 items-center justify-end gap-2">
        {totals}
        {onHistory ? (
          <Button variant="outline" size="sm" aria-label={t(m.history)} onClick={onHistory}>
            <HistoryIcon aria-hidden />
            <span className="hidden xl:inline">{t(m.history)}</span>
          </Button>
        ) : null}
        <WriteButton variant="outline" size="sm" aria-label={t(m.edit)} onClick={onEdit}>
          <PencilIcon aria-hidden />
          <span className="hidden xl:inline">{t(m.edit)}</span>
        </WriteButton>
        <WriteButton variant="outline" size="sm" aria-label={t(m.delete)} onClick={onDelete}>
          <Trash2Icon aria-hidden className="text-destructive" />
          <span className="hidden xl:inline">{t(m.delete)}</span>
        </WriteButton>
        {children}
      </div>
    </div>
  );
}
