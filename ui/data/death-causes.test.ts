import { describe, expect, it } from 'vitest';
import { causeLabel, causesText, deathsByCause } from './death-causes';
import type { Message } from './wording';

const english = (label: Message) => label.defaultMessage;

describe('deaths by cause', () => {
  it('adds the dead of each cause, most first, older records without a cause as not given', () => {
    const counts = deathsByCause([
      { quantity: 5, cause: 'disease' },
      { quantity: 30 },
      { quantity: 12, cause: 'lowOxygen' },
      { quantity: 20, cause: 'disease' },
      { quantity: 4, cause: 'mystery' as never },
      { quantity: 0, cause: 'theft' },
    ]);
    expect(counts.map((c) => [english(c.label), c.dead])).toEqual([
      ['Not given', 34],
      ['Disease', 25],
      ['Low oxygen', 12],
    ]);
    expect(causesText(counts, english)).toBe('Not given 34, Disease 25, Low oxygen 12');
  });

  it('breaks a tie by the order the causes are offered', () => {
    expect(deathsByCause([{ quantity: 3, cause: 'theft' }, { quantity: 3, cause: 'lowOxygen' }, { quantity: 3 }]).map((c) => english(c.label))).toEqual(['Low oxygen', 'Theft', 'Not given']);
    expect(english(causeLabel('handling'))).toBe('Handling or transport');
  });
});
