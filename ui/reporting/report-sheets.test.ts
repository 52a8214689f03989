import { describe, expect, it } from 'vitest';
import type { Item, Purchase } from '@/data/records';
import type { EconomicsRow } from './economics-table';
import { economicsSheet, inventorySheet } from './report-sheets';
import { inventoryReport } from './stock-reports';

const DAY = 86_400_000;

describe('report sheets', () => {
  it('inventory: figures as numbers rounded as shown, one totals row per currency', () => {
    const items: Item[] = [
      { id: 1, name: 'Feed', weight: 3, unit: 'Kg', createdAt: 12 * DAY },
      { id: 2, name: 'Lime', weight: 1, unit: 'g', createdAt: 13 * DAY },
    ];
    const line = (id: number, itemId: number, currency: string, cost: number, quantity: number): Purchase =>
      ({ id, itemId, currency, cost, quantity, sumCost: cost * quantity, sumWeight: quantity * (itemId === 1 ? 3 : 1), createdAt: 0 }) as Purchase;
    const report = inventoryReport({ items, purchases: [line(1, 1, 'NGN', 10, 10), line(2, 2, 'USD', 0.5, 5)], feed: [] }, { start: 10 * DAY, end: 20 * DAY });
    const table = inventorySheet(report);
    expect(table.rows.map((row) => row.slice(1))).toEqual([
      ['Feed', 'Kg', 10, 30, 'NGN', { value: 100, format: '#,##0.00', text: undefined }],
      ['Lime', 'g', 5, 5, 'USD', { value: 2.5, format: '#,##0.00', text: undefined }],
    ]);
    expect(table.totals).toEqual([
      ['', 'Totals', '', 15, 35, 'NGN', { value: 100, format: '#,##0.00', text: undefined }],
      ['', '', '', '', '', 'USD', { value: 2.5, format: '#,##0.00', text: undefined }],
    ]);
  });

  it('economics: single figures are numbers, dashes and ranges stay the screen text, one currency keeps its sign', () => {
    const row: EconomicsRow = {
      kind: 'product',
      productId: 1,
      pondId: 1,
      name: 'Catfish',
      pondName: 'North',
      stocked: 1000,
      alive: 950,
      survival: { value: 95 },
      weight: { value: 250.456 },
      weightAt: 12 * DAY,
      biomass: { value: 237.9, low: 200, high: 260 },
      sold: { value: 0 },
      gained: { missing: 'no stocking weight' },
      feedKg: { value: 300 },
      feedCost: { amounts: [{ currency: 'NGN', value: 150000 }] },
      fcr: { value: 1.2617 },
      costPerKg: { amounts: [{ currency: 'NGN', value: 600 }, { currency: 'USD', value: 1 }] },
      revenue: { amounts: [] },
      margin: { missing: 'no sales' },
      harvestAt: { value: 40 * DAY },
      feedToTarget: { missing: 'no target' },
    };
    const [cells] = economicsSheet([row], 'en-US').rows;
    expect(cells.slice(2, 7)).toEqual([1000, 950, { value: 95, format: 'General"%"', text: undefined }, { value: 250.46, format: 'General" g"', text: undefined }, 'Jan 13, 1970']);
    expect(cells[7]).toBe('200–260');
    expect(cells[9]).toBe('—');
    expect(cells[10]).toBe(300);
    expect(cells[11]).toEqual({ value: 150000, format: '"₦"#,##0.00', text: '₦150,000' });
    expect(cells[12]).toBe(1.26);
    expect(cells[13]).toBe('₦600\n$1');
    expect([cells[14], cells[15]]).toEqual([0, '—']);
  });
});
