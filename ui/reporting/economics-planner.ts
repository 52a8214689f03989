// The harvest planner: when a product reaches the target weight per fish at the growth of its last
// two samplings, and the feed it needs to get there at the period's FCR. Pure.

import { DAY_MS, figure, isMissing, plusRange, point, type Figure, type Range } from './economics-kit';
import type { GrowthSeries } from './economics-growth';
import { REASONS, says } from './economics-words';

/** When a product or a pond is at the target, and the kilograms it has to gain; or why it cannot be told. */
export type Harvest = { at: number; reached: boolean; gainKg: Range } | string;

export function harvestOf(
  name: string,
  series: GrowthSeries | undefined,
  latest: number,
  weight: Range | string,
  alive: number,
  targetGrams: number | null,
): Harvest {
  if (targetGrams === null || !(targetGrams > 0)) return says(REASONS.typeTarget);
  if (typeof weight === 'string') return weight;
  const target = targetGrams / 1000;
  const last = series!.kg[latest];
  if (last >= target) return { at: series!.at[latest], reached: true, gainKg: point(0) };
  if (latest < 1) return says(REASONS.needsTwoSamplings, { name });
  const days = (series!.at[latest] - series!.at[latest - 1]) / DAY_MS;
  const rate = (last - series!.kg[latest - 1]) / days;
  if (!(days > 0) || !(rate > 0)) return says(REASONS.noGrowth, { name });
  return {
    at: series!.at[latest] + ((target - last) / rate) * DAY_MS,
    reached: false,
    // The target is a weight per fish; how far the stock is from it carries the sample's spread.
    gainKg: { value: alive * (target - last), low: Math.max(0, alive * (target - weight.high)), high: alive * (target - weight.low) },
  };
}

export function harvestSum(a: Harvest, b: Harvest): Harvest {
  if (typeof a === 'string') return a;
  if (typeof b === 'string') return b;
  return { at: Math.max(a.at, b.at), reached: a.reached && b.reached, gainKg: plusRange(a.gainKg, b.gainKg) as Range };
}

/** The harvest's date, `reached` when already at the target, and the feed to the target at the FCR given as a range. */
export function harvestFigures(harvest: Harvest, fcr: Figure, fcrRange: Range | null): { harvestAt: Figure & { reached?: boolean }; feedToTarget: Figure } {
  const missing = (reason: string) => ({ missing: reason });
  let harvestAt: Figure & { reached?: boolean };
  let feedToTarget: Figure;
  if (typeof harvest === 'string') {
    harvestAt = missing(harvest);
    feedToTarget = missing(harvest);
  } else {
    harvestAt = harvest.reached ? { value: harvest.at, reached: true } : { value: harvest.at };
    const gain = harvest.gainKg;
    if (gain.value === 0 && gain.high === 0) feedToTarget = { value: 0 };
    else if (fcrRange === null) feedToTarget = missing(says(REASONS.needsFcr, { reason: isMissing(fcr) ? fcr.missing : '' }));
    else feedToTarget = figure({ value: gain.value * fcrRange.value, low: gain.low * fcrRange.low, high: gain.high * fcrRange.high });
  }
  return { harvestAt, feedToTarget };
}
