// The growth sampling form of the products register: a day, how many fish were weighed, their
// total weight in g or Kg and a note. The list shows each sampling's average weight per fish.

import { entryText, isFilled, isPositiveEntry, readDecimal } from '@/components/decimal-entry';
import { inputDate, parseInputDate } from '@/data/date-format';
import { groupedAmountTwoPlaces } from '@/data/number-format';
import type { NewSampling, Product, Sampling } from '@/data/records';
import { DEFAULT_SAMPLING_UNIT, samplingKgPerFish } from '@/data/units';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

export interface SamplingForm {
  /** yyyy-MM-dd */
  date: string;
  fishCount: string;
  totalWeight: string;
  unit: string;
  note: string;
}

export const clearSamplingForm = (now: number): SamplingForm => ({ date: inputDate(now), fishCount: '', totalWeight: '', unit: DEFAULT_SAMPLING_UNIT, note: '' });

export const samplingFormOf = (sampling: Sampling): SamplingForm => ({
  date: inputDate(sampling.createdAt),
  fishCount: entryText(sampling.fishCount),
  totalWeight: entryText(sampling.totalWeight),
  unit: sampling.unit,
  note: sampling.note ?? '',
});

const m = defineMessages({
  pickDay: { id: 'reg.samplings.pickDay', defaultMessage: 'Pick the day of the sampling' },
});

export const canSaveSampling = (form: SamplingForm): boolean =>
  parseInputDate(form.date) !== null && isPositiveEntry(form.fishCount) && isPositiveEntry(form.totalWeight) && isFilled(form.unit);

export function samplingToWrite(form: SamplingForm, product: Pick<Product, 'id' | 'name'>): NewSampling {
  const createdAt = parseInputDate(form.date);
  if (createdAt === null) throw new Error(formatMessage(m.pickDay));
  return {
    productId: product.id,
    productName: product.name,
    fishCount: readDecimal(form.fishCount),
    totalWeight: readDecimal(form.totalWeight),
    unit: form.unit,
    note: form.note.trim(),
    createdAt,
  };
}

/** "152.5 g" per fish; "—" when the sampling cannot say. */
export function averageWeightText(sampling: Pick<Sampling, 'fishCount' | 'totalWeight' | 'unit'>): string {
  const kg = samplingKgPerFish(sampling);
  return Number.isNaN(kg) ? '—' : `${groupedAmountTwoPlaces(kg * 1000)} g`;
}

/** What the form says the average will be while it is typed, or null until it can. */
export function averagePreview(form: SamplingForm): string | null {
  if (!isPositiveEntry(form.fishCount) || !isPositiveEntry(form.totalWeight)) return null;
  return averageWeightText({ fishCount: readDecimal(form.fishCount), totalWeight: readDecimal(form.totalWeight), unit: form.unit });
}
