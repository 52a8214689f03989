// Draws the daily pond sheet on A4 across with the shared PDF writer: boxed rows tall enough to
// write in. Loaded only when the sheet is asked for, together with the writer and its face.

import { createPdf, exportPdf, PDF_FONT, savePdf, type jsPDF } from '@/components/pdf/pdf-writer';
import { drawFittedTable } from '@/components/pdf/table-fit';
import type { PondSheetLayout } from './pond-sheet';
import { receiptCompanyName } from './receipt-pdf';

const MARGIN = { top: 14, right: 10, bottom: 12, left: 10 };
/** Room to write a figure or two by hand, in mm. */
const ROW_HEIGHT = 16;

export async function drawPondSheet(layout: PondSheetLayout): Promise<jsPDF> {
  const pdf = await createPdf({ orientation: 'landscape', texts: [layout.title, ...layout.lines, ...layout.head, ...layout.body.flat()] });
  const { doc } = pdf;
  doc.setFont(PDF_FONT, 'normal');
  doc.setFontSize(16);
  doc.text(layout.title, MARGIN.left, MARGIN.top + 2);
  doc.setFontSize(10);
  layout.lines.forEach((line, i) => doc.text(line, MARGIN.left, MARGIN.top + 9 + i * 5));
  drawFittedTable(
    pdf,
    { head: layout.head, body: layout.body },
    {
      startY: MARGIN.top + 9 + layout.lines.length * 5 + 2,
      margin: MARGIN,
      fontSize: 9,
      cellPadding: 1.5,
      style: {
        theme: 'grid',
        showHead: 'everyPage',
        styles: { fontSize: 9, cellPadding: 1.5, overflow: 'linebreak', lineColor: [90, 90, 90], lineWidth: 0.2, valign: 'top' },
        headStyles: { fillColor: [235, 235, 235], textColor: [0, 0, 0], fontStyle: 'bold' },
        bodyStyles: { minCellHeight: ROW_HEIGHT, textColor: [0, 0, 0] },
      },
    },
  );
  return doc;
}

/** Writes the sheet under the branch's name and saves it; a failure is reported in red. */
export function downloadPondSheet(layoutOf: (company: string) => PondSheetLayout): Promise<boolean> {
  return exportPdf(async () => {
    const layout = layoutOf(await receiptCompanyName());
    savePdf(await drawPondSheet(layout), layout.fileName);
  });
}
