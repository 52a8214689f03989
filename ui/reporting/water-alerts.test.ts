import { describe, expect, it } from 'vitest';
import type { Pond, WaterReading } from '@/data/records';
import { waterAlerts } from './water-alerts';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);
const pond = (id: number, name: string): Pond => ({ id, name, length: 10, width: 10, unit: 'm', createdAt: NOW - 60 * DAY });
let id = 0;
const reading = (pondId: number, daysAgo: number, figures: Partial<WaterReading>): WaterReading => ({ id: ++id, pondId, pondName: '', note: '', createdAt: NOW - daysAgo * DAY, ...figures });

describe('the water alerts', () => {
  const ponds = [pond(1, 'North'), pond(2, 'South'), pond(3, 'East')];

  it("names each pond whose newest reading is unsafe, with the figure and its value, and the ponds silent a week", () => {
    const readings = [
      reading(1, 3, { oxygen: 2.1 }),
      reading(1, 1, { oxygen: 2.5, temperature: 27, ph: 9.5 }),
      reading(2, 5, { ammonia: 3 }),
      reading(2, 2, { ammonia: 0.4 }),
      reading(3, 8, { temperature: 26 }),
      reading(9, 0, { oxygen: 0.5 }),
    ];
    const alerts = waterAlerts(ponds, readings, [], NOW);
    expect(alerts.unsafe.map((u) => [u.pondName, u.problems.map((p) => `${p.parameter.label} ${p.value}`)])).toEqual([['North', ['Dissolved oxygen 2.5', 'pH 9.5']]]);
    expect(alerts.silent.map((s) => s.pond.name)).toEqual(['East']);
  });

  it("judges by the farm's own ranges", () => {
    const readings = [reading(1, 0, { temperature: 31 }), reading(2, 0, { temperature: 31 }), reading(3, 0, { temperature: 29 })];
    expect(waterAlerts(ponds, readings, [], NOW).unsafe.map((u) => u.pondName).sort()).toEqual(['North', 'South']);
    expect(waterAlerts(ponds, readings, [{ id: 1, waterRanges: { temperature: { min: 24, max: 32 } } }], NOW).unsafe).toEqual([]);
  });
});
