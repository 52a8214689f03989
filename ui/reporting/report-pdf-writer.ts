// Draws a report document onto A4 pages and returns the file's bytes. No DOM and no notifications:
// it runs in the export worker, on the page when no worker can start, and in tests.
//
// Progress goes from 0 to 1: laying out and drawing the table is the first 90 %, writing the file
// the rest. The writer calls `onProgress` about every hundred rows' worth of work.

import { createPdf, PDF_FONT } from '@/components/pdf/create-pdf';
import { drawFittedTable, fitTable } from '@/components/pdf/table-fit';
import { REPORT_PAGE, reportLayout, type ReportDocument } from './report-document';
import { mirrorTable, textEndingAt } from '@/components/pdf/mirrored-table';

export type ProgressListener = (fraction: number) => void;

const DRAWN = 0.9;
const STEP = 100;
/**
 * autotable sets a cell's font when it measures the cell (twice), wraps its text and draws it, so
 * counting those calls follows its way through the table; a per-cell hook would do the same at
 * the price of a hook object per cell and call, about a tenth of the table's time.
 */
const FONT_SETS_PER_CELL = 4;

function* layoutTexts(layout: ReturnType<typeof reportLayout>): Iterable<string> {
  for (const line of layout.heading) yield line.text;
  yield* layout.head;
  for (const row of layout.body) yield* row;
  if (layout.foot) yield* layout.foot;
}

export async function writeReportPdf(
  document: ReportDocument,
  now: number,
  onProgress: ProgressListener = () => undefined,
): Promise<ArrayBuffer> {
  const layout = reportLayout(document, now);
  const pdf = await createPdf({ orientation: layout.orientation, texts: layoutTexts(layout) });
  const { doc } = pdf;

  doc.setFont(PDF_FONT, 'normal');
  doc.setTextColor(0, 0, 0);
  for (const line of layout.heading) {
    doc.setFontSize(line.fontSize);
    if (line.align === 'right') textEndingAt(doc, line.text, line.x, line.y);
    else doc.text(line.text, line.x, line.y);
  }

  const fitting = { margin: REPORT_PAGE.tableMargin, fontSize: REPORT_PAGE.fontSize, cellPadding: REPORT_PAGE.cellPadding, keyColumns: layout.keyColumns };
  const asRead = { head: layout.head, body: layout.body, foot: layout.foot };
  const { texts, fitted } = layout.rightToLeft ? mirrorTable(asRead, fitTable(pdf, asRead, fitting)) : { texts: asRead, fitted: fitTable(pdf, asRead, fitting) };
  const columns = fitted.parts.reduce((sum, part) => sum + part.length, 0);
  const cells = Math.max(layout.body.length, 1) * Math.max(columns, 1);
  const step = STEP * Math.max(layout.head.length, 1);
  let fontSets = 0;
  const setFont = doc.setFont;
  doc.setFont = function (...args: Parameters<typeof setFont>) {
    fontSets += 1;
    if (fontSets % step === 0) onProgress(Math.min(fontSets / (cells * FONT_SETS_PER_CELL), 1) * DRAWN);
    return setFont.apply(this, args);
  };
  onProgress(0);
  try {
    drawFittedTable(
      pdf,
      texts,
      {
        ...fitting,
        startY: layout.tableStartY,
        caption: layout.caption,
        style: {
          theme: 'striped',
          showHead: 'everyPage',
          showFoot: 'everyPage',
          tableWidth: 'auto',
          styles: {
            font: PDF_FONT,
            fontSize: REPORT_PAGE.fontSize,
            cellPadding: REPORT_PAGE.cellPadding,
            overflow: 'linebreak',
            halign: layout.rightToLeft ? 'right' : 'left',
          },
          headStyles: { fillColor: REPORT_PAGE.headFill, textColor: 255, fontStyle: 'bold' },
          bodyStyles: { fillColor: 255, textColor: REPORT_PAGE.bodyText, fontStyle: 'normal' },
          alternateRowStyles: { fillColor: REPORT_PAGE.stripeFill },
          footStyles: { fillColor: REPORT_PAGE.footFill, textColor: REPORT_PAGE.footText, fontStyle: 'bold' },
        },
      },
      fitted,
    );
  } finally {
    doc.setFont = setFont;
  }

  onProgress(DRAWN);
  const bytes = doc.output('arraybuffer');
  onProgress(1);
  return bytes;
}
