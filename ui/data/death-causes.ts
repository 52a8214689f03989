// What killed fish: the causes a death record may name, and deaths counted by cause. Records
// written before causes were kept, and those saved without one, count as "Not given", apart from
// "Unknown", which someone chose.

import type { Death, DeathCause } from './records';
import { defineMessages, type Message } from './wording';

const m = defineMessages({
  lowOxygen: { id: 'data.cause.lowOxygen', defaultMessage: 'Low oxygen' },
  poorWater: { id: 'data.cause.poorWater', defaultMessage: 'Poor water' },
  disease: { id: 'data.cause.disease', defaultMessage: 'Disease' },
  handling: { id: 'data.cause.handling', defaultMessage: 'Handling or transport' },
  predators: { id: 'data.cause.predators', defaultMessage: 'Predators' },
  theft: { id: 'data.cause.theft', defaultMessage: 'Theft' },
  unknown: { id: 'data.cause.unknown', defaultMessage: 'Unknown', description: 'A cause of fish deaths someone chose as not known' },
  other: { id: 'data.cause.other', defaultMessage: 'Other', description: 'A cause of fish deaths' },
  notGiven: { id: 'data.cause.notGiven', defaultMessage: 'Not given', description: 'No cause of death was recorded' },
});

/** The causes in the order forms offer them; each label is a message the screen formats. */
export const DEATH_CAUSES: readonly { value: DeathCause; label: Message }[] = [
  { value: 'lowOxygen', label: m.lowOxygen },
  { value: 'poorWater', label: m.poorWater },
  { value: 'disease', label: m.disease },
  { value: 'handling', label: m.handling },
  { value: 'predators', label: m.predators },
  { value: 'theft', label: m.theft },
  { value: 'unknown', label: m.unknown },
  { value: 'other', label: m.other },
];

export const NO_CAUSE_LABEL: Message = m.notGiven;

const LABELS = new Map<string, Message>(DEATH_CAUSES.map((c) => [c.value, c.label]));

export const isDeathCause = (value: unknown): value is DeathCause => typeof value === 'string' && LABELS.has(value);

/** The cause's message; "Not given" for none or one this program does not know. */
export const causeLabel = (cause: string | undefined): Message => (cause !== undefined && LABELS.get(cause)) || NO_CAUSE_LABEL;

export interface CauseCount {
  label: Message;
  dead: number;
}

/** Dead fish by cause, most first, ties in the order the causes are offered, "Not given" last among equals. */
export function deathsByCause(deaths: readonly Pick<Death, 'quantity' | 'cause'>[]): CauseCount[] {
  const counts = new Map<Message, number>();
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

/** "Low oxygen 40, Disease 12, Not given 3", each cause named by `name` in the language shown. */
export const causesText = (counts: readonly CauseCount[], name: (label: Message) => string, figure: (n: number) => string = String): string =>
  counts.map((c) => `${name(c.label)} ${figure(c.dead)}`).join(', ');
