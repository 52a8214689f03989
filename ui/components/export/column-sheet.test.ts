import { describe, expect, it } from 'vitest';
import * as React from 'react';
import { columnSheet, moneyFigure, unitFigure } from './column-sheet';

interface Row {
  name: string;
  weight: number;
}

describe('columnSheet', () => {
  it('takes each column’s value, else the text or number its cell shows, and leaves out the row actions', () => {
    const columns = [
      { key: 'name', header: 'Name', cell: (row: Row) => React.createElement('b', null, row.name), value: (row: Row) => row.name },
      { key: 'weight', header: 'Weight', cell: (row: Row) => `${row.weight} kg`, value: (row: Row) => unitFigure(row.weight, 'kg', `${row.weight} kg`) },
      { key: 'plain', header: 'Plain', cell: (row: Row) => row.weight },
      { key: 'drawn', header: 'Drawn', cell: () => React.createElement('span') },
      { key: 'actions', header: 'Actions', cell: () => 'Edit' },
    ];
    const table = columnSheet('Items', columns, [{ name: 'Feed', weight: 25 }], [['Total', '', 25, '']]);
    expect(table).toEqual({
      title: 'Items',
      headers: ['Name', 'Weight', 'Plain', 'Drawn'],
      rows: [['Feed', { value: 25, format: 'General" kg"', text: '25 kg' }, 25, '']],
      totals: [['Total', '', 25, '']],
    });
  });

  it('shows an amount with its currency sign, a code without a sign as itself', () => {
    expect(moneyFigure('NGN', 1250.5, '₦1,250.5').format).toBe('"₦"#,##0.00');
    expect(moneyFigure('XYZ', 1, 'XYZ1').format).toBe('"XYZ"#,##0.00');
  });
});
