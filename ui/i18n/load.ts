// Each language's catalogue is a chunk of its own, fetched when that language is chosen; a page
// carries only the one in force.
import type { Catalogue } from './catalogue';

type Entry = string | { defaultMessage: string } | Catalogue[string];

const LOADERS = import.meta.glob<Record<string, Entry>>('./catalogues/*.json', { import: 'default' });

/** Whether a language has a catalogue to load. */
export function hasCatalogue(lang: string): boolean {
  return Object.hasOwn(LOADERS, `./catalogues/${lang}.json`);
}

/** The catalogue of a language; the English one holds the extracted source messages. */
export async function loadCatalogue(lang: string): Promise<Catalogue> {
  const load = LOADERS[`./catalogues/${lang}.json`];
  if (!load) throw new Error(`No catalogue for ${lang}`);
  const entries = await load();
  // A build hands the messages over parsed; the dev server and tests read the JSON as written.
  return Object.fromEntries(
    Object.entries(entries).map(([id, entry]) => [id, typeof entry === 'object' && !Array.isArray(entry) ? entry.defaultMessage : entry]),
  );
}
