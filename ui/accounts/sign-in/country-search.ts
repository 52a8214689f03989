// Country search of the sign-up form: a name matches when it holds every typed character in the
// same order (not necessarily adjacent), ignoring case. Matches are ranked so that what the user
// most likely means comes first: a name that starts with the query, then one with a word that
// starts with it, then one holding it as a block, then scattered matches with the tightest first.

interface Match {
  name: string;
  tier: number;
  spread: number;
  order: number;
}

// Leftmost greedy placement; returns the index of each query character in the name, or null.
function placeInOrder(name: string, query: string): number[] | null {
  const positions: number[] = [];
  let from = 0;
  for (const ch of query) {
    const at = name.indexOf(ch, from);
    if (at < 0) return null;
    positions.push(at);
    from = at + ch.length;
  }
  return positions;
}

// The smallest window of the name that holds the query in order: a scattered match of "nga"
// in "Nigeria" is judged by its tightest placement, not by the first one the greedy scan finds.
function tightestSpread(name: string, query: string): number {
  let best = Number.POSITIVE_INFINITY;
  for (let start = name.indexOf(query[0]); start >= 0; start = name.indexOf(query[0], start + 1)) {
    const positions = placeInOrder(name.slice(start), query);
    if (!positions) break;
    best = Math.min(best, positions[positions.length - 1] + 1);
  }
  return best;
}

function tierOf(name: string, query: string): number {
  if (name.startsWith(query)) return 0;
  if (name.split(/[\s-]+/).some((word) => word.startsWith(query))) return 1;
  if (name.includes(query)) return 2;
  return 3;
}

/** Countries that match the query, best first; the whole list, in order, for an empty query. */
export function searchCountries(countries: readonly string[], query: string): string[] {
  const needle = query.trim().toLowerCase();
  if (needle === '') return [...countries];
  const matches: Match[] = [];
  countries.forEach((name, order) => {
    const hay = name.toLowerCase();
    if (!placeInOrder(hay, needle)) return;
    matches.push({ name, tier: tierOf(hay, needle), spread: tightestSpread(hay, needle), order });
  });
  matches.sort((a, b) => a.tier - b.tier || a.spread - b.spread || a.order - b.order);
  return matches.map((m) => m.name);
}
