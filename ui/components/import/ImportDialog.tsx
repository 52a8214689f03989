// Importing a register (or the expenses) from a CSV or .xlsx file: choose the file, check which column feeds each
// field (guessed from the headers), see every row with its problems, and only then import the
// rows without problems, together, as one change the notice's "Undo" takes back.

import * as React from 'react';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '@/components/dialog';
import { PickField } from '@/components/form-fields';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { runWrite } from '@/components/record-dialog';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '@/components/table';
import { useStoreRows } from '@/data/rows';
import type { StoreName } from '@/data/records';
import { importRecords } from '@/data/commands';
import { guessMapping, previewImport, type ColumnMapping, type RegisterImport } from './import-kit';
import { readSheetFile, SheetRefusal, type Sheet } from './sheet-file';

const NOT_IMPORTED = '-';
/** Rows drawn in the preview; the counts above it cover all of them. */
const PREVIEW_ROWS = 100;

const count = (n: number) => n.toLocaleString('en-US');

interface Chosen {
  name: string;
  sheet: Sheet;
  mapping: ColumnMapping;
}

export function ImportDialog<S extends StoreName>({ definition, open, onClose }: { definition: RegisterImport<S>; open: boolean; onClose: () => void }) {
  const { rows: ponds } = useStoreRows('ponds');
  const { rows: products } = useStoreRows('products');
  const { rows: vendors } = useStoreRows('vendors');
  const [chosen, setChosen] = React.useState<Chosen | null>(null);
  const [reading, setReading] = React.useState(false);
  const [importing, setImporting] = React.useState(false);
  // The moment of the import: fixed when the file is read, so the preview shows what is written.
  const [now, setNow] = React.useState(() => Date.now());

  const close = () => {
    if (importing) return;
    setChosen(null);
    onClose();
  };

  const choose = async (file: File | undefined) => {
    if (!file) return;
    setReading(true);
    try {
      const sheet = await readSheetFile(file);
      setNow(Date.now());
      setChosen({ name: file.name, sheet, mapping: guessMapping(sheet.headers, definition.fields) });
    } catch (error) {
      if (!(error instanceof SheetRefusal)) console.error(error);
      toast.error(error instanceof SheetRefusal ? error.message : 'This file could not be read.');
    } finally {
      setReading(false);
    }
  };

  const preview = React.useMemo(
    () => (chosen ? previewImport(definition, chosen.sheet.rows, chosen.mapping, { now, ponds, products, vendors }) : null),
    [chosen, definition, now, ponds, products, vendors],
  );

  const confirm = async () => {
    if (!preview?.records.length) return;
    setImporting(true);
    const records = preview.records;
    const done = await runWrite(() => importRecords(definition.store, records), `Imported ${count(records.length)} ${definition.plural}`);
    setImporting(false);
    if (done) {
      setChosen(null);
      onClose();
    }
  };

  const columnChoices = React.useMemo(
    () => [{ value: NOT_IMPORTED, label: '— not imported —' }, ...(chosen?.sheet.headers ?? []).map((h, i) => ({ value: String(i), label: h || `Column ${i + 1}` }))],
    [chosen],
  );
  const setColumn = (field: string, value: string) =>
    setChosen((c) => c && { ...c, mapping: { ...c.mapping, [field]: value === NOT_IMPORTED ? null : Number(value) } });

  const ready = preview?.unmapped.length ? 0 : (preview?.records.length ?? 0);

  return (
    <Dialog open={open} onOpenChange={(next) => (next ? undefined : close())}>
      <DialogContent className="max-h-[90vh] overflow-y-auto sm:max-w-4xl">
        <DialogHeader>
          <DialogTitle>Import {definition.plural}</DialogTitle>
          <DialogDescription>
            Choose a CSV or .xlsx file whose first row names its columns. Nothing is written until you confirm.
          </DialogDescription>
        </DialogHeader>
        <div className="grid gap-1.5">
          <Label htmlFor="import-file">File</Label>
          <Input
            id="import-file"
            type="file"
            accept=".csv,.txt,.xlsx,text/csv,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
            disabled={reading || importing}
            onChange={(event) => {
              void choose(event.target.files?.[0]);
              event.target.value = '';
            }}
          />
          {reading ? <p className="text-sm text-muted-foreground">Reading…</p> : null}
          {chosen ? (
            <p className="text-sm text-muted-foreground">
              {chosen.name}: {count(chosen.sheet.rows.length)} rows
              {chosen.sheet.kind === 'CSV' ? `, text read as ${chosen.sheet.encoding}` : ', first sheet'}
            </p>
          ) : null}
        </div>
        {chosen && preview ? (
          <>
            <fieldset className="grid grid-cols-2 gap-3 sm:grid-cols-3" aria-label="Columns">
              {definition.fields.map((field) => (
                <PickField
                  key={field.key}
                  label={field.required ? `${field.label} *` : field.label}
                  value={String(chosen.mapping[field.key] ?? NOT_IMPORTED)}
                  options={columnChoices}
                  onValueChange={(value) => setColumn(field.key, value)}
                />
              ))}
            </fieldset>
            <p role="status" className="text-sm">
              {preview.unmapped.length
                ? `Choose a column for ${preview.unmapped.join(', ')}.`
                : `${count(preview.records.length)} ${definition.plural} ready to import` +
                  (preview.failing ? `; ${count(preview.failing)} ${preview.failing === 1 ? 'row has' : 'rows have'} problems and will be left out.` : '.')}
            </p>
            <div className="overflow-x-auto rounded-md border">
              <Table aria-label="Import preview" className="text-xs">
                <TableHeader className="bg-muted">
                  <TableRow>
                    <TableHead>Row</TableHead>
                    {definition.fields.map((field) => (
                      <TableHead key={field.key}>{field.label}</TableHead>
                    ))}
                    <TableHead>Problems</TableHead>
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {[...preview.rows.filter((r) => r.problems.length), ...preview.rows.filter((r) => !r.problems.length)]
                    .slice(0, PREVIEW_ROWS)
                    .map((row) => (
                      <TableRow key={row.line} className={row.problems.length ? 'bg-destructive/5' : undefined}>
                        <TableCell>{row.line}</TableCell>
                        {row.cells.map((cell, i) => (
                          // Short enough that the problems column stays in view in an 800 px window; the whole cell on hover.
                          <TableCell key={i} className="max-w-28 truncate" title={cell}>
                            {cell}
                          </TableCell>
                        ))}
                        <TableCell className="min-w-36 whitespace-normal text-destructive">{row.problems.join('; ')}</TableCell>
                      </TableRow>
                    ))}
                </TableBody>
              </Table>
            </div>
            {preview.rows.length > PREVIEW_ROWS ? (
              <p className="text-xs text-muted-foreground">
                Showing {PREVIEW_ROWS} of {count(preview.rows.length)} rows, those with problems first.
              </p>
            ) : null}
          </>
        ) : null}
        <DialogFooter>
          <Button type="button" variant="outline" onClick={close} disabled={importing}>
            Cancel
          </Button>
          <Button type="button" onClick={() => void confirm()} disabled={!ready || importing || reading}>
            {importing ? 'Importing…' : `Import ${ready ? `${count(ready)} ` : ''}${definition.plural}`}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
