// Writes the "Local data" section of bench/RESULTS.md from the benchmark lines given as
// arguments, leaving every other section as it is.

import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { cpus } from 'node:os';

const FILE = 'bench/RESULTS.md';
// Another section's lines can be written the same way: RESULTS_HEADING names it.
const HEADING = process.env.RESULTS_HEADING ?? '## Local data';

function chromiumVersion(): string {
  try {
    return execFileSync('/usr/bin/chromium', ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    return 'chromium version unknown';
  }
}

const lines = process.argv.slice(2).filter(Boolean);
const machine = `${cpus()[0]?.model ?? 'unknown CPU'}, ${cpus().length} cores, Node ${process.version}, ${chromiumVersion()}`;
const section = [
  HEADING,
  '',
  `Run ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${machine}.`,
  '',
  '```',
  ...lines,
  '```',
  '',
].join('\n');

const text = existsSync(FILE) ? readFileSync(FILE, 'utf8') : '# Benchmark results\n\n';
const start = text.indexOf(`${HEADING}\n`);
let next: string;
if (start === -1) {
  next = `${text.trimEnd()}\n\n${section}`;
} else {
  const after = text.indexOf('\n## ', start + HEADING.length);
  next = text.slice(0, start) + section + (after === -1 ? '' : `\n${text.slice(after + 1)}`);
}
writeFileSync(FILE, next);
