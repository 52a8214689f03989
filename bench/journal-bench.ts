// The journal and the import, timed in the app page of the desktop window and of Chromium: what
// journaling adds to a save and an edit, opening and filtering the journal screen's data over
// 200,000 entries, and previewing and committing a 5,000-row import, each beside its floor from
// the same run (see bench/journal-page/measure.ts). Prints one line per figure and keeps them in
// bench/RESULTS.md. Usage: tsx bench/journal-bench.ts [runs] [targets, e.g. window,chromium]
// Needs the test bundle (scripts/build.sh test) and build/bench-journal/measure.js.

import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { repoRoot } from '../tests/e2e/support/serve';
import { chromiumTarget, windowTarget, type Target } from './app-targets';
import { machineLine, writeSection } from './results-section';

const runs = Number(process.argv[2] ?? 5);
const targets = (process.argv[3] ?? 'window,chromium').split(',');
const code = readFileSync(join(repoRoot, 'build/bench-journal/measure.js'), 'utf8');
const JOURNAL_ENTRIES = Number(process.env.BENCH_JOURNAL_ENTRIES ?? 200_000);
const IMPORT_ROWS = 5_000;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const ms = (value: number) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;
const held = (ok: boolean) => (ok ? 'held' : 'NOT held');

function ratioLine(name: string, where: string, values: number[], floorName: string, floor: number[], goal: number): string {
  const value = median(values);
  const base = median(floor);
  const ratio = value / base;
  return `${name}  ${where}  median ${ms(value)}  ${floorName} ${ms(base)}  ratio ${ratio.toFixed(2)}  goal (≤${goal}× ${floorName}) ${held(ratio <= goal)}`;
}

async function benchTarget(target: Target): Promise<string[]> {
  const lines: string[] = [];
  const say = (line: string) => {
    console.log(line);
    lines.push(line);
  };
  // The app's not-found page: the app's origin and storage, and no screen reading the store.
  await target.go('/bench-idle');
  const run = <T>(call: string, ...args: unknown[]) => target.exec<T>(code, `pondwiseJournalBench.${call}`, args);

  type Times = { save: number[]; edit: number[] };
  const save = await run<Record<'full' | 'floor' | 'one' | 'bare' | 'journal', Times>>('saveCost', runs * 6);
  const where = `(${target.name})`;
  for (const kind of ['save', 'edit'] as const) {
    const part = (name: string, values: number[]) => `${name} ${ms(median(values))}`;
    const breakdown = [part('one raw write', save.one[kind]), part('bare Dexie', save.bare[kind]), part('journalled, copy off', save.journal[kind])].join(', ');
    say(ratioLine(`journal-${kind} customer`, where, save.full[kind], 'write floor', save.floor[kind], 1.2) + `  (${breakdown})  load ${loadavg()[0]!.toFixed(2)}`);
  }

  let seeded = 0;
  for (let from = 0; from < JOURNAL_ENTRIES; from += 20_000) seeded += await run<number>('seedJournal', from, Math.min(20_000, JOURNAL_ENTRIES - from));
  // One run per call: a call must answer within the window driver's time-out.
  type Open = { open: number[]; read: number[]; view: number[]; floor: number[]; filters: Record<string, number[]>; lines: number };
  const open: Open = { open: [], read: [], view: [], floor: [], filters: {}, lines: 0 };
  for (let i = 0; i < runs; i++) {
    const one = await run<Open>('journalOpen', 1, i);
    for (const key of ['open', 'read', 'view', 'floor'] as const) open[key].push(...one[key]);
    for (const [filter, values] of Object.entries(one.filters)) (open.filters[filter] ??= []).push(...values);
    open.lines = one.lines;
  }
  await run('dropJournal');
  const bigWhere = `(${target.name}, ${JOURNAL_ENTRIES} entries, ${open.lines} lines, seeded in ${ms(seeded)})`;
  say(ratioLine('journal-open', bigWhere, open.open, 'read floor', open.floor, 1.5) + `  (read ${ms(median(open.read))}, lines ${ms(median(open.view))})`);
  for (const [filter, values] of Object.entries(open.filters)) {
    const value = median(values);
    say(`journal-filter ${filter}  ${bigWhere}  median ${ms(value)}  goal (≤100 ms) ${held(value <= 100)}`);
  }

  const imported = await run<{ csvPreview: number[]; xlsxPreview: number[]; commit: number[]; floor: number[]; records: number }>('importCost', IMPORT_ROWS, runs);
  const importWhere = `(${target.name}, ${imported.records} customers)`;
  for (const [kind, values] of [['csv', imported.csvPreview], ['xlsx', imported.xlsxPreview]] as const) {
    const value = median(values);
    say(`import-preview ${kind}  ${importWhere}  median ${ms(value)}  goal (≤1000 ms) ${held(value <= 1000)}`);
  }
  say(ratioLine('import-commit', importWhere, imported.commit, 'write floor', imported.floor, 1.3));
  return lines;
}

const all: string[] = [];
for (const name of targets) {
  const target = name === 'window' ? await windowTarget() : await chromiumTarget();
  try {
    all.push(...(await benchTarget(target)));
  } finally {
    await target.close();
  }
}
writeSection(join(repoRoot, 'bench/RESULTS.md'), 'Journal and import', [
  `${machineLine()}; bench/bench-journal.sh, medians of ${runs} runs (${runs * 6} single saves and edits), each floor measured in the same run.`,
  '',
  '```',
  ...all,
  '```',
  '',
]);
