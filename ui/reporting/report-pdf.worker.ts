// Writes a report PDF off the page's thread, so a long table never freezes the screen.
//   in:  { document, now }
//   out: { kind: 'progress', fraction } … then { kind: 'done', bytes } or { kind: 'failed', name, message }
import type { ReportDocument } from './report-document';
import { writeReportPdf } from './report-pdf-writer';

export interface ReportPdfRequest {
  document: ReportDocument;
  now: number;
}

export type ReportPdfReply =
  | { kind: 'progress'; fraction: number }
  | { kind: 'done'; bytes: ArrayBuffer }
  | { kind: 'failed'; name: string; message: string };

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<ReportPdfRequest>) => void) | null;
  postMessage: (reply: ReportPdfReply, transfer?: Transferable[]) => void;
};

scope.onmessage = async ({ data }) => {
  try {
    const bytes = await writeReportPdf(data.document, data.now, (fraction) =>
      scope.postMessage({ kind: 'progress', fraction }),
    );
    scope.postMessage({ kind: 'done', bytes }, [bytes]);
  } catch (error) {
    const failure = error instanceof Error ? error : new Error(String(error));
    scope.postMessage({ kind: 'failed', name: failure.name, message: failure.message });
  }
};
