// The dashboard's water alerts: each pond whose newest reading has a figure outside the farm's
// safe range, named with the figure and its value, and each pond nobody read for a week. A newer
// reading inside the ranges clears a pond's alert. One pass over the readings.

import type { Pond, Setting, WaterReading } from '@/data/records';
import { latestReadings, readingProblems, silentPonds, waterRangesOf, type SilentPond, type WaterProblem } from '@/data/water';

export interface UnsafeWater {
  pondId: number;
  pondName: string;
  at: number;
  problems: WaterProblem[];
}

export interface WaterAlerts {
  unsafe: UnsafeWater[];
  silent: SilentPond[];
}

export const NO_WATER_ALERTS: WaterAlerts = { unsafe: [], silent: [] };

export function waterAlerts(
  ponds: readonly Pond[],
  readings: readonly WaterReading[],
  settings: readonly Pick<Setting, 'id' | 'waterRanges'>[],
  now: number,
): WaterAlerts {
  if (!readings.length) return NO_WATER_ALERTS;
  const ranges = waterRangesOf(settings[0]);
  const names = new Map(ponds.map((pond) => [pond.id, pond.name]));
  const unsafe: UnsafeWater[] = [];
  const latest = latestReadings(readings);
  for (const reading of latest.values()) {
    // A deleted pond's water is nobody's concern any more.
    const pondName = names.get(reading.pondId);
    if (pondName === undefined) continue;
    const problems = readingProblems(reading, ranges);
    if (problems.length) unsafe.push({ pondId: reading.pondId, pondName, at: reading.createdAt, problems });
  }
  unsafe.sort((a, b) => b.at - a.at || a.pondName.localeCompare(b.pondName));
  return { unsafe, silent: silentPonds(ponds, readings, now, latest) };
}
