// Growth: the samplings of each product as a series of weights per fish, the weight at any moment
// between them, and how far a sampling's average can be trusted.
//
// Weights between samplings are interpolated in a straight line; before the first sampling from
// the stocking weight when there is one; after the last sampling the last weight is held, never
// extrapolated. Amounts in different currencies are kept apart.
//
// Ranges: a sampling weighs n fish together, so only their average is known. When n < 30 the
// average of the whole stock lies, with 95 % confidence, within ± t(0.975, n − 1) · CV / √n of
// the sample's (Student's t interval), where CV, the spread of single fish weights relative to
// their average, cannot be measured from a group weighing and is assumed to be 25 % (farmed stocks
// commonly show 15–35 %). Biomass now, biomass gained, FCR, feed cost per kilogram and the feed to
// the target are then shown as ranges; the sold biomass uses the point weights.

import type { Sampling } from '@/data/records';
import { samplingKgPerFish } from '@/data/units';
import { IdSlots, num } from './economics-kit';
import { defineMessages } from '@/i18n/messages';

/** Samplings of fewer fish than this give ranges. */
export const RANGE_BELOW = 30;
/** Assumed spread of single fish weights around their average (coefficient of variation). */
export const ASSUMED_CV = 0.25;

/** What the table says under ranges. */
export const { RANGE_NOTE } = defineMessages({
  RANGE_NOTE: {
    id: 'report.economics.rangeNote',
    defaultMessage:
      "Ranges: the latest sampling weighed fewer than 30 fish, so biomass and FCR show a 95 % interval (Student's t, assuming single fish weights vary by 25 % around their average).",
  },
});

/** t(0.975, df) for df = 1 … 29. */
const T_975 = [
  12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.16, 2.145, 2.131, 2.12, 2.11, 2.101, 2.093, 2.086, 2.08,
  2.074, 2.069, 2.064, 2.06, 2.056, 2.052, 2.048, 2.045,
];

/** Relative half-width of the 95 % interval of a sampling's average, 0 from RANGE_BELOW fish up. */
export function samplingSpread(fishCount: number): number {
  if (!(fishCount < RANGE_BELOW)) return 0;
  const df = Math.max(1, Math.floor(fishCount) - 1);
  return (T_975[df - 1] * ASSUMED_CV) / Math.sqrt(Math.max(1, fishCount));
}

/** One product's samplings, oldest first: moment, kilograms per fish, fish weighed. */
export interface GrowthSeries {
  at: ArrayLike<number>;
  kg: ArrayLike<number>;
  fish: ArrayLike<number>;
}

/**
 * Every product's samplings as a series, products in order of their first sampling. The samplings
 * are counted by product first and laid out in three flat arrays, each product's series a view of
 * its stretch: a series of its own per product, grown one sampling at a time, cost more in
 * allocations than the reading of the samplings itself.
 */
export function indexSamplings(samplings: readonly Sampling[]): Map<number, GrowthSeries> {
  const n = samplings.length;
  const slots = new IdSlots();
  // Product ids that are not small whole numbers, by slot (kept apart as the Map keys them).
  const otherSlots = new Map<unknown, number>();
  const ids: number[] = [];
  const counts: number[] = [];
  const slotOf = new Int32Array(n);
  const kgOf = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    const sampling = samplings[i];
    const kg = samplingKgPerFish(sampling);
    if (Number.isNaN(kg) || typeof sampling.createdAt !== 'number') {
      slotOf[i] = -1;
      continue;
    }
    const id = sampling.productId;
    let slot = slots.get(id);
    if (slot < 0) {
      slot = otherSlots.get(id) ?? -1;
      if (slot < 0) {
        slot = ids.length;
        if (typeof id === 'number' && (id | 0) === id && id >= 0) slots.setFirst(id, slot);
        else otherSlots.set(id, slot);
        ids.push(id);
        counts.push(0);
      }
    }
    slotOf[i] = slot;
    kgOf[i] = kg;
    counts[slot]++;
  }
  const starts = new Int32Array(ids.length + 1);
  for (let s = 0; s < ids.length; s++) starts[s + 1] = starts[s] + counts[s];
  const total = starts[ids.length];
  const at = new Float64Array(total);
  const kgs = new Float64Array(total);
  const fish = new Float64Array(total);
  const next = starts.slice(0, ids.length);
  for (let i = 0; i < n; i++) {
    const slot = slotOf[i];
    if (slot < 0) continue;
    const sampling = samplings[i];
    const moment = sampling.createdAt;
    const weighed = num(sampling.fishCount);
    // Insertion from the stretch's end: samplings are mostly stored in date order, so this rarely
    // moves far, and samplings of one moment keep their storage order.
    let k = next[slot]++;
    const first = starts[slot];
    while (k > first && at[k - 1] > moment) {
      at[k] = at[k - 1];
      kgs[k] = kgs[k - 1];
      fish[k] = fish[k - 1];
      k--;
    }
    at[k] = moment;
    kgs[k] = kgOf[i];
    fish[k] = weighed;
  }
  const byProduct = new Map<number, GrowthSeries>();
  for (let s = 0; s < ids.length; s++) {
    const from = starts[s];
    const to = starts[s + 1];
    byProduct.set(ids[s], { at: at.subarray(from, to), kg: kgs.subarray(from, to), fish: fish.subarray(from, to) });
  }
  return byProduct;
}

/** Position of the latest sampling at or before `moment`, -1 when there is none. */
export function latestAtOrBefore(series: GrowthSeries | undefined, moment: number): number {
  if (series === undefined) return -1;
  let low = 0;
  let high = series.at.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (series.at[middle] <= moment) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

/**
 * Kilograms per fish at a moment: interpolated between the samplings (the stocking weight at the
 * product's date counting as the first point when known), the last weight held after the last
 * sampling; NaN before the first point.
 */
export function weightAt(series: GrowthSeries | undefined, stocking: { at: number; kg: number } | null, moment: number): number {
  const k = latestAtOrBefore(series, moment);
  if (series !== undefined && k === series.at.length - 1 && k >= 0) return series.kg[k];
  let fromAt: number;
  let fromKg: number;
  if (k >= 0) {
    fromAt = series!.at[k];
    fromKg = series!.kg[k];
  } else if (stocking !== null && moment >= stocking.at) {
    fromAt = stocking.at;
    fromKg = stocking.kg;
  } else {
    return NaN;
  }
  if (series === undefined || series.at.length === 0) return fromKg;
  const toAt = series.at[k + 1];
  const toKg = series.kg[k + 1];
  return toAt === fromAt ? toKg : fromKg + ((toKg - fromKg) * (moment - fromAt)) / (toAt - fromAt);
}
