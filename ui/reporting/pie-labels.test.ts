import { describe, expect, it } from 'vitest';
import { LABEL_OFFSET, placePieLabels, sliceMidAngles, type PieLabel } from './pie-labels';

const PIE = { cx: 200, cy: 120, outerRadius: 74, top: 0, bottom: 240 };
const LINE = 14;

/** Rows of labels on one side closer than a line apart, by index. */
function crowded(labels: (PieLabel | null)[]): [number, number][] {
  const shown = labels.flatMap((label, index) => (label ? [{ ...label, index }] : []));
  const pairs: [number, number][] = [];
  for (const a of shown) for (const b of shown) if (a.index < b.index && a.anchor === b.anchor && Math.abs(a.y - b.y) < LINE - 1e-9) pairs.push([a.index, b.index]);
  return pairs;
}

describe('sliceMidAngles', () => {
  it('lays slices out counter-clockwise from three o’clock, leaving out empty ones', () => {
    expect(sliceMidAngles([1, 1, 2])).toEqual([45, 135, 270]);
    expect(sliceMidAngles([3, 0, 1])).toEqual([135, NaN, 315]);
  });
});

describe('placePieLabels', () => {
  it.each([
    ['one huge slice beside two slivers (a billion against a few thousand)', [1_234_567_895, 62, 15_000]],
    ['twelve thin slices after a big one', [1000, ...new Array(12).fill(1)]],
    ['evenly split', [1, 1, 1, 1, 1, 1]],
    ['slivers at the bottom, next to the legend', [10, 10, 0.2, 0.2, 0.2, 10]],
  ])('%s: no two labels share a row, all inside the area, none over the pie', (_case, values) => {
    const labels = placePieLabels(values, PIE, LINE);
    expect(crowded(labels)).toEqual([]);
    for (const label of labels) {
      if (!label) continue;
      expect(label.y).toBeGreaterThanOrEqual(PIE.top + LINE / 2);
      expect(label.y).toBeLessThanOrEqual(PIE.bottom - LINE / 2);
      // On the circle around the pie, or below or above it where a side's rows run past that circle.
      expect(Math.hypot(label.x - PIE.cx, label.y - PIE.cy)).toBeGreaterThanOrEqual(PIE.outerRadius + LABEL_OFFSET - 1e-6);
      // A label on the right starts right of the centre, one on the left ends left of it.
      expect(label.anchor === 'start' ? label.x >= PIE.cx : label.x <= PIE.cx).toBe(true);
    }
  });

  it('labels every slice while there is room, and none of an empty one', () => {
    expect(placePieLabels([400, 62, 120], PIE, LINE).map((label) => label !== null)).toEqual([true, true, true]);
    expect(placePieLabels([5, 0, 5], PIE, LINE).map((label) => label !== null)).toEqual([true, false, true]);
  });

  it('gives up the smallest slices’ labels first when a side has more than its rows', () => {
    const small = { ...PIE, top: 60, bottom: 180 }; // nine rows a side
    const values = [50, ...Array.from({ length: 20 }, (_, i) => 20 - i * 0.5), 50];
    const labels = placePieLabels(values, small, LINE);
    expect(crowded(labels)).toEqual([]);
    const dropped = values.flatMap((v, i) => (labels[i] ? [] : [v]));
    const kept = values.flatMap((v, i) => (labels[i] ? [v] : []));
    expect(dropped.length).toBeGreaterThan(0);
    expect(Math.max(...dropped)).toBeLessThanOrEqual(Math.max(...kept));
    expect(labels[0]).not.toBeNull();
  });
});
