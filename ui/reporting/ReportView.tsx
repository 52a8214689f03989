// The one view every report runs in: it reads the definition's stores under the branch filter,
// keeps the period and the definition's field values, works out the figures on the rows read, and
// shows them in the report card with the Branch column under "All branches". What a report shows
// comes from its definition (report-definitions.ts); nothing is figured out here.

import * as React from 'react';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import type { StoreName } from '@/data/records';
import { useStoreRows } from '@/data/rows';
import { branchNameOf, withBranchColumn } from './branch-column';
import { FooterCell, ReportCard, Stacked } from './ReportCard';
import { ChoiceField, InvoiceField, PeriodFieldsBar, useBranchFilter, usePeriodState, type BranchFilter } from './ReportFilters';
import { initialValues, type FilterField, type ReportDefinition, type ReportRecords } from './report-definition';
import type { ReportDocument } from './report-kit';
import { useLanguage } from '@/i18n/LanguageProvider';

const NONE: readonly never[] = Object.freeze([]);

/**
 * The rows of every store the report reads, held back (all of them empty) until every one has
 * been read, so figures are never shown from some stores alone. The same object while no store's
 * rows change, so the figures are remembered on it.
 */
function useReportRecords<S extends StoreName>(stores: readonly S[], branch: number | null): ReportRecords<S> {
  // A definition's stores never change while its view is shown, so the hooks run in the same order.
  const read = stores.map((store) => useStoreRows(store, undefined, branch));
  const loading = read.some((store) => store.loading);
  const lists = read.map((store) => store.rows);
  return React.useMemo(
    () => Object.fromEntries(stores.map((store, i) => [store, loading ? NONE : lists[i]])) as ReportRecords<S>,
    [stores, loading, ...lists],
  );
}

/** Hands a report's document, under the report company name, to the PDF export. */
async function download(build: (company: string) => ReportDocument): Promise<void> {
  const [{ exportReport }, { reportCompanyName }] = await Promise.all([import('./report-pdf'), import('./report-company')]);
  await exportReport(build(reportCompanyName()));
}

/** Under "All branches", the document with the Branch column and the branches in its heading. */
function inBranches<Row>(filter: BranchFilter, rows: readonly Row[], idOf: (row: Row) => number | null | undefined) {
  const { column } = filter;
  return (build: (company: string) => ReportDocument) => (company: string) =>
    column ? withBranchColumn(build(company), rows.map(idOf), column) : build(company);
}

export function ReportView<S extends StoreName, Fields extends Record<string, FilterField<S>>, Row, Totals>({
  report,
}: {
  report: ReportDefinition<S, Fields, Row, Totals>;
}) {
  const { t } = useLanguage();
  const branches = useBranchFilter();
  const records = useReportRecords(report.stores, branches.branch);
  const period = usePeriodState(report.period);
  const [filter, setFilter] = React.useState(() => initialValues<S, Fields>(report.fields));
  const figures = React.useMemo(() => report.figures(), [report]);
  const joined = branches.column?.names.length ?? 1;
  const result = React.useMemo(() => figures(records, filter, period.period, joined), [figures, records, filter, period.period, joined]);
  const options = React.useMemo(
    () => Object.values<FilterField<S>>(report.fields).map((field) => (field.kind === 'amount' ? null : field.options(records))),
    [report, records],
  );
  const { column } = branches;
  const change = (key: string, value: string | readonly string[]) => setFilter((current) => ({ ...current, [key]: value }));

  return (
    <ReportCard
      branchOf={column && ((row: Row) => branchNameOf(column, report.branchId(row)))}
      filters={
        <>
          <PeriodFieldsBar state={period} />
          {branches.field}
          {Object.entries<FilterField<S>>(report.fields).map(([key, field], i) => {
            const value = filter[key as keyof Fields];
            switch (field.kind) {
              case 'invoices':
                return <InvoiceField key={key} options={options[i] as readonly string[]} selected={value as readonly string[]} onChange={(chosen) => change(key, chosen)} />;
              case 'choice':
                return (
                  <ChoiceField
                    key={key}
                    label={t(field.label)}
                    allLabel={t(field.allLabel)}
                    options={options[i] as readonly { value: string; label: string }[]}
                    value={value as string}
                    onChange={(chosen) => change(key, chosen)}
                  />
                );
              case 'amount':
                return (
                  <div key={key} className="flex min-w-0 flex-col gap-1.5">
                    <Label htmlFor={field.id} className="text-xs text-muted-foreground">
                      {t(field.label)}
                    </Label>
                    <Input id={field.id} type="number" inputMode="decimal" step="any" min={1} className="w-36" value={value as string} onChange={(e) => change(key, e.target.value)} />
                  </div>
                );
            }
          })}
        </>
      }
      columns={report.columns}
      rows={result.rows}
      cells={report.cells}
      cellClass={report.cellClass}
      cellTitle={report.cellTitle}
      footer={report.footer(result).map((cell, i) => (
        <FooterCell key={i} span={cell.span} className={cell.className}>
          {cell.lines ? <Stacked lines={cell.lines} /> : cell.text}
        </FooterCell>
      ))}
      onDownload={() => download(inBranches(branches, result.rows, report.branchId)(result.document))}
      sheet={() => report.sheet(result)}
    />
  );
}
