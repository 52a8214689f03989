// Keeps one benchmark's section of the shared results file, leaving every other section as it is.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';

/** The date and machine a section's figures were taken on. */
export function machineLine(): string {
  const cpu = cpus()[0]?.model ?? 'unknown CPU';
  return `${new Date().toISOString().slice(0, 10)}, ${cpus().length} cores (${cpu})`;
}

/** Replaces the section headed `## heading` (up to the next `## `) with `lines`, or appends it. */
export function writeSection(file: string, heading: string, lines: string[]): void {
  const section = [`## ${heading}`, '', ...lines].join('\n');
  const old = existsSync(file) ? readFileSync(file, 'utf8') : '# Benchmark results\n\n';
  const escaped = heading.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const re = new RegExp(`^## ${escaped}\\n[\\s\\S]*?(?=^## |(?![\\s\\S]))`, 'm');
  // A function as replacement, so `$` in the figures is taken as it is.
  const next = re.test(old) ? old.replace(re, () => section) : `${old.trimEnd()}\n\n${section}`;
  writeFileSync(file, next);
}
