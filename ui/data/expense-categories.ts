// The categories an expense is filed under: a fixed list every farm has, then any the owner adds
// (kept as the expenses' own `category` texts, so an added category lives as long as it is used).

export const EXPENSE_CATEGORIES = [
  'Fingerlings',
  'Labour',
  'Power and fuel',
  'Medicine and treatment',
  'Repairs',
  'Rent',
  'Transport',
  'Other',
] as const;

/** The category whose expenses for a fish stock are what its fingerlings cost. */
export const FINGERLINGS_CATEGORY = 'Fingerlings';

/** The fixed categories, then those found on records that are not among them, in first-seen order. */
export function expenseCategories(used: Iterable<string>): string[] {
  const all: string[] = [...EXPENSE_CATEGORIES];
  const seen = new Set(all.map((c) => c.toLowerCase()));
  for (const raw of used) {
    const category = raw.trim();
    if (category && !seen.has(category.toLowerCase())) {
      seen.add(category.toLowerCase());
      all.push(category);
    }
  }
  return all;
}
