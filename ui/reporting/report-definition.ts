// What a report is, as data: the stores it reads, its filter fields, its pure figure function, its
// columns with their cell texts, its footer and its spreadsheet. One view (ReportView.tsx) runs
// every definition: it reads the stores under the branch filter, holds the period and field
// values, remembers the figures on the rows, tags rows with their branch under "All branches", and
// hands the figures' document to the PDF export and the definition's sheet to CSV and Excel. So a
// new report is one definition here plus its tab.

import type { SheetTable } from '@/components/export/sheet-table';
import type { Message } from '@/i18n/messages';
import type { StoreName, StoreRecords } from '@/data/records';
import type { ReportResult } from './report-kit';
import type { PeriodChoice, ReportPeriod } from './report-period';
import { ALL } from './transaction-reports';

/** The rows a report reads, one list per store; empty until every one of its stores has been read. */
export type ReportRecords<S extends StoreName> = { readonly [K in S]: readonly StoreRecords[K][] };

export interface ChoiceOption {
  value: string;
  label: string;
}

/** The invoice multi-select; its value is the invoice numbers in the order they were ticked. */
export interface InvoicesField<S extends StoreName> {
  kind: 'invoices';
  options(records: ReportRecords<S>): readonly string[];
}

/** A drop-down whose first choice, `all`, applies no filter. */
export interface ChoiceField<S extends StoreName> {
  kind: 'choice';
  label: Message;
  allLabel: Message;
  options(records: ReportRecords<S>): readonly ChoiceOption[];
}

/** A number typed into a box; its value is the text as typed. */
export interface AmountField {
  kind: 'amount';
  id: string;
  label: Message;
  initial: string;
}

export type FilterField<S extends StoreName> = InvoicesField<S> | ChoiceField<S> | AmountField;

export type FilterValue<F> = F extends { kind: 'invoices' } ? readonly string[] : string;

/** The values of a report's fields, by the fields' keys. */
export type FilterValues<Fields> = { readonly [K in keyof Fields]: FilterValue<Fields[K]> };

export interface ReportColumn {
  /** The English heading: the key the card folds and wraps the column by, shown in the language in force. */
  header: string;
  /** Classes of the column's header and cells (alignment, weight). */
  className?: string;
}

/** One cell of the totals row: a text, or several totals one per line. */
export interface FooterCellSpec {
  span?: number;
  className?: string;
  text?: string;
  lines?: readonly string[];
}

export type FigureFunction<S extends StoreName, Fields, Row, Totals> = (
  records: ReportRecords<S>,
  filter: FilterValues<Fields>,
  period: ReportPeriod | null,
  /** How many branches are joined under "All branches" (their ids tell them apart); 1 otherwise. */
  branches?: number,
) => ReportResult<Row, Totals>;

export interface ReportDefinition<S extends StoreName, Fields extends Record<string, FilterField<S>>, Row, Totals> {
  stores: readonly S[];
  /** The period the report opens with; Monthly when absent. */
  period?: PeriodChoice;
  /** The fields after the period and branch ones, in the bar's order. */
  fields: Fields;
  /**
   * Makes the figure function, once for each report shown; a report that remembers work between
   * writes (the pond economics) keeps it in what this returns.
   */
  figures(): FigureFunction<S, Fields, Row, Totals>;
  /** The joined id of the record a row names, which tells its branch under "All branches". */
  branchId(row: Row): number | null | undefined;
  columns: readonly ReportColumn[];
  cells(row: Row): readonly string[];
  /** Extra classes for one cell, such as the low-stock mark. */
  cellClass?(row: Row, column: number): string | undefined;
  /** A cell's tooltip, such as the reason behind a dash. */
  cellTitle?(row: Row, column: number): string | undefined;
  /** The totals row, shown only when there are rows. */
  footer(result: ReportResult<Row, Totals>): readonly FooterCellSpec[];
  /** The rows and totals as a spreadsheet table. */
  sheet(result: ReportResult<Row, Totals>): SheetTable;
}

/** A definition with its types read from what it declares. */
export const defineReport = <S extends StoreName, Fields extends Record<string, FilterField<S>>, Row, Totals>(
  definition: ReportDefinition<S, Fields, Row, Totals>,
): ReportDefinition<S, Fields, Row, Totals> => definition;

/** The values a report's fields open with: no invoices, every choice, a typed amount's initial text. */
export function initialValues<S extends StoreName, Fields extends Record<string, FilterField<S>>>(fields: Fields): FilterValues<Fields> {
  return Object.fromEntries(
    Object.entries<FilterField<S>>(fields).map(([key, field]) => [key, field.kind === 'invoices' ? [] : field.kind === 'choice' ? ALL : field.initial]),
  ) as FilterValues<Fields>;
}

/** Columns from their headers, with classes for some of them by position. */
export const columns = (headers: readonly string[], classes: Record<number, string> = {}): ReportColumn[] =>
  headers.map((header, index) => ({ header, className: classes[index] }));
