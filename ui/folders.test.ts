// The folders of ui/ stand on floors: the frame on top, the areas under it, the UI kit and the
// texts below them, the data at the bottom. A folder imports only from its own floor or lower
// ones, and the folders' imports never go round in a circle. Read from the source itself, every
// kind of import included (type-only, re-exports, dynamic), tests too.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const UI = dirname(fileURLToPath(import.meta.url));

/** Top first. A folder may import its own floor and those below it. */
const FLOORS: readonly (readonly string[])[] = [
  ['frame'],
  ['accounts', 'admin', 'backup', 'cloud', 'operations', 'registers', 'reporting'],
  ['components'],
  ['i18n'],
  ['data', 'assets'],
];

const floorOf = new Map(FLOORS.flatMap((folders, floor) => folders.map((folder) => [folder, floor] as const)));

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.(ts|tsx)$/.test(name) ? [path] : [];
  });
}

const IMPORT = /(?:^|\n)\s*(?:import|export)\b[^'"`;]*?from\s*['"]([^'"]+)['"]|\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)|(?:^|\n)\s*import\s*['"]([^'"]+)['"]/g;

/** The first folder under ui/ of an import, or null for a package or a file outside ui/. */
function folderOfImport(file: string, specifier: string): string | null {
  let target: string;
  if (specifier.startsWith('@/')) target = join(UI, specifier.slice(2));
  else if (specifier.startsWith('.')) target = resolve(dirname(file), specifier);
  else return null;
  const path = relative(UI, target);
  if (path.startsWith('..')) return null;
  const parts = path.split(/[\\/]/);
  return parts.length > 1 ? parts[0]! : '';
}

interface Edge {
  from: string;
  to: string;
  file: string;
}

function importEdges(): Edge[] {
  const edges: Edge[] = [];
  for (const file of sourceFiles(UI)) {
    const path = relative(UI, file);
    const parts = path.split(/[\\/]/);
    const from = parts.length > 1 ? parts[0]! : '';
    for (const match of readFileSync(file, 'utf8').matchAll(IMPORT)) {
      const to = folderOfImport(file, (match[1] ?? match[2] ?? match[3])!);
      if (to !== null && to !== from) edges.push({ from, to, file: path });
    }
  }
  return edges;
}

/** The folders of every circle in the graph (strongly connected components of more than one). */
function circles(edges: readonly Edge[]): string[][] {
  const next = new Map<string, Set<string>>();
  for (const { from, to } of edges) (next.get(from) ?? next.set(from, new Set()).get(from)!).add(to);
  const nodes = [...new Set(edges.flatMap((e) => [e.from, e.to]))];
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const found: string[][] = [];
  const visit = (node: string) => {
    index.set(node, index.size);
    low.set(node, index.get(node)!);
    stack.push(node);
    for (const to of next.get(node) ?? []) {
      if (!index.has(to)) {
        visit(to);
        low.set(node, Math.min(low.get(node)!, low.get(to)!));
      } else if (stack.includes(to)) low.set(node, Math.min(low.get(node)!, index.get(to)!));
    }
    if (low.get(node) === index.get(node)) {
      const component: string[] = [];
      let top: string;
      do component.push((top = stack.pop()!));
      while (top !== node);
      if (component.length > 1) found.push(component.sort());
    }
  };
  for (const node of nodes) if (!index.has(node)) visit(node);
  return found;
}

describe('the folders of ui/', () => {
  const edges = importEdges();

  it('are each on a floor', () => {
    const folders = readdirSync(UI).filter((name) => statSync(join(UI, name)).isDirectory() && name !== 'public');
    expect(folders.filter((folder) => !floorOf.has(folder))).toEqual([]);
  });

  it('import only from their own floor or lower ones', () => {
    const upward = edges.filter(({ from, to }) => from !== '' && floorOf.get(to)! < floorOf.get(from)!);
    expect(upward.map((e) => `${e.file} imports ${e.to}/`)).toEqual([]);
  });

  it('import one another without a circle', () => {
    expect(circles(edges)).toEqual([]);
  });

  it('are read from every kind of import', () => {
    // The reader itself: were it blind to a kind of import, the checks above would pass on anything.
    const sample = (text: string) => [...text.matchAll(IMPORT)].map((m) => m[1] ?? m[2] ?? m[3]);
    expect(sample("import type { A } from '@/a/x';\nexport { B } from './b';\nconst c = () => import('@/c/y');\nimport '@/d/z';")).toEqual([
      '@/a/x',
      './b',
      '@/c/y',
      '@/d/z',
    ]);
    expect(circles([
      { from: 'a', to: 'b', file: '' },
      { from: 'b', to: 'c', file: '' },
      { from: 'c', to: 'a', file: '' },
      { from: 'c', to: 'd', file: '' },
    ])).toEqual([['a', 'b', 'c']]);
  });
});
