import type { Sale } from './records';
import { describe, expect, it } from 'vitest';
import { saleRevenue, saleWeightKg, soldByWeight } from './sale-amounts';

describe('a sales line by count or by weight', () => {
  it.each<[Partial<Sale> & Pick<Sale, 'salesPrice'>, boolean, number | undefined, number]>([
    // line, sold by weight, kilograms, revenue
    [{ quantitySold: 10, salesPrice: 1500 }, false, undefined, 15_000],
    [{ quantitySold: 1700, salesPrice: 2200, weightSold: 850, weightUnit: 'Kg' }, true, 850, 1_870_000],
    [{ quantitySold: 3, salesPrice: 2000, weightSold: 1500, weightUnit: 'g' }, true, 1.5, 3000],
    [{ salesPrice: 2000, weightSold: 2, weightUnit: undefined }, true, 2, 4000],
    [{ quantitySold: 4, salesPrice: 500, weightSold: 0, weightUnit: 'Kg' }, false, undefined, 2000],
    [{ quantitySold: 4, salesPrice: 500, weightSold: 3, weightUnit: 'lb' }, true, undefined, 0],
    [{ quantitySold: undefined, salesPrice: 500 }, false, undefined, 0],
  ])('%o', (line, byWeight, kg, revenue) => {
    expect(soldByWeight(line)).toBe(byWeight);
    expect(saleWeightKg(line)).toBe(kg);
    expect(saleRevenue(line)).toBeCloseTo(revenue, 6);
  });
});
