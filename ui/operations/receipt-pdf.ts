// Draws a sales receipt from its layout with the shared PDF writer and hands the file to the user.
// Loaded only when a receipt is asked for, together with the writer and its face.

import { createPdf, exportPdf, PDF_FONT, savePdf, type jsPDF } from '@/components/pdf/pdf-writer';
import { drawFittedTable } from '@/components/pdf/table-fit';
import { getCurrentBranchId, registry } from '@/data/branch-registry';
import type { Sale } from '@/data/records';
import { receiptLayout, type ReceiptLayout } from './receipt-layout';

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
  const texts = [layout.title.text, ...layout.details.map((line) => line.text), ...t.head, ...t.body.flat(), ...t.foot];
  const pdf = await createPdf({ orientation: layout.page.orientation, texts });
  const { doc } = pdf;
  const { title, details } = layout;
  doc.setFont(PDF_FONT, 'normal');
  doc.setFontSize(title.fontSize);
  doc.text(title.text, title.x, title.y);
  for (const line of details) {
    doc.setFontSize(line.fontSize);
    doc.text(line.text, line.x, line.y);
  }
  drawFittedTable(
    pdf,
    { head: t.head, body: t.body, foot: t.foot },
    {
      startY: t.startY,
      margin: t.margin,
      fontSize: t.fontSize,
      cellPadding: t.cellPadding,
      style: {
        tableWidth: 'auto',
        theme: 'plain',
        showHead: 'everyPage',
        showFoot: 'everyPage',
        styles: { fontSize: t.fontSize, cellPadding: t.cellPadding, overflow: 'linebreak' },
        headStyles: { fillColor: [...t.headStyle.fillColor], textColor: [...t.headStyle.textColor], fontStyle: t.headStyle.fontStyle },
        bodyStyles: { textColor: [...t.bodyTextColor], fillColor: [...t.evenRowFill] },
        alternateRowStyles: { fillColor: [...t.oddRowFill] },
        footStyles: { fillColor: [...t.footStyle.fillColor], textColor: [...t.footStyle.textColor], fontStyle: t.footStyle.fontStyle },
      },
    },
  );
  return doc;
}

/** Writes the receipt of one sale's listed lines and saves it; a failure is reported in red. */
export function downloadReceipt(lines: readonly Sale[]): Promise<boolean> {
  return exportPdf(async () => {
    const layout = receiptLayout(lines, await receiptCompanyName(), Date.now());
    savePdf(await drawReceipt(layout), layout.fileName);
  });
}
