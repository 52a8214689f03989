// Report PDFs in the real desktop window: the export's worker loads from the program's own origin
// under WebKitGTK, writes every currency sign, and the file it hands over lands in the downloads
// folder.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { repoRoot } from './support/serve';
import { entryUrl, waitUntil, type WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

const win = useWindow('pdf-window');

/** The window on the entry page, opened by the first test that needs it and ended after the file. */
let entry: Promise<WindowSession> | undefined;
const entryPage = () =>
  (entry ??= (async () => {
    const session = await win.open();
    await session.navigate(entryUrl);
    await waitUntil(async () => (await session.title()) === 'PONDWISE', 'the entry page');
    return session;
  })());

/** The export's worker as the bundle ships it; the bundle has it once a screen offers the export. */
function workerAsset(): string | undefined {
  const name = readdirSync(join(repoRoot, 'dist-desktop', 'assets')).find((f) => /^report-pdf\.worker-.*\.js$/.test(f));
  return name && `/assets/${name}`;
}

test.skipIf(!workerAsset())('the export worker writes a report PDF in the window and it is saved into Downloads', async () => {
  const session = await entryPage();
  const document = {
    company: 'Pondwise',
    title: 'Sales Report',
    headers: ['Date', 'Customer', 'Amount'],
    rows: Array.from({ length: 120 }, (_, i) => [`Jan ${(i % 28) + 1}, 2025`, `Customer ${i}`, ['₦1,500', '₹20', '₵7.5'][i % 3]]),
    totals: ['Total', '', '₦60,000 ₹800 ₵300'],
    summary: ['Customer: All customers'],
  };
  const outcome = await session.run<{ progress: number; size: number }>(
    `const [url, document, fileName] = args;
     const worker = new Worker(url, { type: 'module' });
     let progress = 0;
     const bytes = await new Promise((resolve, reject) => {
       worker.onmessage = ({ data }) => {
         if (data.kind === 'progress') progress += 1;
         else if (data.kind === 'done') resolve(data.bytes);
         else reject(new Error(data.message));
       };
       worker.onerror = (e) => reject(new Error('worker: ' + e.message));
       worker.postMessage({ document, now: new Date(2025, 0, 5, 15, 4, 5).getTime() });
     });
     worker.terminate();
     const link = window.document.createElement('a');
     link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/pdf' }));
     link.download = fileName;
     window.document.body.append(link);
     link.click();
     link.remove();
     return { progress, size: bytes.byteLength };`,
    workerAsset(),
    document,
    'Sales_Report_20250105.pdf',
  );
  expect(outcome.progress).toBeGreaterThan(2);
  const saved = join(win.downloads, 'Sales_Report_20250105.pdf');
  await waitUntil(() => existsSync(saved) && Number(execFileSync('stat', ['-c', '%s', saved], { encoding: 'utf8' })) === outcome.size, saved);
  const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', saved, '-'], { encoding: 'utf8' });
  expect(text).toContain('Generated: Jan 5, 2025, 3:04:05 PM');
  expect(text).toMatch(/Date\s+Customer\s+Amount/);
  expect(text).toMatch(/Customer 1\s+₹20/);
  expect(text).toMatch(/Total\s+₦60,000 ₹800 ₵300/);
}, 180_000);

// Text in other scripts goes through the shaping engine (WebAssembly, allowed by the page's content
// policy) and the faces the worker fetches from the program's origin: both must work under WebKitGTK.
test.skipIf(!workerAsset())('the export worker prints names in other scripts in the window', async () => {
  const names = ['Иван Петров', 'محمد علي', 'राम कुमार', '王伟', '山田太郎', 'Pond A — पोखर 3 — 池塘'];
  const session = await entryPage();
  const document = {
    company: 'Pondwise',
    title: 'Sales Report',
    headers: ['Date', 'Customer', 'Amount'],
    rows: names.map((name) => ['Jan 5, 2025', name, '$20']),
    totals: ['Total', '', '$120'],
    summary: ['Customer: All customers'],
  };
  const bytes = await session.run<number[]>(
    `const [url, document] = args;
     const worker = new Worker(url, { type: 'module' });
     const bytes = await new Promise((resolve, reject) => {
       worker.onmessage = ({ data }) => {
         if (data.kind === 'done') resolve(data.bytes);
         else if (data.kind === 'failed') reject(new Error(data.name + ': ' + data.message));
       };
       worker.onerror = (e) => reject(new Error('worker: ' + e.message));
       worker.postMessage({ document, now: new Date(2025, 0, 5, 15, 4, 5).getTime() });
     });
     worker.terminate();
     return Array.from(new Uint8Array(bytes));`,
    workerAsset(),
    document,
  );
  const saved = join(win.root, 'scripts.pdf');
  await writeFile(saved, Buffer.from(bytes));
  const text = execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', saved, '-'], { encoding: 'utf8' })
    .normalize('NFKC')
    .replace(/[\u200E\u200F\u202A-\u202E\u2066-\u2069]/g, '');
  for (const name of names) expect(text).toContain(name.normalize('NFKC'));
}, 180_000);
