// Where the slice labels of a pie chart go so that none covers another, the pie or the legend:
// each label sits beside its slice on a circle a little outside the pie, on the slice's side;
// labels of one side that would touch are moved apart along that circle, and all of them kept
// inside the drawing area, whose bottom is the legend's top. Labels that still do not fit
// (many thin slices) are left out, the smallest first; the tooltip and the legend still name them.

export interface PieGeometry {
  cx: number;
  cy: number;
  outerRadius: number;
  /** The drawing area's top and bottom edges. */
  top: number;
  bottom: number;
}

export interface PieLabel {
  /** Where the label's text is anchored, on the circle around the pie. */
  x: number;
  y: number;
  anchor: 'start' | 'end';
  /** Where its leader line leaves the slice's edge. */
  fromX: number;
  fromY: number;
}

/** Gap between the pie's edge and the circle the labels sit on. */
export const LABEL_OFFSET = 16;

const RADIAN = Math.PI / 180;

/**
 * The middle angle of each slice in degrees, counter-clockwise from three o'clock, as the chart
 * lays the slices out from 0° to 360°; NaN for a slice of nothing.
 */
export function sliceMidAngles(values: readonly number[]): number[] {
  const total = values.reduce((sum, v) => sum + (v > 0 ? v : 0), 0);
  let before = 0;
  return values.map((v) => {
    const share = total > 0 && v > 0 ? v / total : 0;
    const mid = (before + share / 2) * 360;
    before += share;
    return share > 0 ? mid : NaN;
  });
}

/** One label per slice, or null where a slice gets none. */
export function placePieLabels(values: readonly number[], pie: PieGeometry, lineHeight: number): (PieLabel | null)[] {
  const angles = sliceMidAngles(values);
  const ring = pie.outerRadius + LABEL_OFFSET;
  const top = pie.top + lineHeight / 2;
  const bottom = pie.bottom - lineHeight / 2;
  const placed: (PieLabel | null)[] = values.map(() => null);
  for (const side of ['right', 'left'] as const) {
    let members = angles
      .map((angle, index) => ({ index, angle, y: pie.cy - ring * Math.sin(angle * RADIAN) }))
      .filter(({ angle }) => !Number.isNaN(angle) && (Math.cos(angle * RADIAN) >= 0) === (side === 'right'));
    // More labels than rows: the smallest slices give up theirs.
    const rows = Math.max(0, Math.floor((bottom - top) / lineHeight) + 1);
    if (members.length > rows) {
      const kept = new Set([...members].sort((a, b) => values[b.index]! - values[a.index]!).slice(0, rows).map((m) => m.index));
      members = members.filter((m) => kept.has(m.index));
    }
    members.sort((a, b) => a.y - b.y);
    const ys = members.map((m) => Math.min(Math.max(m.y, top), bottom));
    for (let k = 1; k < ys.length; k++) ys[k] = Math.max(ys[k]!, ys[k - 1]! + lineHeight);
    // Pushed past the bottom: move up from there, keeping the gaps.
    for (let k = ys.length - 1; k >= 0; k--) ys[k] = Math.min(ys[k]!, k === ys.length - 1 ? bottom : ys[k + 1]! - lineHeight);
    members.forEach((member, k) => {
      const y = ys[k]!;
      const dy = y - pie.cy;
      const dx = Math.sqrt(Math.max(0, ring * ring - dy * dy));
      const angle = member.angle * RADIAN;
      placed[member.index] = {
        x: side === 'right' ? pie.cx + dx : pie.cx - dx,
        y,
        anchor: side === 'right' ? 'start' : 'end',
        fromX: pie.cx + pie.outerRadius * Math.cos(angle),
        fromY: pie.cy - pie.outerRadius * Math.sin(angle),
      };
    });
  }
  return placed;
}
