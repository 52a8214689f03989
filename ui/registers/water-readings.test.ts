import { describe, expect, it } from 'vitest';
import { clearWaterForm, waterFormOf, waterProblems, waterToWrite, type WaterForm } from './water-readings';

const NOW = new Date(2026, 5, 20, 6, 30).getTime();
const form = (fields: Partial<WaterForm>): WaterForm => ({ ...clearWaterForm(NOW), ...fields });

describe('the water reading form', () => {
  it.each<[string, Partial<WaterForm>, string[]]>([
    ['one figure', { oxygen: '3.2' }, []],
    ['no figure', {}, ['Enter at least one figure']],
    ['a word for a figure', { ph: 'high' }, ['pH must be a number']],
    ['pH beyond its scale', { ph: '14.5' }, ['pH cannot be above 14']],
    ['negative ammonia', { ammonia: '-0.1' }, ['Total ammonia cannot be below 0']],
    ['a cold temperature below 0', { temperature: '-1' }, []],
    ['no time', { oxygen: '5', time: '' }, ['Pick the day and time of the reading']],
    ['an hour past the day', { oxygen: '5', time: '24:00' }, ['Pick the day and time of the reading']],
  ])('%s', (_, fields, problems) => {
    expect(waterProblems(form(fields))).toEqual(problems);
  });

  it('keeps the figures typed at the moment typed, and gives them back for editing', () => {
    const record = waterToWrite(form({ temperature: '28.5', oxygen: ' 2.1 ', note: ' dawn ', time: '05:45' }), { id: 3, name: 'North' });
    expect(record).toEqual({ pondId: 3, pondName: 'North', temperature: 28.5, oxygen: 2.1, note: 'dawn', createdAt: new Date(2026, 5, 20, 5, 45).getTime() });
    const again = waterFormOf({ id: 1, ...record });
    expect([again.temperature, again.oxygen, again.ph, again.time, again.date]).toEqual(['28.5', '2.1', '', '05:45', '2026-06-20']);
  });
});
