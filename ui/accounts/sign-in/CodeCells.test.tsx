// @vitest-environment jsdom
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { CodeCells } from './CodeCells';
import { EMPTY_CODE } from './code-cells';

afterEach(cleanup);

function Harness({ onComplete, start = EMPTY_CODE }: { onComplete: (code: string) => void; start?: readonly string[] }) {
  const [cells, setCells] = useState(start);
  return <CodeCells cells={cells} onCellsChange={setCells} onComplete={onComplete} focusFirstKey={0} />;
}

function setup(start?: readonly string[]) {
  const onComplete = vi.fn();
  const user = userEvent.setup();
  render(<Harness onComplete={onComplete} start={start} />);
  const cells = screen.getAllByRole('textbox') as HTMLInputElement[];
  return { user, onComplete, cells, values: () => cells.map((c) => c.value).join('|') };
}

describe('CodeCells', () => {
  it('starts in the first cell and walks forward as digits are typed, verifying after the sixth', async () => {
    const { user, onComplete, cells, values } = setup();
    expect(document.activeElement).toBe(cells[0]);
    await user.keyboard('12x345');
    expect(values()).toBe('1|2|3|4|5|');
    expect(document.activeElement).toBe(cells[5]);
    expect(onComplete).not.toHaveBeenCalled();
    await user.keyboard('6');
    expect(onComplete).toHaveBeenCalledExactlyOnceWith('123456');
  });

  it('spreads a pasted code with dashes and blanks from the first cell, whichever cell took it', async () => {
    const { user, onComplete, cells, values } = setup();
    await user.click(cells[3]);
    await user.paste('12-34 56');
    expect(values()).toBe('1|2|3|4|5|6');
    expect(document.activeElement).toBe(cells[5]);
    expect(onComplete).toHaveBeenCalledExactlyOnceWith('123456');
  });

  it('fills only what a short paste holds and waits for the rest', async () => {
    const { user, onComplete, cells, values } = setup();
    await user.click(cells[4]);
    await user.paste('7-8-9');
    expect(values()).toBe('7|8|9|||');
    expect(document.activeElement).toBe(cells[2]);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it('steps back on backspace in an empty cell without clearing the digit before it', async () => {
    const { user, cells, values } = setup();
    await user.keyboard('12');
    expect(document.activeElement).toBe(cells[2]);
    await user.keyboard('{Backspace}');
    expect(document.activeElement).toBe(cells[1]);
    expect(values()).toBe('1|2||||');
    await user.keyboard('{Backspace}'); // a filled cell is emptied in place
    expect(values()).toBe('1|||||');
    expect(document.activeElement).toBe(cells[1]);
  });

  it('replaces the digit of a filled cell instead of reading two digits as a paste', async () => {
    const { user, cells, values } = setup(['1', '2', '3', '', '', '']);
    await user.click(cells[1]);
    await user.keyboard('9');
    expect(values()).toBe('1|9|3|||');
    expect(document.activeElement).toBe(cells[2]);
    await user.keyboard('a'); // a letter in a filled cell changes nothing
    expect(values()).toBe('1|9|3|||');
  });
});
