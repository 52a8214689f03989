import { describe, expect, it } from 'vitest';
import { causeLabel, causesText, deathsByCause } from './death-causes';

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
    expect(counts).toEqual([
      { label: 'Not given', dead: 34 },
      { label: 'Disease', dead: 25 },
      { label: 'Low oxygen', dead: 12 },
    ]);
    expect(causesText(counts)).toBe('Not given 34, Disease 25, Low oxygen 12');
  });

  it('breaks a tie by the order the causes are offered', () => {
    expect(deathsByCause([{ quantity: 3, cause: 'theft' }, { quantity: 3, cause: 'lowOxygen' }, { quantity: 3 }]).map((c) => c.label)).toEqual(['Low oxygen', 'Theft', 'Not given']);
    expect(causeLabel('handling')).toBe('Handling or transport');
  });
});
