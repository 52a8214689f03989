import { describe, expect, it } from 'vitest';
import { costIndexes, wholeCostRows } from './economics-cost';
import { catfish, day, expense, FINGERLINGS, harvest, HARVEST, LABOUR, MARCH, NOW, POWER, sold } from './economics-cost-test-support';
import { costliestPondInsight, NO_COST_PER_KG, pondCostLines } from './dashboard-cost';
import type { CostRecords } from './economics-cost';

const month = (records: CostRecords) => wholeCostRows(records, costIndexes(records), MARCH, 'period', NOW);

describe('dashboard: profit and cost per kilogram by pond', () => {
  it('gives each pond its profit and cost per kilogram, with the reason behind a dash', () => {
    expect(pondCostLines(month(harvest()), 'en-US')).toEqual([
      { pondId: 1, pondName: 'Pond A', profit: '₦1,400,000', costPerKg: '₦552.94' },
      {
        pondId: 2,
        pondName: 'Pond B',
        profit: '—',
        profitWhy: 'No Fingerlings expense for Catfish',
        costPerKg: '—',
        costPerKgWhy: 'No Fingerlings expense for Catfish',
      },
    ]);
  });

  it.each([
    {
      name: 'names the costliest pond and its largest cost line',
      records: harvest({
        sales: [HARVEST, sold(2, 100, 2000, day(30), { kg: 100 })],
        expenses: [FINGERLINGS, LABOUR, POWER, expense('Fingerlings', 5000, day(0), { productId: 2 })],
      }),
      // Pond B: ₦5,000 of fingerlings and ₦60,000 of power over 100 kg.
      want: "Pond B costs the most per kilogram this month, ₦650. Its largest cost is its share of the farm's expenses: ₦60,000 of ₦65,000 (92%).",
    },
    {
      name: 'says what is missing when no pond has a cost per kilogram',
      records: harvest({ products: [catfish] }),
      want: NO_COST_PER_KG,
    },
  ])('$name', ({ records, want }) => {
    expect(costliestPondInsight(month(records), 'en-US')).toBe(want);
  });
});
