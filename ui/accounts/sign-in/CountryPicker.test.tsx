// @vitest-environment jsdom
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { installLayoutShims } from './test-shims';
import userEvent from '@testing-library/user-event';
import { CountryPicker } from './CountryPicker';

beforeAll(installLayoutShims);

afterEach(cleanup);

function Harness({ onChange }: { onChange: (c: string) => void }) {
  const [value, setValue] = useState('');
  return (
    <CountryPicker
      value={value}
      onChange={(c) => {
        setValue(c);
        onChange(c);
      }}
    />
  );
}

describe('CountryPicker', () => {
  it('searches in order ignoring case, best match first, and stores the chosen name', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<Harness onChange={onChange} />);
    const trigger = screen.getByRole('combobox');
    expect(trigger).toHaveProperty('textContent', 'Select your country');

    await user.click(trigger);
    await user.type(screen.getByPlaceholderText('Search country...'), 'NGA');
    const names = screen.getAllByRole('option').map((o) => o.textContent);
    expect(names).toContain('Nigeria');
    expect(names).not.toContain('Norway');

    await user.clear(screen.getByPlaceholderText('Search country...'));
    await user.type(screen.getByPlaceholderText('Search country...'), 'in');
    expect(screen.getAllByRole('option')[0].textContent).toBe('India');

    await user.click(screen.getByRole('option', { name: 'India' }));
    expect(onChange).toHaveBeenCalledExactlyOnceWith('India');
    expect(screen.queryByPlaceholderText('Search country...')).toBeNull();
    expect(screen.getByRole('combobox').textContent).toBe('India');
  });

  it('says so when nothing matches, and marks the chosen country when reopened', async () => {
    const user = userEvent.setup();
    render(<Harness onChange={() => {}} />);
    await user.click(screen.getByRole('combobox'));
    await user.type(screen.getByPlaceholderText('Search country...'), 'qqq');
    expect(screen.queryAllByRole('option')).toHaveLength(0);
    expect(screen.getByText('No country found.')).toBeTruthy();

    await user.clear(screen.getByPlaceholderText('Search country...'));
    await user.keyboard('{Enter}'); // keyboard choice of the highlighted first entry
    expect(screen.getByRole('combobox').textContent).toBe('Argentina');
    await user.click(screen.getByRole('combobox'));
    const chosen = screen.getByRole('option', { name: 'Argentina' });
    expect(chosen.querySelector('svg')?.getAttribute('class')).toContain('opacity-100');
    expect(screen.getByRole('option', { name: 'Australia' }).querySelector('svg')?.getAttribute('class')).toContain('opacity-0');
  });
});
