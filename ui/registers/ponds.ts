// The ponds register's form rules and the size and area texts. The area is computed for display
// only, in the square of the pond's unit; nothing is converted.

import { emptyProblem, entryText, isFilled, isPositiveEntry, notAboveZeroProblem, readDecimal } from '@/components/decimal-entry';
import { plainFigure } from '@/data/number-format';
import type { NewPond, Pond } from '@/data/records';
import { DEFAULT_POND_UNIT } from '@/data/units';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

/** The form's labels, also named by its problems. */
export const POND_FIELDS = defineMessages({
  pondName: { id: 'reg.ponds.pondName', defaultMessage: 'Pond Name' },
  length: { id: 'reg.ponds.length', defaultMessage: 'Length' },
  width: { id: 'reg.ponds.width', defaultMessage: 'Width' },
});

export interface PondForm {
  name: string;
  length: string;
  width: string;
  unit: string;
}

export const clearPondForm = (): PondForm => ({ name: '', length: '', width: '', unit: DEFAULT_POND_UNIT });

export const pondFormOf = (pond: Pond): PondForm => ({
  name: pond.name,
  length: entryText(pond.length),
  width: entryText(pond.width),
  unit: pond.unit || DEFAULT_POND_UNIT,
});

/** What keeps the form from being saved; the dialog's save button is enabled only without any. */
export function pondProblems(form: PondForm): string[] {
  const problems: string[] = [];
  if (!isFilled(form.name)) problems.push(emptyProblem(formatMessage(POND_FIELDS.pondName)));
  if (!isPositiveEntry(form.length)) problems.push(notAboveZeroProblem(formatMessage(POND_FIELDS.length)));
  if (!isPositiveEntry(form.width)) problems.push(notAboveZeroProblem(formatMessage(POND_FIELDS.width)));
  return problems;
}

export const canSavePond = (form: PondForm): boolean => pondProblems(form).length === 0;

export const pondToWrite = (form: PondForm, createdAt: number): NewPond => ({
  name: form.name.trim(),
  length: readDecimal(form.length),
  width: readDecimal(form.width),
  unit: form.unit,
  createdAt,
});

/** "10 × 20 Feet" */
export const pondSizeText = (pond: Pick<Pond, 'length' | 'width' | 'unit'>): string =>
  `${plainFigure(pond.length)} × ${plainFigure(pond.width)} ${pond.unit}`;

/** "200 Feet²" */
export const pondAreaText = (pond: Pick<Pond, 'length' | 'width' | 'unit'>): string => `${plainFigure(pond.length * pond.width)} ${pond.unit}²`;
