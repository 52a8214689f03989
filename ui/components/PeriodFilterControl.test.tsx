// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import * as React from 'react';
import { PeriodFilterControl } from './PeriodFilterControl';
import type { PeriodFilter } from './period-filter';

afterEach(cleanup);

function Harness({ initial = { preset: 'all' } as PeriodFilter }) {
  const [value, setValue] = React.useState<PeriodFilter>(initial);
  return (
    <>
      <PeriodFilterControl value={value} onChange={setValue} />
      <output data-testid="value">{JSON.stringify(value)}</output>
    </>
  );
}

const value = () => JSON.parse(screen.getByTestId('value').textContent!) as { preset: string; range?: { from?: string; to?: string } };
const openPanel = () => fireEvent.click(screen.getByRole('button', { name: /All time|This week|Today|Custom|–/ }));
const selectedDays = () => document.querySelectorAll('[data-selected="true"]').length;

describe('PeriodFilterControl', () => {
  it('applies a custom day, and shows an empty selection after switching to a preset', () => {
    render(<Harness />);
    openPanel();
    const apply = screen.getByRole('button', { name: 'Apply custom' });
    expect(apply).toHaveProperty('disabled', true);

    // The custom preset button alone changes nothing and keeps the panel open.
    fireEvent.click(screen.getByRole('button', { name: 'Custom' }));
    expect(value().preset).toBe('all');

    const panel = screen.getByRole('dialog');
    fireEvent.click(within(panel).getAllByRole('button', { name: / 10th, / })[0]);
    expect(apply).toHaveProperty('disabled', false);
    fireEvent.click(apply);
    expect(value().preset).toBe('custom');
    expect(value().range?.from).toBeDefined();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: / – / })).toBeDefined();

    // Reopening a custom value shows its day; after Weekly the calendar starts empty.
    fireEvent.click(screen.getByRole('button', { name: / – / }));
    expect(selectedDays()).toBeGreaterThan(0);
    fireEvent.click(screen.getByRole('button', { name: 'Weekly' }));
    expect(value()).toEqual({ preset: 'weekly' });
    fireEvent.click(screen.getByRole('button', { name: 'This week' }));
    expect(selectedDays()).toBe(0);
  });

  it('returns to All time with "Clear"', () => {
    render(<Harness initial={{ preset: 'monthly' }} />);
    fireEvent.click(screen.getByRole('button', { name: /^This month · / }));
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(value()).toEqual({ preset: 'all' });
    expect(screen.getByRole('button', { name: 'All time' })).toBeDefined();
  });
});
