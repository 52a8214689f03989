// Exports a report of many rows through exportReport (the worker, as the reports screen does) and,
// as the floor, writes the same document with the same writer on the page's own thread. Both are
// watched by a timer loop whose longest gap is the longest time the page could not respond; the
// same loop on the idle page shows how long the machine alone keeps it waiting.
// The driver reads the timings from window.runPdfBench.

import type { PdfRun } from '../pdf-results';
import { reportDocumentOfRows, type RowNames } from '../pdf-document';
import { exportReport } from '@/reporting/report-pdf';
import { writeReportPdf } from '@/reporting/report-pdf-writer';

/** Runs `work` while a zero-delay timer loop measures the longest gap between its turns. */
async function watched(work: (progress: () => void) => Promise<number>): Promise<PdfRun> {
  const start = performance.now();
  let last = start;
  let longest = 0;
  let running = true;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  let firstProgress = -1;
  let steps = 0;
  const bytes = await work(() => {
    steps += 1;
    if (firstProgress < 0) firstProgress = performance.now() - start;
  });
  const ms = performance.now() - start;
  running = false;
  longest = Math.max(longest, performance.now() - last);
  return { ms, longestBlockMs: longest, firstProgressMs: firstProgress, progressSteps: steps, bytes };
}

declare global {
  interface Window {
    runPdfBench: (rows: number, mode: 'worker' | 'page' | 'idle', names?: RowNames) => Promise<PdfRun>;
  }
}

window.runPdfBench = async (rows, mode, names = 'latin') => {
  const document = reportDocumentOfRows(rows, names);
  const status = window.document.getElementById('status')!;
  status.textContent = `running ${mode}`;
  const run = await watched(async (progress) => {
    // The idle page: how long the loaded machine alone keeps the timer waiting.
    if (mode === 'idle') return new Promise((done) => setTimeout(() => done(0), 3000));
    if (mode === 'page') return (await writeReportPdf(document, Date.now(), progress)).byteLength;
    let size = 0;
    const realCreate = URL.createObjectURL;
    URL.createObjectURL = (blob: Blob) => {
      size = blob.size;
      return realCreate.call(URL, blob);
    };
    try {
      if (!(await exportReport(document, { onProgress: progress }))) throw new Error('export failed');
    } finally {
      URL.createObjectURL = realCreate;
    }
    return size;
  });
  status.textContent = 'done';
  return run;
};
