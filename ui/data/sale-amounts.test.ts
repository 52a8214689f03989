import type { Sale } from './records';
import { describe, expect, it } from 'vitest';
import { salePriceText, saleReckoningText, saleRevenue, saleWeightKg, saleWeightText, soldByWeight } from './sale-amounts';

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

describe('what the lists, receipt and reports say of a line', () => {
  it.each<[Partial<Sale>, string, string, string]>([
    // line, weight, price, reckoning
    [{ quantitySold: 1700, salesPrice: 2200, weightSold: 850, weightUnit: 'Kg', currency: 'NGN' }, '850 kg', '₦2,200/kg', '850 kg × ₦2,200/kg'],
    [{ quantitySold: 3, salesPrice: 2000, weightSold: 1500, weightUnit: 'g', currency: 'NGN' }, '1500 g', '₦2,000/kg', '1500 g × ₦2,000/kg'],
    [{ quantitySold: 10, salesPrice: 1500, currency: 'USD' }, '', '$1,500', '10 × $1,500'],
  ])('%o', (line, weight, price, reckoning) => {
    const sale = line as Sale;
    expect([saleWeightText(sale), salePriceText(sale), saleReckoningText(sale)]).toEqual([weight, price, reckoning]);
  });
});
