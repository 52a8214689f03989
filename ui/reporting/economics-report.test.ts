import { describe, expect, it } from 'vitest';
import { economicsCells, economicsDocument, economicsTitles } from './economics-report';
import type { EconomicsRow } from './economics-table';

const worked: EconomicsRow = {
  kind: 'product',
  productId: 1,
  pondId: 1,
  name: 'Tilapia',
  pondName: 'Pond 1',
  stocked: 1000,
  alive: 950,
  survival: { value: 95 },
  weight: { value: 150 },
  weightAt: new Date(2025, 3, 1).getTime(),
  biomass: { value: 142.5, low: 119.86, high: 165.14 },
  sold: { value: 0 },
  gained: { value: 137.5, low: 114.86, high: 160.14 },
  feedKg: { value: 120 },
  feedCost: { amounts: [{ currency: 'USD', value: 96 }, { currency: 'NGN', value: 3000 }] },
  fcr: { value: 0.8727, low: 0.7494, high: 1.0448 },
  costPerKg: { missing: 'No purchase price for Grower 4mm' },
  revenue: { amounts: [] },
  margin: { missing: 'Feed cost unknown' },
  harvestAt: { value: new Date(2025, 8, 7).getTime() },
  feedToTarget: { missing: 'Type a target weight' },
};

describe('pond economics report texts', () => {
  it('writes ranges, currencies one per line, and a dash whose tooltip names the missing input', () => {
    const cells = economicsCells(worked, 'en-US');
    expect(cells).toEqual([
      'Tilapia',
      'Pond 1',
      '1000',
      '950',
      '95%',
      '150 g',
      'Apr 1, 2025',
      '119.86–165.14',
      '0',
      '114.86–160.14',
      '120',
      '$96\n₦3,000',
      '0.75–1.04',
      '—',
      '0',
      '—',
      'Sep 7, 2025',
      '—',
    ]);
    const titles = economicsTitles(worked);
    expect(cells.map((cell, i) => (cell === '—') === (titles[i] !== undefined))).not.toContain(false);
    expect(titles[13]).toBe('No purchase price for Grower 4mm');
  });

  it('prints landscape under the report heading, the range note and the reasons behind the dashes', () => {
    const document = economicsDocument([worked], 'Lakeside Fish Farm', { start: new Date(2025, 0, 1).getTime(), end: new Date(2025, 11, 31).getTime() }, 500);
    expect(document).toMatchObject({ company: 'Lakeside Fish Farm', title: 'Pond Economics Report', orientation: 'landscape' });
    expect(document.rows[0]).toEqual(economicsCells(worked));
    expect(document.summary).toEqual([
      'Period: Jan 1, 2025 – Dec 31, 2025',
      'Ponds: 0 · Products: 1',
      'Harvest target: 500 g per fish',
      expect.stringMatching(/^Ranges: .*Student's t, assuming single fish weights vary by 25 %/),
      '— No purchase price for Grower 4mm',
      '— Feed cost unknown',
      '— Type a target weight',
    ]);
  });
});
