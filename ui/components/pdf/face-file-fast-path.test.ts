// The shortcut must write the same face files as jsPDF: each embedded subset of a Latin, an Arabic
// and a CJK face, encoded by both, byte for byte.
import { readFileSync } from 'node:fs';
import { expect, it } from 'vitest';
import { jsPDF } from 'jspdf';
import { regular } from './generated/pdf-font-data';
import { installFaceFileFastPath } from './face-file-fast-path';

const binary = (path: string) => readFileSync(new URL(path, import.meta.url)).toString('latin1');

interface Face {
  metadata: {
    directory: object;
    glyIdsUsed: number[];
    subset: { encode: (glyphs: number[], format: number) => number[] };
  };
}

it('writes the same embedded subsets as jsPDF, byte for byte', () => {
  const doc = new jsPDF();
  const faces: [name: string, data: string, glyphs: number[]][] = [
    ['Latin', regular, [0, 3, 36, 37, 68, 300]],
    ['Arabic', binary('./generated/pdf-face-arabic-regular.ttf'), [0, 5, 120, 121, 900]],
    ['CJK', binary('./generated/pdf-face-cjk-regular.ttf'), [0, 2, 5000, 30000, 46000]],
  ];
  const encoded = (face: Face, glyphs: number[]) => face.metadata.subset.encode(glyphs, 1);
  const parsed = faces.map(([name, data, glyphs]) => {
    doc.addFileToVFS(`${name}.ttf`, data);
    doc.addFont(`${name}.ttf`, name, 'normal');
    const face = (doc.internal as unknown as { getFont: (n: string, s: string) => Face }).getFont(name, 'normal');
    return { name, face, glyphs, plain: encoded(face, glyphs) };
  });
  installFaceFileFastPath(parsed[0].face.metadata.directory);
  for (const { name, face, glyphs, plain } of parsed) {
    const fast = encoded(face, glyphs);
    expect(fast.length, name).toBe(plain.length);
    const at = plain.findIndex((byte, i) => fast[i] !== byte);
    expect({ name, at }).toEqual({ name, at: -1 });
  }
  const encode = (Object.getPrototypeOf(parsed[0].face.metadata.directory) as { encode: { original?: unknown } }).encode;
  expect(encode.original).toBeTypeOf('function');
});
