// Two shortcuts in jsPDF's text handling, for strings where its full work cannot change the
// result. A table of ten thousand rows spends most of its text time in them:
//  - every string measured or drawn goes through the Arabic shaping pass (`processArabic`), which
//    rebuilds it letter by letter even when it holds no Arabic letter at all; here such strings
//    are passed through unchanged, and any string with a letter of the Arabic blocks still gets
//    the full pass;
//  - every drawn string is turned into glyph codes of the embedded face one character at a time
//    (the "postProcessText" escape for Identity-H faces), each character also appended to the
//    face's list of used glyphs; here the codes of a string are kept per face, so a string drawn
//    again (dates, units, invoice numbers) costs one look-up. The first drawing still goes through
//    jsPDF, so the face's used glyphs, widths and Unicode map are recorded as before.
// Both replace jsPDF's own handlers in its shared plug-in list, so they apply to every document
// started afterwards, and they are installed once per page load.
import type { jsPDF } from 'jspdf';

type Shape = (input: string | { text: unknown }) => unknown;
interface TextPayload {
  text: unknown;
  mutex: { fonts: Record<string, object>; activeFontKey: string; isHex?: boolean };
}
type TextHandler = (payload: TextPayload) => void;

interface PluginApi {
  events: [string, unknown][];
  processArabic?: Shape;
  __arabicParser__?: { processArabic?: Shape };
}

/** The letters jsPDF's shaping pass acts on (its own test), and the text its word split acts on. */
const SHAPED = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]|\\s\+/;

const installed = new WeakSet<object>();

export function installTextFastPaths(writer: typeof jsPDF): void {
  const api = writer.API as unknown as PluginApi;
  if (installed.has(api)) return;
  installed.add(api);

  const shape = api.processArabic;
  if (shape) {
    const shapeWhenNeeded: Shape = function (this: unknown, input) {
      const text = typeof input === 'string' ? input : input.text;
      if (typeof text === 'string' && !SHAPED.test(text)) return input;
      if (Array.isArray(text) && text.every((line) => typeof line === 'string' && !SHAPED.test(line))) return input;
      return shape.call(this, input);
    };
    replaceHandler(api, 'preProcessText', shape, shapeWhenNeeded);
    api.processArabic = shapeWhenNeeded;
    if (api.__arabicParser__) api.__arabicParser__.processArabic = shapeWhenNeeded;
  }

  const escape = api.events
    .filter(([topic, handler]) => topic === 'postProcessText' && typeof handler === 'function')
    .map(([, handler]) => handler as TextHandler)
    .find(isGlyphEscape);
  if (escape) replaceHandler(api, 'postProcessText', escape, cachedEscape(escape));
}

function replaceHandler(api: PluginApi, topic: string, from: unknown, to: unknown): void {
  for (const entry of api.events) if (entry[0] === topic && entry[1] === from) entry[1] = to;
}

/**
 * Whether `handler` is jsPDF's escape into glyph codes, told by what it does: given "A" in a face
 * whose "A" is glyph 7, it answers "0007" and marks the text as hex codes. (The other handler of
 * that step, the bidirectional reordering, leaves "A" as it is.)
 */
function isGlyphEscape(handler: TextHandler): boolean {
  const face = {
    encoding: 'Identity-H',
    metadata: {
      Unicode: { widths: [] as unknown[] },
      glyIdsUsed: [] as number[],
      toUnicode: {} as Record<number, number>,
      characterToGlyph: (code: number) => (code === 65 ? 7 : 0),
      widthOfGlyph: () => 500,
    },
  };
  const probe: TextPayload & { x: number; y: number; options: object } = {
    text: 'A',
    x: 0,
    y: 0,
    options: {},
    mutex: { fonts: { F99: face }, activeFontKey: 'F99', pdfEscape: (text: string) => text } as TextPayload['mutex'],
  };
  try {
    handler(probe);
  } catch {
    return false;
  }
  return probe.text === '0007' && probe.mutex.isHex === true;
}

function cachedEscape(escape: TextHandler): TextHandler {
  // Per face: a string's glyph codes, and whether the escape marked them as hex codes.
  const byFace = new WeakMap<object, Map<string, [codes: string, hex: boolean]>>();
  return (payload) => {
    const { text, mutex } = payload;
    const face = mutex.fonts[mutex.activeFontKey];
    if (!face || !(typeof text === 'string' || (Array.isArray(text) && text.every(isLine)))) {
      escape(payload);
      return;
    }
    let known = byFace.get(face);
    if (!known) byFace.set(face, (known = new Map()));
    let hex = false;
    const codesOf = (line: string) => {
      let entry = known.get(line);
      if (entry === undefined) {
        const one: TextPayload = { ...payload, text: line, mutex: { ...mutex, isHex: undefined } };
        escape(one);
        entry = [one.text as string, one.mutex.isHex === true];
        known.set(line, entry);
      }
      hex ||= entry[1];
      return entry[0];
    };
    // As the escape does: a line [text] becomes its codes, a placed line [text, x, y] keeps its place.
    payload.text =
      typeof text === 'string'
        ? codesOf(text)
        : (text as Line[]).map((line) =>
            typeof line === 'string' ? codesOf(line) : line.length === 3 ? [codesOf(line[0]), line[1], line[2]] : codesOf(line[0]),
          );
    if (hex) mutex.isHex = true;
  };
}

/** A line of text as the drawing steps pass it on: the text, or the text in a list with its place. */
type Line = string | [string, ...unknown[]];

function isLine(line: unknown): line is Line {
  return typeof line === 'string' || (Array.isArray(line) && line.length > 0 && typeof line[0] === 'string');
}
