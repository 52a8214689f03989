// Exports a report document as a PDF file: `exportReport(document)` resolves to whether it worked.
//
// The pages are written in a worker (report-pdf.worker.ts) so that a table of ten thousand rows never
// freezes the screen; where no worker starts, the same writer runs on the page. Progress shows in a
// notification that turns into "Download Successful!", and a failure into a red notification that
// says what went wrong in plain words. The file is named from the title and the day of the export.

import { toast } from 'sonner';
import { exportPdf, savePdfBytes } from '@/components/pdf/pdf-writer';
import { reportFileName, type ReportDocument } from './report-document';
import type { ProgressListener } from './report-pdf-writer';
import type { ReportPdfReply, ReportPdfRequest } from './report-pdf.worker';
import { activeLanguage } from '@/i18n/catalogue';
import { directionOf } from '@/i18n/languages';
import { headings, reportTitle, word, WORDS } from './report-words';

export interface ExportReportOptions {
  /** Also told the progress, from 0 to 1 (for a busy button, say). */
  onProgress?: ProgressListener;
  /** The moment of the export; the current time unless given. */
  now?: number;
}

/** "Writing PDF… 40%" */
export function progressText(fraction: number): string {
  return word(WORDS.writingPdf, { percent: Math.floor(Math.min(Math.max(fraction, 0), 1) * 100) });
}

/**
 * The document as the interface language prints it: title, headings, the "Generated" line and the
 * parts' caption translated here on the page, the file still named from the English title.
 */
export function inInterfaceLanguage(document: ReportDocument): ReportDocument {
  return {
    ...document,
    title: reportTitle(document.title),
    fileTitle: document.fileTitle ?? document.title,
    headers: headings(document.headers),
    generated: word(WORDS.generated, { time: '{time}' }),
    partCaption: word(WORDS.continued, { part: '{part}', parts: '{parts}' }),
    rightToLeft: directionOf(activeLanguage()) === 'rtl',
  };
}

export function exportReport(given: ReportDocument, options: ExportReportOptions = {}): Promise<boolean> {
  const document = inInterfaceLanguage(given);
  const now = options.now ?? Date.now();
  const progressId = toast.loading(progressText(0));
  let shown = 0;
  const onProgress = (fraction: number) => {
    options.onProgress?.(fraction);
    const percent = Math.floor(fraction * 100);
    if (percent > shown) {
      shown = percent;
      toast.loading(progressText(fraction), { id: progressId });
    }
  };
  return exportPdf(async () => {
    try {
      const bytes = await writeOffThePage(document, now, onProgress);
      toast.dismiss(progressId);
      savePdfBytes(bytes, reportFileName(document.fileTitle ?? document.title, now));
    } finally {
      toast.dismiss(progressId);
    }
  });
}

/** A worker that could not start at all: the page writes the file itself. */
class WorkerUnavailable extends Error {}

async function writeOffThePage(document: ReportDocument, now: number, onProgress: ProgressListener): Promise<ArrayBuffer> {
  try {
    return await writeInWorker(document, now, onProgress);
  } catch (error) {
    if (!(error instanceof WorkerUnavailable)) throw error;
    console.warn('PDF worker unavailable, writing on the page:', error.message);
    const { writeReportPdf } = await import('./report-pdf-writer');
    return writeReportPdf(document, now, onProgress);
  }
}

function writeInWorker(document: ReportDocument, now: number, onProgress: ProgressListener): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    if (typeof Worker === 'undefined') {
      reject(new WorkerUnavailable('no Worker in this environment'));
      return;
    }
    let worker: Worker;
    try {
      worker = new Worker(new URL('./report-pdf.worker.ts', import.meta.url), { type: 'module' });
    } catch (error) {
      reject(new WorkerUnavailable(String(error)));
      return;
    }
    let answered = false;
    worker.onmessage = ({ data }: MessageEvent<ReportPdfReply>) => {
      answered = true;
      if (data.kind === 'progress') {
        onProgress(data.fraction);
        return;
      }
      worker.terminate();
      if (data.kind === 'done') resolve(data.bytes);
      else reject(Object.assign(new Error(data.message), { name: data.name }));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      // Before any answer the script itself did not load; after one, the writer broke down.
      const reason = event.message || 'the PDF worker stopped';
      reject(answered ? new Error(reason) : new WorkerUnavailable(reason));
    };
    const request: ReportPdfRequest = { document, now };
    worker.postMessage(request);
  });
}
