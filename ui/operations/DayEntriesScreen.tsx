// A day's entries for every pond, typed without the mouse: one row per pond takes the feed given,
// the dead and a water reading. Tab moves as ever; Enter moves to the next box too, and from the
// last one to "Save day"; Esc clears the row it is pressed in. The day is checked as the dialogs
// check each part and saved in one write, which one "Undo" takes back whole.

import { CalendarDaysIcon, PrinterIcon, TriangleAlertIcon } from 'lucide-react';
import * as React from 'react';
import { toast } from 'sonner';
import { Alert, AlertDescription, AlertTitle } from '@/components/alert';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { PageHeader } from '@/components/page-header';
import { runWrite } from '@/components/record-dialog';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { cn } from '@/components/utils';
import { useWriteBlock, WriteButton } from '@/components/write-gate';
import { inputDate, parseInputDate } from '@/data/date-format';
import { DEATH_CAUSES } from '@/data/death-causes';
import { formatMessage } from '@/i18n/catalogue';
import type { Pond } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { productStocks } from '@/data/stock';
import { WATER_PARAMETERS } from '@/data/water';
import { suggestionText, suggestionWhy } from '@/reporting/feeding-guide';
import { saveDayEntries } from './commands';
import { blankDayRow, dayEntriesToWrite, followPonds, dayMoment, daySavedText, pondStocks, rowProblemText, type DayRow, type RowProblem } from './day-entries';
import { byName } from './entries';
import { feedFigures } from './feed-figures';
import { pondSheetLayout } from './pond-sheet';
import { useSuggestedRations } from './use-suggested-rations';

const FIELD = 'h-8 px-2 text-sm';
const PICK = cn(FIELD, 'w-full min-w-28 rounded-md border border-input bg-background shadow-xs outline-none focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50 disabled:opacity-50');

/** Every box of the sheet and the save button, in the order Enter walks them. */
const stops = (sheet: HTMLElement | null): HTMLElement[] => (sheet ? [...sheet.querySelectorAll<HTMLElement>('[data-day-stop]')] : []);

export function DayEntriesScreen() {
  const { rows: ponds, loading } = useStoreRows('ponds');
  const { rows: items } = useStoreRows('items');
  const { rows: products } = useStoreRows('products');
  const { rows: allocations } = useStoreRows('feed');
  const { rows: purchases } = useStoreRows('purchases');
  const { rows: sales } = useStoreRows('sales');
  const { rows: deaths } = useStoreRows('deaths');
  const { suggestions } = useSuggestedRations();
  const blocked = useWriteBlock() !== null;

  const sortedPonds = React.useMemo(() => [...ponds].sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true })), [ponds]);
  const blankRows = React.useCallback(() => sortedPonds.map((pond) => blankDayRow(pond, products)), [sortedPonds, products]);
  const [rows, setRows] = React.useState<DayRow[]>([]);
  const [day, setDay] = React.useState(() => inputDate(Date.now()));
  const [problems, setProblems] = React.useState<RowProblem[]>([]);
  const [saving, setSaving] = React.useState(false);
  const sheet = React.useRef<HTMLDivElement>(null);

  // A pond added or removed meanwhile gets its row or loses it; what was typed elsewhere stays.
  React.useEffect(() => setRows((current) => followPonds(current, sortedPonds, products)), [sortedPonds, products]);

  const itemOptions = React.useMemo(() => byName(items), [items]);
  const setField = (index: number, field: keyof DayRow, value: string) => setRows((current) => current.map((row, i) => (i === index ? { ...row, [field]: value } : row)));

  const onKeyDown = (event: React.KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    if (!target.matches('[data-day-stop]')) return;
    if (event.key === 'Enter' && !target.matches('button')) {
      event.preventDefault();
      const all = stops(sheet.current);
      all[all.indexOf(target) + 1]?.focus();
    } else if (event.key === 'Escape') {
      const index = Number(target.closest('[data-day-row]')?.getAttribute('data-day-row'));
      const pond = sortedPonds[index];
      if (!pond) return;
      event.preventDefault();
      setRows((current) => current.map((row, i) => (i === index ? blankDayRow(pond, products) : row)));
      setProblems((current) => current.filter((p) => p.row !== index + 1));
    }
  };

  const save = async () => {
    const dayStart = parseInputDate(day);
    if (dayStart === null) {
      toast.error('Pick the day of the entries; nothing was saved.');
      return;
    }
    const result = dayEntriesToWrite(rows, { ponds, items, products, feedFigures: feedFigures(allocations, purchases), moment: dayMoment(dayStart, Date.now()) });
    if ('problems' in result) {
      setProblems(result.problems);
      toast.error(`Nothing was saved. ${rowProblemText(result.problems[0]!)}`);
      sheet.current?.querySelector<HTMLElement>(`[data-day-row="${result.problems[0]!.row - 1}"] [data-day-stop]`)?.focus();
      return;
    }
    setProblems([]);
    if (result.records.rows === 0) {
      toast.error('Nothing was entered.');
      return;
    }
    setSaving(true);
    const saved = await runWrite(() => saveDayEntries(result.records), daySavedText(result.records));
    setSaving(false);
    if (saved) {
      setRows(blankRows());
      stops(sheet.current)[0]?.focus();
    }
  };

  const badRows = new Set(problems.map((p) => p.row - 1));

  const printSheet = async () => {
    const dayStart = parseInputDate(day) ?? new Date().setHours(0, 0, 0, 0);
    const stocks = productStocks(products, sales, deaths);
    const { downloadPondSheet } = await import('./pond-sheet-pdf');
    await downloadPondSheet((company) => pondSheetLayout(ponds, products, stocks, suggestions, company, dayStart));
  };

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Day's Entries"
        description="Feed, deaths and water of every pond for one day, typed in one go."
        action={
          <Button variant="outline" onClick={() => void printSheet()} disabled={loading || ponds.length === 0}>
            <PrinterIcon aria-hidden />
            Print pond sheet
          </Button>
        }
      />
      <div className="flex flex-col gap-4 p-4 lg:p-6">
        <div className="flex flex-wrap items-end justify-between gap-3">
          <div className="grid gap-1.5">
            <Label htmlFor="day-entries-day">Day</Label>
            <Input id="day-entries-day" type="date" className="h-9 w-44" value={day} onChange={(event) => setDay(event.target.value)} disabled={blocked} />
          </div>
          <p className="max-w-xl text-xs text-muted-foreground">
            Tab or Enter moves to the next box, Enter on the last one to “Save day”; Esc clears the row you are in. Rows left blank are skipped.
          </p>
        </div>

        {problems.length ? (
          <Alert variant="destructive">
            <TriangleAlertIcon aria-hidden />
            <AlertTitle>Nothing was saved</AlertTitle>
            <AlertDescription>
              <ul className="list-disc ps-4">
                {problems.map((p, i) => (
                  <li key={i}>{rowProblemText(p)}</li>
                ))}
              </ul>
            </AlertDescription>
          </Alert>
        ) : null}

        {!loading && sortedPonds.length === 0 ? (
          <div className="flex flex-col items-center gap-2 py-10 text-sm text-muted-foreground">
            <CalendarDaysIcon aria-hidden className="size-8" />
            No ponds yet: register a pond first.
          </div>
        ) : (
          <div ref={sheet} onKeyDown={onKeyDown} className="grid gap-3">
            <div className="overflow-x-auto rounded-md border">
              <Table aria-label="Day's entries">
                <TableHeader>
                  <TableRow>
                    <TableHead rowSpan={2} className="sticky start-0 z-10 bg-background">
                      Pond
                    </TableHead>
                    <TableHead colSpan={2} className="border-s text-center">
                      Feed given
                    </TableHead>
                    <TableHead colSpan={3} className="border-s text-center">
                      Dead fish
                    </TableHead>
                    <TableHead colSpan={WATER_PARAMETERS.length} className="border-s text-center">
                      Water reading
                    </TableHead>
                  </TableRow>
                  <TableRow>
                    <TableHead className="border-s">Item</TableHead>
                    <TableHead>Qty</TableHead>
                    <TableHead className="border-s">Stock</TableHead>
                    <TableHead>Dead</TableHead>
                    <TableHead>Cause</TableHead>
                    {WATER_PARAMETERS.map((p, i) => (
                      <TableHead key={p.key} className={cn('whitespace-normal text-xs leading-tight', i === 0 && 'border-s')}>
                        {p.label}
                        {p.unit ? ` (${p.unit})` : ''}
                      </TableHead>
                    ))}
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {rows.map((row, index) => {
                    const pond = sortedPonds[index];
                    if (!pond) return null;
                    return (
                      <DayEntryRow
                        key={pond.id}
                        index={index}
                        pond={pond}
                        row={row}
                        bad={badRows.has(index)}
                        disabled={blocked}
                        items={itemOptions}
                        stocks={pondStocks(products, pond.id)}
                        suggestion={suggestionText(suggestions.get(pond.id))}
                        suggestionWhy={suggestionWhy(suggestions.get(pond.id))}
                        setField={setField}
                      />
                    );
                  })}
                </TableBody>
              </Table>
            </div>
            <div className="flex justify-end gap-2">
              <Button variant="outline" onClick={() => (setRows(blankRows()), setProblems([]))} disabled={blocked}>
                Clear all
              </Button>
              <WriteButton data-day-stop="" onClick={() => void save()} disabled={saving}>
                Save day
              </WriteButton>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}

interface DayEntryRowProps {
  index: number;
  pond: Pond;
  row: DayRow;
  bad: boolean;
  disabled: boolean;
  items: readonly { id: number; name: string; unit: string }[];
  stocks: readonly { id: number; name: string }[];
  suggestion: string;
  suggestionWhy: string;
  setField: (index: number, field: keyof DayRow, value: string) => void;
}

function DayEntryRow({ index, pond, row, bad, disabled, items, stocks, suggestion, suggestionWhy, setField }: DayEntryRowProps) {
  const label = (what: string) => `${pond.name} ${what}`;
  const box = (field: keyof DayRow, what: string, className = 'w-20') => (
    <Input
      data-day-stop=""
      aria-label={label(what)}
      inputMode="decimal"
      className={cn(FIELD, className)}
      value={String(row[field])}
      onChange={(event) => setField(index, field, event.target.value)}
      disabled={disabled}
    />
  );
  return (
    <TableRow data-day-row={index} className={cn(bad && 'bg-destructive/10')} aria-invalid={bad || undefined}>
      <TableCell className="sticky start-0 z-10 bg-background align-top">
        <div className="font-medium">{pond.name}</div>
        <div className="text-xs whitespace-nowrap text-muted-foreground" title={suggestionWhy}>
          Suggested: {suggestion}
        </div>
      </TableCell>
      <TableCell className="border-s">
        <select data-day-stop="" aria-label={label('feed item')} className={PICK} value={row.itemId} onChange={(event) => setField(index, 'itemId', event.target.value)} disabled={disabled}>
          <option value="">—</option>
          {items.map((item) => (
            <option key={item.id} value={String(item.id)}>
              {item.name} ({item.unit})
            </option>
          ))}
        </select>
      </TableCell>
      <TableCell>{box('feedQty', 'feed quantity')}</TableCell>
      <TableCell className="border-s">
        <select data-day-stop="" aria-label={label('stock')} className={PICK} value={row.productId} onChange={(event) => setField(index, 'productId', event.target.value)} disabled={disabled}>
          <option value="">—</option>
          {stocks.map((stock) => (
            <option key={stock.id} value={String(stock.id)}>
              {stock.name}
            </option>
          ))}
        </select>
      </TableCell>
      <TableCell>{box('dead', 'dead fish', 'w-16')}</TableCell>
      <TableCell>
        <select data-day-stop="" aria-label={label('cause of death')} className={PICK} value={row.cause} onChange={(event) => setField(index, 'cause', event.target.value)} disabled={disabled}>
          <option value="">—</option>
          {DEATH_CAUSES.map((cause) => (
            <option key={cause.value} value={cause.value}>
              {formatMessage(cause.label)}
            </option>
          ))}
        </select>
      </TableCell>
      {WATER_PARAMETERS.map((p, i) => (
        <TableCell key={p.key} className={cn(i === 0 && 'border-s')}>
          {box(p.key, p.label.toLowerCase(), 'w-16')}
        </TableCell>
      ))}
    </TableRow>
  );
}
