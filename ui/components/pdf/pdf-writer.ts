// The PDF writer every PDF of the program is drawn with, loaded only when a PDF is made.
//
//   const { doc, table } = await createPdf({ orientation: 'portrait', texts: everyTextItPrints });
//   doc.setFontSize(18); doc.text('Sales Receipt', 14, 18);
//   table({ startY: 50, head: [...], body: [...], foot: [...] });
//   savePdf(doc, 'Receipt_SALE-1001_20250105.pdf');        // downloads, then "Download Successful!"
//
// What it adds to jsPDF and jspdf-autotable:
// - `createPdf` imports both and the embedded face on first use, so they sit in chunks of their own and
//   never load at start-up; the document is A4 in millimetres, text black, in `PDF_FONT`.
// - `PDF_FONT` (GNU FreeSans, regular and bold, cut to Latin text, punctuation and every currency sign at
//   build time by scripts/subset-pdf-font.py) replaces the writer's Helvetica, which has no ₦, ₹ or ₵.
//   `table` is autoTable on this document with that face as its default; set `font` in a style only to
//   override it, never back to 'helvetica'.
// - Text in other scripts (Greek, Cyrillic, Arabic and Urdu, Devanagari, Han, kana, Hangul) prints in
//   faces of their own, shaped by HarfBuzz and placed right to left where the script runs so
//   (shaped-text.ts). `texts` lists what the document will print: only the faces those texts need, and
//   the text engine only when one is needed, are loaded and embedded, each cut to the characters of
//   those texts (face-subset.ts); a text in another script than Latin that is not in the list stops the
//   document rather than print empty boxes.
// - `savePdf` / `savePdfBytes` hand the file over as a download (in the desktop window the host saves it
//   into the Downloads folder) and show "Download Successful!".
// - `exportPdf` runs a whole export and turns any failure into a red notification that says in plain
//   words what went wrong (pdf-failure.ts), with the error itself on the console, so nobody waits for
//   a file that never comes. Callers wrap their export in it.
import type { jsPDF } from 'jspdf';
import { toast } from 'sonner';
import { DOWNLOAD_SUCCESS, handOverFile } from '../download';
import { pdfFailureText } from './pdf-failure';

export { pdfFailureText } from './pdf-failure';
export { createPdf, PDF_FONT, type Pdf, type PdfOptions, type PdfOrientation, type UserOptions } from './create-pdf';
export type { jsPDF };

export { DOWNLOAD_SUCCESS };

/** Hands `bytes` to the user as the file `fileName` and confirms it. */
export function savePdfBytes(bytes: BlobPart, fileName: string): void {
  handOverFile(bytes, fileName, 'application/pdf');
  toast.success(DOWNLOAD_SUCCESS);
}

/** Writes the document and hands it to the user as `fileName`. */
export function savePdf(doc: jsPDF, fileName: string): void {
  savePdfBytes(doc.output('arraybuffer'), fileName);
}

/** Runs an export; a failure shows a red notification and logs the error. Resolves to whether it worked. */
export async function exportPdf(run: () => Promise<void> | void): Promise<boolean> {
  try {
    await run();
    return true;
  } catch (error) {
    console.error(error);
    toast.error(pdfFailureText(error));
    return false;
  }
}
