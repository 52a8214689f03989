// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { render, screen } from '@testing-library/react';
import { Calendar } from './calendar';

describe('Calendar', () => {
  it('marks the chosen day so the selected styles apply', () => {
    render(<Calendar mode="single" selected={new Date(2026, 2, 14)} defaultMonth={new Date(2026, 2, 1)} />);
    const cell = screen.getByText('14', { selector: 'button' }).closest('td')!;
    expect(cell.getAttribute('data-selected')).toBe('true');
  });
});
