// The sentence a red notification shows when a PDF could not be written. The reasons a browser
// gives (a chunk address, an engine's wording of a failed import, an allocation size) mean nothing
// to the user, so each kind of failure gets its own words and the error itself goes to the console.

const LEAD = 'The PDF could not be written: ';
const RETRY = 'Try again; if it keeps failing, restart Pondwise.';

/** How each engine says that a script chunk did not load (Chromium, WebKit, Firefox, Vite's preloader). */
const MODULE_NOT_LOADED = /dynamically imported module|importing a module script failed|unable to preload|failed to load module script/i;
/** How each engine says that it ran out of room for the document. */
const OUT_OF_MEMORY = /out of memory|allocation failed|invalid (array|string|typed array) length/i;

function nameAndMessage(error: unknown): { name: string; message: string } {
  if (error && typeof error === 'object') {
    const { name, message } = error as { name?: unknown; message?: unknown };
    return { name: typeof name === 'string' ? name : '', message: typeof message === 'string' ? message : '' };
  }
  return { name: '', message: error === undefined || error === null ? '' : String(error) };
}

export function pdfFailureText(error: unknown): string {
  const { name, message } = nameAndMessage(error);
  if (MODULE_NOT_LOADED.test(message)) return `${LEAD}the export module could not be loaded. ${RETRY}`;
  if (name === 'RangeError' || OUT_OF_MEMORY.test(message)) {
    return `${LEAD}there was not enough memory for it. Close other programs or choose a shorter period, then try again.`;
  }
  return `${LEAD}an unexpected error stopped it. ${RETRY}`;
}
