// How every table behaves when its card is narrower than its columns. What a user comes for stays:
// the name (first column), the money and quantity figures, the totals and the row actions. The
// other columns carry a fold rank and give way one at a time, lowest rank first, until the table
// fits its card (a wrapped name cut at its last line counts as not fitting); a "Columns" choice
// above the table then says how many are folded and lets the user bring any column back (or put
// one away). A column brought back stays, and the table scrolls inside its card if it must; the
// page itself never scrolls sideways.

import { Columns3Icon } from 'lucide-react';
import { DropdownMenu as DropdownMenuPrimitive } from 'radix-ui';
import * as React from 'react';
import { Button } from './button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from './dropdown-menu';
import { cn } from './utils';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

export interface FoldableColumn {
  key: string;
  header: string;
  /** Gives way when the table is too wide, lowest first; without it the column always shows. */
  fold?: number;
}

interface Folding {
  /** Folded to fit, in the order they went. */
  folded: readonly string[];
  /** What the folding was worked out for: the box's width, the content, the columns and the user's choice. */
  basis: readonly unknown[];
}

const START: Folding = { folded: [], basis: [] };

/** Marks a cell's box whose text is clamped to a few lines; clamped text means the column is too narrow. */
export const CLAMPED = 'data-fit-clamp';

const sameBasis = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((value, index) => Object.is(value, b[index]));

/** The table does not fit its box: it scrolls sideways, or a clamped cell cuts its text. */
function tooTight(box: HTMLElement): boolean {
  if (box.scrollWidth > box.clientWidth + 1) return true;
  for (const clamped of box.querySelectorAll(`[${CLAMPED}]`)) if (clamped.scrollHeight > clamped.clientHeight + 1) return true;
  return false;
}

export interface ColumnFit {
  /** Whether a column is drawn. */
  shows(key: string): boolean;
  /** The "Columns" choice, or nothing while every column shows of itself. */
  menu: React.ReactNode;
}

/**
 * Folds columns of `table` until it fits the box it scrolls in. Whenever the box's width, the
 * content or the choice changes, the folding is worked out again from every column shown; all of it
 * happens in layout effects, before the browser paints, so a table never shows cut or flickers.
 * `content` changes when the rows or what they show change (undefined while there is no table).
 */
export function useColumnFit(columns: readonly FoldableColumn[], table: React.RefObject<HTMLTableElement | null>, content: unknown): ColumnFit {
  const [folding, setFolding] = React.useState<Folding>(START);
  const [chosen, setChosen] = React.useState<ReadonlyMap<string, boolean>>(() => new Map());
  // Bumped whenever the box or the table changes size (rows drawn as the page scrolls may be wider).
  const [resized, setResized] = React.useState(0);

  React.useLayoutEffect(() => {
    const element = table.current;
    const box = element?.parentElement;
    if (!element || !box || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setResized((count) => count + 1));
    observer.observe(box);
    observer.observe(element);
    return () => observer.disconnect();
  }, [table, content === undefined]);

  React.useLayoutEffect(() => {
    const box = table.current?.parentElement;
    if (!box || box.clientWidth === 0) return;
    const basis = [box.clientWidth, content, columns, chosen];
    if (!sameBasis(folding.basis, basis)) {
      setFolding({ folded: [], basis });
      return;
    }
    if (!tooTight(box)) return;
    const next = columns
      .filter((column) => column.fold !== undefined && !folding.folded.includes(column.key) && !chosen.has(column.key))
      .sort((a, b) => a.fold! - b.fold!)[0];
    if (next) setFolding({ folded: [...folding.folded, next.key], basis });
  }, [table, columns, content, resized, folding, chosen]);

  const hidden = new Set<string>(folding.folded);
  for (const [key, show] of chosen) {
    if (show) hidden.delete(key);
    else hidden.add(key);
  }
  const shows = (key: string) => !hidden.has(key);
  const choose = (key: string, show: boolean) => setChosen((current) => new Map(current).set(key, show));

  const menu =
    hidden.size > 0 || chosen.size > 0 ? (
      <ColumnsMenu columns={columns.filter((column) => column.fold !== undefined || hidden.has(column.key))} shows={shows} hiddenCount={hidden.size} onChoose={choose} />
    ) : null;
  return { shows, menu };
}

const m = defineMessages({
  columns: { id: 'kit.columns', defaultMessage: 'Columns' },
  folded: { id: 'kit.columns.folded', defaultMessage: '({count, plural, one {# folded} other {# folded}})' },
  show: { id: 'kit.columns.show', defaultMessage: 'Show columns' },
});

function ColumnsMenu({ columns, shows, hiddenCount, onChoose }: { columns: readonly FoldableColumn[]; shows: (key: string) => boolean; hiddenCount: number; onChoose: (key: string, show: boolean) => void }) {
  const { t } = useLanguage();
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="ghost" size="sm" className="h-7 gap-1.5 px-2 text-xs text-muted-foreground">
          <Columns3Icon aria-hidden className="size-3.5" />
          {t(m.columns)}
          {hiddenCount > 0 ? <span className="font-normal">{t(m.folded, { count: hiddenCount })}</span> : null}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuLabel className="text-xs text-muted-foreground">{t(m.show)}</DropdownMenuLabel>
        <DropdownMenuSeparator />
        {columns.map((column) => (
          <DropdownMenuPrimitive.CheckboxItem
            key={column.key}
            checked={shows(column.key)}
            onCheckedChange={(checked) => onChoose(column.key, checked === true)}
            onSelect={(event) => event.preventDefault()}
            className="relative flex cursor-default items-center gap-2 rounded-sm py-1.5 ps-7 pe-2 text-sm outline-hidden select-none focus:bg-accent focus:text-accent-foreground"
          >
            <span className="absolute start-2 flex size-3.5 items-center justify-center">
              <DropdownMenuPrimitive.ItemIndicator>✓</DropdownMenuPrimitive.ItemIndicator>
            </span>
            {column.header}
          </DropdownMenuPrimitive.CheckboxItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** The line above a table that holds its "Columns" choice, drawn only while there is one. */
export function ColumnsBar({ menu, className }: { menu: React.ReactNode; className?: string }) {
  if (!menu) return null;
  return <div className={cn('flex justify-end border-b px-2 py-1', className)}>{menu}</div>;
}
