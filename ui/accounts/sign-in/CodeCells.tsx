import { useEffect, useRef, type ChangeEvent, type KeyboardEvent } from 'react';
import { backspaceFocus, CODE_LENGTH, enterCellText, type CodeCells as Cells } from './code-cells';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

interface CodeCellsProps {
  cells: Cells;
  onCellsChange: (cells: string[]) => void;
  /** Called with the six digits when the last one arrives by typing or paste. */
  onComplete: (code: string) => void;
  disabled?: boolean;
  /** Changing this number puts the focus back into the first cell (opening, failed verification). */
  focusFirstKey: number;
}

export function CodeCells({ cells, onCellsChange, onComplete, disabled, focusFirstKey }: CodeCellsProps) {
  const { t } = useLanguage();
  const inputs = useRef<(HTMLInputElement | null)[]>([]);
  // A focus request that arrives while the cells are disabled (during a verification) is kept
  // until they are enabled again: a disabled input cannot take the focus.
  const pendingFocus = useRef<number | null>(0);

  const focusCell = (k: number) => {
    const input = inputs.current[k];
    if (!input || input.disabled) {
      pendingFocus.current = k;
      return;
    }
    pendingFocus.current = null;
    input.focus();
    input.select();
  };

  useEffect(() => {
    focusCell(0);
  }, [focusFirstKey]);

  useEffect(() => {
    if (!disabled && pendingFocus.current !== null) focusCell(pendingFocus.current);
  }, [disabled]);

  const receive = (k: number, text: string) => {
    const entry = enterCellText(cells, k, text);
    onCellsChange(entry.cells);
    focusCell(entry.focus);
    if (entry.verify) onComplete(entry.cells.join(''));
  };

  const onChange = (k: number, event: ChangeEvent<HTMLInputElement>) => {
    // A key typed beside a digit already in the cell is that key alone; only other arrivals
    // (paste, the system's one-time-code fill) are taken as a whole text.
    const native = event.nativeEvent as InputEvent;
    if (native.inputType === 'insertText' && typeof native.data === 'string') {
      if (/\d/.test(native.data)) receive(k, native.data);
      return;
    }
    receive(k, event.target.value);
  };

  const onKeyDown = (k: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Backspace') {
      const back = backspaceFocus(cells, k);
      if (back !== null) {
        event.preventDefault();
        focusCell(back);
      }
    } else if (event.key === 'ArrowLeft' && k > 0) {
      event.preventDefault();
      focusCell(k - 1);
    } else if (event.key === 'ArrowRight' && k < CODE_LENGTH - 1) {
      event.preventDefault();
      focusCell(k + 1);
    }
  };

  return (
    <div className="flex justify-center gap-2" role="group" aria-label={t(m.verificationCode)}>
      {cells.map((digit, k) => (
        <input
          key={k}
          ref={(el) => {
            inputs.current[k] = el;
          }}
          value={digit}
          onChange={(e) => onChange(k, e)}
          onKeyDown={(e) => onKeyDown(k, e)}
          // The box's own length limit would cut "123-456" before its last digits arrive.
          onPaste={(e) => {
            e.preventDefault();
            receive(k, e.clipboardData.getData('text'));
          }}
          // Selecting on focus lets a typed digit replace the one in the cell.
          onFocus={(e) => e.target.select()}
          onMouseUp={(e) => e.preventDefault()}
          disabled={disabled}
          inputMode="numeric"
          autoComplete="one-time-code"
          maxLength={CODE_LENGTH}
          aria-label={t(m.digit, { position: k + 1, count: CODE_LENGTH })}
          className="h-12 w-10 rounded-md border border-input bg-background text-center text-xl font-bold tabular-nums shadow-xs transition-[color,box-shadow] outline-none focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50 disabled:cursor-not-allowed disabled:opacity-50 sm:h-14 sm:w-12 sm:text-2xl"
        />
      ))}
    </div>
  );
}
