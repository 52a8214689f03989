// Draws a report document onto A4 pages and returns the file's bytes. No DOM and no notifications:
// it runs in the export worker, on the page when no worker can start, and in tests.
//
// Progress goes from 0 to 1: reading the cells is the first 45 %, drawing the rows the next 45 %,
// writing the file the rest. The writer calls `onProgress` at most about once per hundred rows.

import { createPdf, PDF_FONT } from '@/components/pdf/create-pdf';
import { REPORT_PAGE, reportLayout, type ReportDocument } from './report-document';

export type ProgressListener = (fraction: number) => void;

const PARSED = 0.45;
const DRAWN = 0.9;
const STEP = 100;

export async function writeReportPdf(
  document: ReportDocument,
  now: number,
  onProgress: ProgressListener = () => undefined,
): Promise<ArrayBuffer> {
  const layout = reportLayout(document, now);
  const { doc, table } = await createPdf({ orientation: layout.orientation });

  doc.setFont(PDF_FONT, 'normal');
  doc.setTextColor(0, 0, 0);
  for (const line of layout.heading) {
    doc.setFontSize(line.fontSize);
    doc.text(line.text, line.x, line.y);
  }

  const rows = Math.max(layout.body.length, 1);
  const columns = Math.max(layout.head.length, 1);
  let parsedCells = 0;
  onProgress(0);
  table({
    startY: layout.tableStartY,
    margin: REPORT_PAGE.tableMargin,
    theme: 'striped',
    head: [layout.head],
    body: layout.body,
    foot: layout.foot ? [layout.foot] : undefined,
    showHead: 'everyPage',
    showFoot: 'everyPage',
    tableWidth: 'auto',
    styles: {
      font: PDF_FONT,
      fontSize: REPORT_PAGE.fontSize,
      cellPadding: REPORT_PAGE.cellPadding,
      overflow: 'linebreak',
      halign: 'left',
    },
    headStyles: { fillColor: REPORT_PAGE.headFill, textColor: 255, fontStyle: 'bold' },
    bodyStyles: { fillColor: 255, textColor: REPORT_PAGE.bodyText, fontStyle: 'normal' },
    alternateRowStyles: { fillColor: REPORT_PAGE.stripeFill },
    footStyles: { fillColor: REPORT_PAGE.footFill, textColor: REPORT_PAGE.footText, fontStyle: 'bold' },
    didParseCell: (data) => {
      if (data.section !== 'body') return;
      parsedCells += 1;
      if (parsedCells % (STEP * columns) === 0) onProgress((parsedCells / (rows * columns)) * PARSED);
    },
    didDrawCell: (data) => {
      if (data.section !== 'body' || data.column.index !== 0) return;
      const drawn = data.row.index + 1;
      if (drawn % STEP === 0) onProgress(PARSED + (drawn / rows) * (DRAWN - PARSED));
    },
  });

  onProgress(DRAWN);
  const bytes = doc.output('arraybuffer');
  onProgress(1);
  return bytes;
}
