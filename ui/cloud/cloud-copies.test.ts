import { describe, expect, it } from 'vitest';
import { unsentFileName } from './cloud-copies';

describe('the file of unsent changes', () => {
  const at = new Date(2026, 11, 15, 9, 5);
  it.each([
    ['Hatchery', 'Pondwise unsent changes - Hatchery - 12-15-2026 0905.zip'],
    ['North/South: A*B?', 'Pondwise unsent changes - North-South- A-B- - 12-15-2026 0905.zip'],
    ['..\\..\\etc', 'Pondwise unsent changes - ..-..-etc - 12-15-2026 0905.zip'],
    ['   ', 'Pondwise unsent changes - Branch - 12-15-2026 0905.zip'],
    ['تالاب شمالی', 'Pondwise unsent changes - تالاب شمالی - 12-15-2026 0905.zip'],
    ['x'.repeat(100), `Pondwise unsent changes - ${'x'.repeat(60)} - 12-15-2026 0905.zip`],
  ])('is named after the branch %j, with no path characters', (branch, name) => {
    expect(unsentFileName(branch, at)).toBe(name);
  });
});
