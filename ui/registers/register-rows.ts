// Ordering shared by the registers: newest `createdAt` first, and on equal times the higher `id`
// first, as a descending index over `createdAt` lists them.

export function newestFirst<R extends { id: number; createdAt: number }>(rows: readonly R[]): R[] {
  return [...rows].sort((a, b) => b.createdAt - a.createdAt || b.id - a.id);
}

/** A unit pick list's options: the fixed list, plus a stored unit outside it so editing keeps it. */
export function unitChoices(units: readonly string[], current: string): { value: string; label: string }[] {
  const all = current === '' || units.includes(current) ? units : [...units, current];
  return all.map((unit) => ({ value: unit, label: unit }));
}
