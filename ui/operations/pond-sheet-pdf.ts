// Draws the daily pond sheet on A4 across with the shared PDF writer: boxed rows tall enough to
// write in. Loaded only when the sheet is asked for, together with the writer and its face.

import { createPdf, exportPdf, PDF_FONT, savePdf, type jsPDF } from '@/components/pdf/pdf-writer';
import { mirrorTable, textEndingAt } from '@/components/pdf/mirrored-table';
import { drawFittedTable, fitTable } from '@/components/pdf/table-fit';
import type { PondSheetLayout } from './pond-sheet';
import { receiptCompanyName } from './receipt-pdf';

const MARGIN = { top: 14, right: 10, bottom: 12, left: 10 };
/** Room to write a figure or two by hand, in mm. */
const ROW_HEIGHT = 16;

export async function drawPondSheet(layout: PondSheetLayout): Promise<jsPDF> {
  const pdf = await createPdf({ orientation: 'landscape', texts: [layout.title, ...layout.lines, ...layout.head, ...layout.body.flat()] });
  const { doc } = pdf;
  doc.setFont(PDF_FONT, 'normal');
  // Right to left the heading keeps its margin from the right edge.
  const right = doc.internal.pageSize.getWidth() - MARGIN.right;
  const place = (text: string, y: number) => (layout.rightToLeft ? textEndingAt(doc, text, right, y) : doc.text(text, MARGIN.left, y));
  doc.setFontSize(16);
  place(layout.title, MARGIN.top + 2);
  doc.setFontSize(10);
  layout.lines.forEach((line, i) => place(line, MARGIN.top + 9 + i * 5));
  const fitting = { startY: MARGIN.top + 9 + layout.lines.length * 5 + 2, margin: MARGIN, fontSize: 9, cellPadding: 1.5 };
  const asRead = { head: layout.head, body: layout.body };
  const table = layout.rightToLeft ? mirrorTable(asRead, fitTable(pdf, asRead, fitting)) : { texts: asRead, fitted: fitTable(pdf, asRead, fitting) };
  drawFittedTable(
    pdf,
    table.texts,
    {
      ...fitting,
      style: {
        theme: 'grid',
        showHead: 'everyPage',
        styles: { fontSize: 9, cellPadding: 1.5, overflow: 'linebreak', lineColor: [90, 90, 90], lineWidth: 0.2, valign: 'top', halign: layout.rightToLeft ? 'right' : 'left' },
        headStyles: { fillColor: [235, 235, 235], textColor: [0, 0, 0], fontStyle: 'bold' },
        bodyStyles: { minCellHeight: ROW_HEIGHT, textColor: [0, 0, 0] },
      },
    },
    table.fitted,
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
