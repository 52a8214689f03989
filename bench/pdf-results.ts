// Lines for the report PDF benchmark: median export time and longest freeze of the page
// (worker), against the same PDF written on the page's own thread (the floor), and the goals:
// within 8 s, the page never frozen more than 200 ms, progress shown.

export interface PdfRun {
  ms: number;
  longestBlockMs: number;
  firstProgressMs: number;
  progressSteps: number;
  bytes: number;
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export function formatPdfLine(where: string, rows: number, exported: PdfRun[], floor: PdfRun[], idle: PdfRun[]): string {
  const ms = median(exported.map((r) => r.ms));
  const block = Math.max(...exported.map((r) => r.longestBlockMs));
  const floorMs = median(floor.map((r) => r.ms));
  const floorBlock = median(floor.map((r) => r.longestBlockMs));
  const idleBlock = Math.max(...idle.map((r) => r.longestBlockMs));
  const steps = Math.min(...exported.map((r) => r.progressSteps));
  const held = ms <= 8000 && block <= 200 && steps >= 10;
  return (
    `report-pdf  ${where}  ${rows} rows (${(exported[0].bytes / 1e6).toFixed(1)} MB)  median ${ms.toFixed(0)} ms  ` +
    `longest freeze ${block.toFixed(0)} ms (idle page ${idleBlock.toFixed(0)} ms)  progress ${steps} steps  ` +
    `floor (same PDF on the page thread) ${floorMs.toFixed(0)} ms, freezing ${floorBlock.toFixed(0)} ms  ` +
    `ratio ${(ms / floorMs).toFixed(2)}  goal (≤8 s, freeze ≤200 ms, progress shown) ${held ? 'held' : 'NOT held'}  (n=${exported.length})`
  );
}

/** The report whose names are in other scripts against the Latin one, both exported the same way in the same run. */
export function formatScriptsLine(where: string, rows: number, scripts: PdfRun[], latin: PdfRun[]): string {
  const ms = median(scripts.map((r) => r.ms));
  const latinMs = median(latin.map((r) => r.ms));
  const block = Math.max(...scripts.map((r) => r.longestBlockMs));
  const steps = Math.min(...scripts.map((r) => r.progressSteps));
  const ratio = ms / latinMs;
  const held = ratio <= 1.5 && ms <= 8000 && block <= 200 && steps >= 10;
  return (
    `report-pdf-scripts  ${where}  ${rows} rows, names ⅓ Arabic ⅓ Devanagari ⅓ Chinese (${(scripts[0].bytes / 1e6).toFixed(1)} MB)  ` +
    `median ${ms.toFixed(0)} ms  longest freeze ${block.toFixed(0)} ms  progress ${steps} steps  ` +
    `floor (the Latin report, same run) ${latinMs.toFixed(0)} ms  ratio ${ratio.toFixed(2)}  ` +
    `goal (≤1.5× Latin, ≤8 s, freeze ≤200 ms) ${held ? 'held' : 'NOT held'}  (n=${scripts.length})`
  );
}
