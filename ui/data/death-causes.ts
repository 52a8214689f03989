// What killed fish: the causes a death record may name, and deaths counted by cause. Records
// written before causes were kept, and those saved without one, count as "Not given", apart from
// "Unknown", which someone chose.

import type { Death, DeathCause } from './records';

export const DEATH_CAUSES: readonly { value: DeathCause; label: string }[] = [
  { value: 'lowOxygen', label: 'Low oxygen' },
  { value: 'poorWater', label: 'Poor water' },
  { value: 'disease', label: 'Disease' },
  { value: 'handling', label: 'Handling or transport' },
  { value: 'predators', label: 'Predators' },
  { value: 'theft', label: 'Theft' },
  { value: 'unknown', label: 'Unknown' },
  { value: 'other', label: 'Other' },
];

export const NO_CAUSE_LABEL = 'Not given';

const LABELS = new Map<string, string>(DEATH_CAUSES.map((c) => [c.value, c.label]));

export const isDeathCause = (value: unknown): value is DeathCause => typeof value === 'string' && LABELS.has(value);

/** The cause in words; "Not given" for none or one this program does not know. */
export const causeLabel = (cause: string | undefined): string => (cause !== undefined && LABELS.get(cause)) || NO_CAUSE_LABEL;

export interface CauseCount {
  label: string;
  dead: number;
}

/** Dead fish by cause, most first, ties in the order the causes are offered, "Not given" last among equals. */
export function deathsByCause(deaths: readonly Pick<Death, 'quantity' | 'cause'>[]): CauseCount[] {
  const counts = new Map<string, number>();
  for (const death of deaths) {
    const dead = typeof death.quantity === 'number' && Number.isFinite(death.quantity) ? death.quantity : 0;
    if (dead <= 0) continue;
    const label = causeLabel(death.cause);
    counts.set(label, (counts.get(label) ?? 0) + dead);
  }
  const order = [...DEATH_CAUSES.map((c) => c.label), NO_CAUSE_LABEL];
  return [...counts]
    .map(([label, dead]) => ({ label, dead }))
    .sort((a, b) => b.dead - a.dead || order.indexOf(a.label) - order.indexOf(b.label));
}

/** "Low oxygen 40, Disease 12, Not given 3" */
export const causesText = (counts: readonly CauseCount[], figure: (n: number) => string = String): string =>
  counts.map((c) => `${c.label} ${figure(c.dead)}`).join(', ');
