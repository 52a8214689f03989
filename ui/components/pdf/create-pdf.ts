// Starts a PDF document with the embedded face; loads the writer on first use. Free of the DOM and
// of the notification area, so it also runs in a worker and under node.
import type { jsPDF } from 'jspdf';
import type { UserOptions } from 'jspdf-autotable';
import { facesOf, type ScriptFace } from './script-runs';
import { installShapedText, ShapedText, type FaceTable, type LoadedFace } from './shaped-text';
import { installTextFastPaths } from './text-fast-paths';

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

/**
 * The faces of the other scripts, each in a chunk of its own, loaded only for a document that prints
 * text of its script. The family is the name the PDF gives the embedded subset.
 */
const SCRIPT_FACES: Record<Exclude<ScriptFace, 'latin'>, { family: string; load: () => Promise<FaceModule> }> = {
  'greek-cyrillic': { family: 'PWGRCY+FreeSans', load: () => import('./generated/pdf-face-greek-cyrillic') },
  arabic: { family: 'PWARAB+NotoSansArabic', load: () => import('./generated/pdf-face-arabic') },
  devanagari: { family: 'PWDEVA+NotoSansDevanagari', load: () => import('./generated/pdf-face-devanagari') },
  cjk: { family: 'PWHANI+WenQuanYiMicroHei', load: () => import('./generated/pdf-face-cjk') },
};

/** Font bytes for HarfBuzz, decoded once per page load. */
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

/** Adds `face`'s regular and bold cuts to `doc` under `family` and lists them for the text engine. */
function addFace(doc: jsPDF, family: string, face: FaceModule): Partial<Record<'normal' | 'bold', LoadedFace>> {
  const styles: Partial<Record<'normal' | 'bold', LoadedFace>> = {};
  for (const [style, data] of [['normal', face.regular], ['bold', face.bold]] as const) {
    if (data === undefined) continue;
    const file = `${family}-${style}.ttf`;
    doc.addFileToVFS(file, data);
    doc.addFont(file, family, style);
    styles[style] = { family, style, get bytes() { return bytesOf(data); } };
  }
  return styles;
}

export interface Pdf {
  doc: jsPDF;
  /** autoTable on `doc`, in the embedded face unless the options name another. */
  table: (options: UserOptions) => void;
}

export type { jsPDF, UserOptions };

/** Loads the writer, the table plug-in and the face (once per page load) and starts an A4 document. */
export async function createPdf(options: PdfOptions = {}): Promise<Pdf> {
  const scripts = [...facesOf(options.texts ?? [])] as Exclude<ScriptFace, 'latin'>[];
  const [{ jsPDF }, { autoTable }, font, hb, ...scriptFaces] = await Promise.all([
    import('jspdf'),
    import('jspdf-autotable'),
    import('./generated/pdf-font-data'),
    scripts.length ? import('harfbuzzjs') : undefined,
    ...scripts.map((script) => SCRIPT_FACES[script].load()),
  ]);
  installTextFastPaths(jsPDF);
  const doc = new jsPDF({ orientation: options.orientation ?? 'portrait', unit: 'mm', format: 'a4' });
  const faces: FaceTable = { latin: addFace(doc, PDF_FONT, font) };
  scripts.forEach((script, i) => {
    faces[script] = addFace(doc, SCRIPT_FACES[script].family, scriptFaces[i]);
  });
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
