// Starts a PDF document with the embedded face; loads the writer on first use. Free of the DOM and
// of the notification area, so it also runs in a worker and under node.
import type { jsPDF } from 'jspdf';
import type { UserOptions } from 'jspdf-autotable';
import { installTextFastPaths } from './text-fast-paths';

export const PDF_FONT = 'FreeSans';

export type PdfOrientation = 'portrait' | 'landscape';

export interface PdfOptions {
  orientation?: PdfOrientation;
}

export interface Pdf {
  doc: jsPDF;
  /** autoTable on `doc`, in the embedded face unless the options name another. */
  table: (options: UserOptions) => void;
}

export type { jsPDF, UserOptions };

/** Loads the writer, the table plug-in and the face (once per page load) and starts an A4 document. */
export async function createPdf(options: PdfOptions = {}): Promise<Pdf> {
  const [{ jsPDF }, { autoTable }, font] = await Promise.all([
    import('jspdf'),
    import('jspdf-autotable'),
    import('./generated/pdf-font-data'),
  ]);
  installTextFastPaths(jsPDF);
  const doc = new jsPDF({ orientation: options.orientation ?? 'portrait', unit: 'mm', format: 'a4' });
  doc.addFileToVFS('FreeSans-Regular.ttf', font.regular);
  doc.addFileToVFS('FreeSans-Bold.ttf', font.bold);
  doc.addFont('FreeSans-Regular.ttf', PDF_FONT, 'normal');
  doc.addFont('FreeSans-Bold.ttf', PDF_FONT, 'bold');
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
