// The report PDF benchmark in the desktop window (WebKitGTK under Xvfb, driven by WebKitWebDriver):
// the export's worker, as the program's bundle ships it (dist-desktop, built by scripts/build.sh),
// writes a report of ROWS rows while a timer loop on the page measures the longest freeze; the floor
// is the same script run on the page's own thread. The idle page's longest gap shows what the loaded
// machine alone costs.
// Usage: tsx bench/pdf-window.ts [rows] [runs]
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { entryUrl, openWindow, startWebDriver, startXvfb, waitUntil } from '../tests/e2e/support/window';
import { reportDocumentOfRows } from './pdf-document';
import { formatPdfLine, formatScriptsLine, type PdfRun } from './pdf-results';

const rows = Number(process.argv[2] ?? 10_000);
const runs = Number(process.argv[3] ?? 3);
const assets = 'dist-desktop/assets';
const workerFile = readdirSync(assets).find((f) => /^report-pdf\.worker-.*\.js$/.test(f));
if (!workerFile) throw new Error(`${assets} has no report PDF worker: run scripts/build.sh first`);
const workerUrl = `/assets/${workerFile}`;

// In the page: `mode` 'worker' starts the worker from the program's own origin, as the reports
// screen does (the page's content policy allows no blob: workers and no eval); 'page' loads the same
// script into the page, where it takes the page's onmessage, and calls it with a stand-in for the
// worker's postMessage; 'idle' only waits. Resolves to a PdfRun.
const pageScript = `
  const [url, document, mode] = args;
  const start = performance.now();
  let last = start, longest = 0, running = true, steps = 0, firstProgress = -1;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const onReply = (reply, resolve, reject) => {
    if (reply.kind === 'progress') {
      steps += 1;
      if (firstProgress < 0) firstProgress = performance.now() - start;
    } else if (reply.kind === 'done') resolve(reply.bytes.byteLength);
    else reject(new Error(reply.message));
  };
  const request = { document, now: Date.now() };
  const bytes = await new Promise((resolve, reject) => {
    if (mode === 'idle') {
      setTimeout(() => resolve(0), 3000);
    } else if (mode === 'worker') {
      const worker = new Worker(url, { type: 'module' });
      worker.onmessage = ({ data }) => onReply(data, (v) => { worker.terminate(); resolve(v); }, reject);
      worker.onerror = (e) => reject(new Error('worker: ' + e.message));
      worker.postMessage(request);
    } else {
      const loaded = window.__reportPdfOnPage
        ? Promise.resolve()
        : new Promise((done, fail) => {
            const script = window.document.createElement('script');
            script.type = 'module';
            script.src = url;
            script.onload = () => {
              window.__reportPdfOnPage = window.onmessage;
              window.onmessage = null;
              done();
            };
            script.onerror = () => fail(new Error('the worker script did not load on the page'));
            window.document.head.append(script);
          });
      loaded.then(() => {
        const realPost = window.postMessage;
        const finish = (reply) => {
          if (reply.kind !== 'progress') window.postMessage = realPost;
          onReply(reply, resolve, reject);
        };
        window.postMessage = finish;
        window.__reportPdfOnPage({ data: request });
      }, reject);
    }
  });
  running = false;
  const ms = performance.now() - start;
  return { ms, longestBlockMs: Math.max(longest, performance.now() - last), firstProgressMs: firstProgress, progressSteps: steps, bytes };
`;

const root = mkdtempSync(join(tmpdir(), 'pondwise-pdf-bench-'));
const display = await startXvfb();
const driver = await startWebDriver({ ...process.env, DISPLAY: display.display });
try {
  const session = await openWindow(driver, ['--data-dir', join(root, 'data')]);
  try {
    await session.navigate(entryUrl);
    await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the entry page');
    // A run of ten thousand rows outlasts the driver's 30 s script limit on a busy machine.
    await fetch(`${driver.url}/session/${session.id}/timeouts`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ script: 600_000 }),
    });
    const document = reportDocumentOfRows(rows);
    const inScripts = reportDocumentOfRows(rows, 'scripts');
    const exported: PdfRun[] = [];
    const floor: PdfRun[] = [];
    const idle: PdfRun[] = [];
    const scripts: PdfRun[] = [];
    for (let i = 0; i < runs; i++) {
      idle.push(await session.run<PdfRun>(pageScript, workerUrl, document, 'idle'));
      exported.push(await session.run<PdfRun>(pageScript, workerUrl, document, 'worker'));
      floor.push(await session.run<PdfRun>(pageScript, workerUrl, document, 'page'));
      scripts.push(await session.run<PdfRun>(pageScript, workerUrl, inScripts, 'worker'));
    }
    console.log(formatPdfLine('window', rows, exported, floor, idle));
    console.log(formatScriptsLine('window', rows, scripts, exported));
  } finally {
    await session.close();
  }
} finally {
  await driver.stop();
  await display.stop();
  rmSync(root, { recursive: true, force: true });
}
