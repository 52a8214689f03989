// Starts a PDF document with the embedded face; loads the writer on first use. Free of the DOM and
// of the notification area, so it also runs in a worker and under node.
import type { jsPDF } from 'jspdf';
import type { UserOptions } from 'jspdf-autotable';
import { charactersOf, facesOf, type ScriptFace } from './script-runs';
import { installShapedText, ShapedText, type FaceStyle, type FaceTable, type LoadedFace } from './shaped-text';
import { installFaceFileFastPath } from './face-file-fast-path';
import { installTextFastPaths } from './text-fast-paths';
import { installCidSystemInfo } from './font-objects';
import { readAsset } from './face-files';
import { subsetFace } from './face-subset';

export const PDF_FONT = 'FreeSans';

export type PdfOrientation = 'portrait' | 'landscape';

export interface PdfOptions {
  orientation?: PdfOrientation;
  /**
   * Every text the document will print. Texts in other scripts than Latin load their faces and the
   * text engine; a document started without them prints Latin text only.
   */
  texts?: Iterable<string>;
}

interface FaceModule {
  regular: string;
  bold?: string;
}

type FaceFiles = Partial<Record<FaceStyle, URL>>;

/**
 * The faces of the other scripts: files the bundle carries once, fetched only for a document that
 * prints text of their script (by the page or the PDF worker, from the app's own origin). The family
 * is the face's name in the document's list; `name` the one the PDF gives its subset (after the tag).
 */
const SCRIPT_FACES: Record<Exclude<ScriptFace, 'latin'>, { family: string; name: string; files: () => FaceFiles }> = {
  'greek-cyrillic': {
    family: 'FreeSansGreekCyrillic',
    name: 'FreeSans',
    files: () => ({
      normal: new URL('./generated/pdf-face-greek-cyrillic-regular.ttf', import.meta.url),
      bold: new URL('./generated/pdf-face-greek-cyrillic-bold.ttf', import.meta.url),
    }),
  },
  arabic: {
    family: 'NotoSansArabic',
    name: 'NotoSansArabic',
    files: () => ({
      normal: new URL('./generated/pdf-face-arabic-regular.ttf', import.meta.url),
      bold: new URL('./generated/pdf-face-arabic-bold.ttf', import.meta.url),
    }),
  },
  devanagari: {
    family: 'NotoSansDevanagari',
    name: 'NotoSansDevanagari',
    files: () => ({
      normal: new URL('./generated/pdf-face-devanagari-regular.ttf', import.meta.url),
      bold: new URL('./generated/pdf-face-devanagari-bold.ttf', import.meta.url),
    }),
  },
  cjk: {
    family: 'WenQuanYiMicroHei',
    name: 'WenQuanYiMicroHei',
    files: () => ({ normal: new URL('./generated/pdf-face-cjk-regular.ttf', import.meta.url) }),
  },
};

/** A script's faces, each cut to the characters of `characters` it has. */
async function loadScriptFace(script: Exclude<ScriptFace, 'latin'>, characters: readonly number[]): Promise<Partial<Record<FaceStyle, Uint8Array>>> {
  const files = Object.entries(SCRIPT_FACES[script].files()) as [FaceStyle, URL][];
  return Object.fromEntries(await Promise.all(files.map(async ([style, url]) => [style, await subsetFace(await readAsset(url), characters)] as const)));
}

/** The Latin face's bytes for HarfBuzz, decoded once per page load. */
const decoded = new Map<string, Uint8Array>();
function bytesOf(base64: string): Uint8Array {
  let bytes = decoded.get(base64);
  if (!bytes) {
    const binary = atob(base64);
    bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    decoded.set(base64, bytes);
  }
  return bytes;
}

/**
 * A TrueType file as the binary string jsPDF's file store takes. Chunks go to `fromCharCode` as
 * array-likes (spreading a typed array walks its iterator, twenty times slower on a 3.5 MB face).
 */
function binaryString(bytes: Uint8Array): string {
  const chunks: string[] = [];
  for (let i = 0; i < bytes.length; i += 0x2000) {
    chunks.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x2000) as unknown as number[]));
  }
  return chunks.join('');
}

interface FaceCut {
  /** The TrueType file as jsPDF's file store takes it. */
  data: string;
  bytes: () => Uint8Array;
  /** The characters the face was cut to, for a face cut per document. */
  characters?: ReadonlySet<number>;
}

/** Adds a face's cuts to `doc` under `family` and lists them for the text engine. */
function addFace(doc: jsPDF, family: string, cuts: Partial<Record<FaceStyle, FaceCut>>): Partial<Record<FaceStyle, LoadedFace>> {
  const styles: Partial<Record<FaceStyle, LoadedFace>> = {};
  for (const [style, cut] of Object.entries(cuts) as [FaceStyle, FaceCut][]) {
    const file = `${family}-${style}.ttf`;
    doc.addFileToVFS(file, cut.data);
    doc.addFont(file, family, style);
    styles[style] = { family, style, characters: cut.characters, get bytes() { return cut.bytes(); } };
  }
  return styles;
}

interface EmbeddedFont {
  fontName: string;
  fontStyle: string;
  metadata?: { glyIdsUsed?: number[] };
}

/**
 * Names every embedded face in the written file as the subset it is, "ABCDEF+FreeSans": jsPDF writes
 * the face's family as its name, and readers (pdffonts among them) take a face without the six-letter
 * tag for the whole font. The tag is drawn from the glyphs the subset carries, so two documents with
 * the same glyphs of a face give it the same tag and different subsets different ones. The family is
 * put back once the fonts are written, for the document's own look-ups.
 */
function tagSubsets(doc: jsPDF, faces: { family: string; name: string; styles: Partial<Record<FaceStyle, LoadedFace>> }[]): void {
  const internal = doc.internal as unknown as {
    getFont: (family: string, style: string) => EmbeddedFont;
    events: { subscribe: (topic: string, handler: () => void) => void };
  };
  const fonts = faces.flatMap(({ name, styles }) =>
    Object.values(styles).map((face) => ({ name, family: face.family, font: internal.getFont(face.family, face.style) })),
  );
  internal.events.subscribe('buildDocument', () => {
    for (const { name, font } of fonts) font.fontName = `${subsetTag(name, font.fontStyle, font.metadata?.glyIdsUsed ?? [])}+${name}`;
  });
  internal.events.subscribe('postPutResources', () => {
    for (const { family, font } of fonts) font.fontName = family;
  });
}

/** Six capital letters from a hash (FNV-1a) of the face and the set of its glyphs. */
export function subsetTag(name: string, style: string, glyphs: readonly number[]): string {
  let hash = 0x811c9dc5;
  const mix = (value: number) => {
    hash ^= value;
    hash = Math.imul(hash, 0x01000193) >>> 0;
  };
  for (const char of `${name}/${style}`) mix(char.codePointAt(0)!);
  for (const gid of [...new Set(glyphs)].sort((a, b) => a - b)) {
    mix(gid & 0xff);
    mix(gid >>> 8);
  }
  let tag = '';
  for (let i = 0; i < 6; i++) {
    tag += String.fromCharCode(65 + (hash % 26));
    hash = Math.floor(hash / 26);
  }
  return tag;
}

function latinCuts(font: FaceModule) {
  const cut = (data: string) => ({ data, bytes: () => bytesOf(data) });
  return { normal: cut(font.regular), ...(font.bold ? { bold: cut(font.bold) } : {}) };
}

export interface Pdf {
  doc: jsPDF;
  /** autoTable on `doc`, in the embedded face unless the options name another. */
  table: (options: UserOptions) => void;
}

export type { jsPDF, UserOptions };

/** Loads the writer, the table plug-in and the face (once per page load) and starts an A4 document. */
export async function createPdf(options: PdfOptions = {}): Promise<Pdf> {
  const texts = [...(options.texts ?? [])];
  const scripts = [...facesOf(texts)] as Exclude<ScriptFace, 'latin'>[];
  // Each script's face is cut to what the document prints in other scripts than Latin.
  const characters = scripts.length ? charactersOf(texts) : [];
  const [{ jsPDF }, { autoTable }, font, hb, ...scriptFaces] = await Promise.all([
    import('jspdf'),
    import('jspdf-autotable'),
    import('./generated/pdf-font-data'),
    scripts.length ? import('harfbuzzjs') : undefined,
    ...scripts.map((script) => loadScriptFace(script, characters)),
  ]);
  installTextFastPaths(jsPDF);
  installCidSystemInfo(jsPDF);
  // Only the faces a text call selected go into the file: the fourteen standard ones jsPDF lists
  // in every document are never printed with (they have no ₦, ₹ or ₵).
  const doc = new jsPDF({ orientation: options.orientation ?? 'portrait', unit: 'mm', format: 'a4', putOnlyUsedFonts: true });
  const faces: FaceTable = { latin: addFace(doc, PDF_FONT, latinCuts(font)) };
  const named = [{ family: PDF_FONT, name: PDF_FONT, styles: faces.latin! }];
  const printed = new Set(characters);
  scripts.forEach((script, i) => {
    const cuts = Object.entries(scriptFaces[i]).map(([style, bytes]) => [style, { data: binaryString(bytes), bytes: () => bytes, characters: printed }]);
    const { family, name } = SCRIPT_FACES[script];
    faces[script] = addFace(doc, family, Object.fromEntries(cuts));
    named.push({ family, name, styles: faces[script] });
  });
  tagSubsets(doc, named);
  // Shaped text selects its faces in operators of its own, which jsPDF does not count: every
  // embedded face is selected once by an empty text call, which prints nothing.
  for (const { styles } of named) {
    for (const face of Object.values(styles)) {
      doc.setFont(face.family, face.style);
      doc.text([''], 0, 0);
    }
  }
  installFaceFileFastPath((doc.internal as unknown as { getFont: (family: string, style: string) => { metadata?: { directory?: object } } }).getFont(PDF_FONT, 'normal').metadata?.directory);
  if (hb) installShapedText(doc, new ShapedText(hb, faces));
  doc.setFont(PDF_FONT, 'normal');
  doc.setTextColor(0, 0, 0);
  const table = (tableOptions: UserOptions) => {
    // autotable asks for the list of faces each time it sets a cell's font (four times a cell) and
    // jsPDF builds the list anew each time; the faces do not change while a table is drawn.
    const listFaces = doc.getFontList;
    const faces = doc.getFontList();
    doc.getFontList = () => faces;
    try {
      autoTable(doc, { ...tableOptions, styles: { font: PDF_FONT, ...tableOptions.styles } });
    } finally {
      doc.getFontList = listFaces;
    }
  };
  return { doc, table };
}
