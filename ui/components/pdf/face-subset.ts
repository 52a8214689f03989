// Cuts a face down to the characters one document prints, before jsPDF parses it. jsPDF reads a
// face whole (its character map, metrics and glyph locations, as arrays of JavaScript numbers) and
// writes the embedded subset with the whole `loca` and `hmtx` kept: for the CJK face, 47,000 glyphs
// in every document that prints one Chinese name. HarfBuzz's subsetter keeps the glyphs of the given
// characters and every glyph the layout tables can turn them into (Arabic joining forms, lam-alef,
// Devanagari conjuncts and matras), renumbered from 0, so the text engine shapes on the cut face
// exactly as on the whole one. The subsetter is its own small WebAssembly module of harfbuzzjs,
// compiled once per page load (or worker) and instantiated per cut, which frees its memory with it.
import { readAsset } from './face-files';

const SUBSET_WASM = new URL('../../../node_modules/harfbuzzjs/dist/harfbuzz-subset.wasm', import.meta.url);

/** hb_subset_flags_t: hinting instructions are of no use to a PDF reader that draws at any size. */
const NO_HINTING = 0x1;
/** hb_memory_mode_t: HarfBuzz reads the bytes where they lie. */
const READONLY = 1;

interface SubsetExports {
  memory: WebAssembly.Memory;
  malloc: (size: number) => number;
  free: (ptr: number) => void;
  hb_blob_create: (data: number, length: number, mode: number, userData: number, destroy: number) => number;
  hb_blob_destroy: (blob: number) => void;
  hb_blob_get_data: (blob: number, length: number) => number;
  hb_blob_get_length: (blob: number) => number;
  hb_face_create: (blob: number, index: number) => number;
  hb_face_destroy: (face: number) => void;
  hb_face_reference_blob: (face: number) => number;
  hb_set_add: (set: number, codepoint: number) => void;
  hb_subset_input_create_or_fail: () => number;
  hb_subset_input_destroy: (input: number) => void;
  hb_subset_input_unicode_set: (input: number) => number;
  hb_subset_input_set_flags: (input: number, flags: number) => void;
  hb_subset_or_fail: (face: number, input: number) => number;
}

let compiled: Promise<WebAssembly.Module> | undefined;
function subsetModule(): Promise<WebAssembly.Module> {
  compiled ??= readAsset(SUBSET_WASM).then((bytes) => WebAssembly.compile(bytes as Uint8Array<ArrayBuffer>));
  compiled.catch(() => (compiled = undefined));
  return compiled;
}

/**
 * `face` cut to the glyphs of `characters` (code points the face lacks are left out). Throws when
 * the subsetter refuses the face.
 */
export async function subsetFace(face: Uint8Array, characters: Iterable<number>): Promise<Uint8Array> {
  const instance = await WebAssembly.instantiate(await subsetModule());
  const hb = instance.exports as unknown as SubsetExports;
  const fontPtr = hb.malloc(face.byteLength);
  new Uint8Array(hb.memory.buffer).set(face, fontPtr);
  const blob = hb.hb_blob_create(fontPtr, face.byteLength, READONLY, 0, 0);
  const whole = hb.hb_face_create(blob, 0);
  hb.hb_blob_destroy(blob);
  const input = hb.hb_subset_input_create_or_fail();
  if (!input) throw new Error('The face subsetter could not start');
  const unicodes = hb.hb_subset_input_unicode_set(input);
  for (const code of characters) hb.hb_set_add(unicodes, code);
  hb.hb_subset_input_set_flags(input, NO_HINTING);
  const cut = hb.hb_subset_or_fail(whole, input);
  hb.hb_subset_input_destroy(input);
  if (!cut) throw new Error('The face could not be cut to the document’s characters');
  const result = hb.hb_face_reference_blob(cut);
  const data = hb.hb_blob_get_data(result, 0);
  const bytes = new Uint8Array(hb.memory.buffer, data, hb.hb_blob_get_length(result)).slice();
  // The instance and its memory go with this call; nothing else holds them.
  return bytes;
}
