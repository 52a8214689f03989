// The text a failure shows: its own message, or the screen's fallback when it carries none.

export function failureText(err: unknown, fallback: string): string {
  const own =
    typeof err === 'string'
      ? err
      : typeof err === 'object' && err !== null && typeof (err as { message?: unknown }).message === 'string'
        ? (err as { message: string }).message
        : '';
  return own.trim() === '' ? fallback : own;
}
