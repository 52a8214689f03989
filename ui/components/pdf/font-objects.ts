// The character collection jsPDF names for an embedded face. Its CIDFont dictionary takes the
// Ordering from the face's encoding, "Identity-H", which is the name of a CMap, not of a
// collection: readers look up "Adobe-Identity-H", know no such collection and say so (poppler
// prints "Unknown character collection" for every face). The collection of glyphs addressed by
// their ids is Adobe-Identity-0: Registry Adobe, Ordering Identity, Supplement 0. The line is
// corrected as jsPDF writes it, in its own "putFont" handlers, once per page load.
import type { jsPDF } from 'jspdf';

type PutFont = (args: { out: (line: string) => void }) => void;

interface PluginApi {
  events: [string, unknown][];
}

const installed = new WeakSet<object>();

export function installCidSystemInfo(writer: typeof jsPDF): void {
  const api = writer.API as unknown as PluginApi;
  if (installed.has(api)) return;
  installed.add(api);
  for (const entry of api.events) {
    if (entry[0] !== 'putFont' || typeof entry[1] !== 'function') continue;
    const put = entry[1] as PutFont;
    entry[1] = function (this: unknown, args: Parameters<PutFont>[0]) {
      const out = args.out;
      return put.call(this, { ...args, out: (line: string) => out(line === '/Ordering (Identity-H)' ? '/Ordering (Identity)' : line) });
    };
  }
}
