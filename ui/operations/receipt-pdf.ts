// Draws a sales receipt from its layout with the shared PDF writer and hands the file to the user.
// Loaded only when a receipt is asked for, together with the writer and its face.

import { createPdf, exportPdf, PDF_FONT, savePdf, type jsPDF } from '@/components/pdf/pdf-writer';
import { mirrorTable, textEndingAt } from '@/components/pdf/mirrored-table';
import { drawFittedTable, fitTable } from '@/components/pdf/table-fit';
import { getCurrentBranchId, registry } from '@/data/branch-registry';
import type { OwedInvoice } from '@/data/money-owed';
import type { Sale } from '@/data/records';
import { receiptLayout, type ReceiptLayout } from './receipt-layout';

/** Millimetres from the table's end to the first settlement line, and between its lines. */
const SETTLEMENT_GAP = 8;
const SETTLEMENT_STEP = 6;

/** The current branch's name for the receipt's company line; empty when it cannot be read. */
export async function receiptCompanyName(): Promise<string> {
  try {
    const branchId = getCurrentBranchId();
    if (branchId === null) return '';
    return (await registry().branches.get(branchId))?.name ?? '';
  } catch {
    return '';
  }
}

/** The receipt drawn on a new A4 document, exactly where the layout places everything. */
export async function drawReceipt(layout: ReceiptLayout): Promise<jsPDF> {
  const t = layout.table;
  const texts = [layout.title.text, ...layout.details.map((line) => line.text), ...t.head, ...t.body.flat(), ...t.foot, ...layout.settlement];
  const pdf = await createPdf({ orientation: layout.page.orientation, texts });
  const { doc } = pdf;
  const { title, details } = layout;
  doc.setFont(PDF_FONT, 'normal');
  doc.setFontSize(title.fontSize);
  for (const line of [title, ...details]) {
    doc.setFontSize(line.fontSize);
    if (line.align === 'right') textEndingAt(doc, line.text, line.x, line.y);
    else doc.text(line.text, line.x, line.y);
  }
  const fitting = { startY: t.startY, margin: t.margin, fontSize: t.fontSize, cellPadding: t.cellPadding };
  const asRead = { head: t.head, body: t.body, foot: t.foot };
  const table = layout.rightToLeft ? mirrorTable(asRead, fitTable(pdf, asRead, fitting)) : { texts: asRead, fitted: fitTable(pdf, asRead, fitting) };
  drawFittedTable(
    pdf,
    table.texts,
    {
      ...fitting,
      style: {
        tableWidth: 'auto',
        theme: 'plain',
        showHead: 'everyPage',
        showFoot: 'everyPage',
        styles: { fontSize: t.fontSize, cellPadding: t.cellPadding, overflow: 'linebreak', ...(layout.rightToLeft ? { halign: 'right' } : {}) },
        headStyles: { fillColor: [...t.headStyle.fillColor], textColor: [...t.headStyle.textColor], fontStyle: t.headStyle.fontStyle },
        bodyStyles: { textColor: [...t.bodyTextColor], fillColor: [...t.evenRowFill] },
        alternateRowStyles: { fillColor: [...t.oddRowFill] },
        footStyles: { fillColor: [...t.footStyle.fillColor], textColor: [...t.footStyle.textColor], fontStyle: t.footStyle.fontStyle },
      },
    },
    table.fitted,
  );
  if (layout.settlement.length > 0) {
    let y = (doc as unknown as { lastAutoTable: { finalY: number } }).lastAutoTable.finalY + SETTLEMENT_GAP;
    if (y + SETTLEMENT_STEP * layout.settlement.length > layout.page.height - t.margin.bottom) {
      doc.addPage();
      y = t.margin.top;
    }
    doc.setFont(PDF_FONT, 'bold');
    doc.setFontSize(t.fontSize + 1);
    doc.setTextColor(0, 0, 0);
    // Under the totals column: at the right edge, or at the left where the columns run from the right.
    layout.settlement.forEach((text, i) =>
      layout.rightToLeft ? doc.text(text, t.margin.left, y + SETTLEMENT_STEP * i) : textEndingAt(doc, text, layout.page.width - t.margin.right, y + SETTLEMENT_STEP * i),
    );
  }
  return doc;
}

/** Writes the receipt of one sale's listed lines and saves it; a failure is reported in red. */
export function downloadReceipt(lines: readonly Sale[], invoice?: OwedInvoice): Promise<boolean> {
  return exportPdf(async () => {
    const owed = invoice?.amounts.find((a) => a.currency === lines[0]?.currency);
    const layout = receiptLayout(lines, await receiptCompanyName(), Date.now(), undefined, owed);
    savePdf(await drawReceipt(layout), layout.fileName);
  });
}
