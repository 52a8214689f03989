// A register's table as a spreadsheet table, from the same column declarations the screen draws:
// each column's `value` when it has one (a figure as a number, a name behind a styled cell),
// otherwise the text or number its cell shows. Pure.

import type * as React from 'react';
import { currencySign } from '@/data/units';
import { figure, MONEY_FORMAT, type SheetCell, type SheetFigure, type SheetTable } from './sheet-table';

export interface SheetColumn<R> {
  header: string;
  cell: (row: R) => React.ReactNode;
  /** The exported cell, where the screen's cell is not its plain text or number. */
  value?: (row: R) => SheetCell;
}

function plainCell<R>(column: SheetColumn<R>, row: R): SheetCell {
  if (column.value) return column.value(row);
  const shown = column.cell(row);
  return typeof shown === 'string' || typeof shown === 'number' ? shown : '';
}

/** Columns whose key is in `skip` (the row actions) are left out. */
export function columnSheet<R>(
  title: string,
  columns: readonly (SheetColumn<R> & { key?: string })[],
  rows: readonly R[],
  totals?: readonly (readonly SheetCell[])[],
  skip: readonly string[] = ['actions'],
): SheetTable {
  const kept = columns.filter((column) => column.key === undefined || !skip.includes(column.key));
  return {
    title,
    headers: kept.map((column) => column.header),
    rows: rows.map((row) => kept.map((column) => plainCell(column, row))),
    totals,
  };
}

/** An amount as the number it is, shown with its currency sign; CSV writes the screen's `text`. */
export function moneyFigure(currency: string, amount: number, text: string): SheetFigure {
  return figure(amount, `"${currencySign(currency).replace(/"/g, '')}"${MONEY_FORMAT}`, text);
}

/** A quantity with its unit shown after it ("12 kg"); CSV writes the screen's `text`. */
export function unitFigure(value: number, unit: string, text: string): SheetFigure {
  return figure(value, unit === '' ? 'General' : `General" ${unit.replace(/"/g, '')}"`, text);
}
