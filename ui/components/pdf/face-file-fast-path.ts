// A shortcut in jsPDF's writing of an embedded face, for the same bytes. When a document is
// written, each TrueType subset is put together by the face's table directory (`encode`), which
// copies every table into one growing list with `concat` and reads it back four bytes at a time
// through a reader object for the checksums. For the CJK face (a `loca` and an `hmtx` of 47,000
// glyphs are kept whole) that is most of a second per document. Here the same directory, tables,
// checksums and head adjustment are written into one list made at its final length, with the
// checksums summed straight from the tables. jsPDF keeps the directory class to itself; it is
// reached through a parsed face's `directory`, and replaced once per page load.

interface TableDirectory {
  scalarType: number;
  encode: (tables: Record<string, ArrayLike<number>>) => number[];
}

const installed = new WeakSet<object>();

/** Replaces `encode` on the class of `directory` (a parsed face's table directory). */
export function installFaceFileFastPath(directory: object | undefined): void {
  const prototype = directory && (Object.getPrototypeOf(directory) as TableDirectory);
  if (!prototype || typeof prototype.encode !== 'function' || installed.has(prototype)) return;
  installed.add(prototype);
  const original = prototype.encode;
  prototype.encode = Object.assign(encodeDirectory, { original });
}

/** What jsPDF's checksum gives: the padded table's big-endian words summed, as a signed 32-bit number. */
function checksum(table: ArrayLike<number>): number {
  let sum = 0;
  const n = table.length;
  const at = (i: number) => (i < n ? table[i] : 0);
  for (let i = 0; i < n; i += 4) sum += at(i) * 0x1000000 + (at(i + 1) << 16) + (at(i + 2) << 8) + at(i + 3);
  return sum & 0xffffffff;
}

function encodeDirectory(this: TableDirectory, tables: Record<string, ArrayLike<number>>): number[] {
  const tags: string[] = [];
  for (const tag in tables) tags.push(tag);
  const tableCount = tags.length;
  const log2 = Math.log(2);
  const searchRange = Math.floor(Math.log(tableCount) / log2) * 16;
  const entrySelector = Math.floor(searchRange / log2);
  const rangeShift = tableCount * 16 - searchRange;
  const out: number[] = [];
  const uint32 = (value: number) => out.push((value >>> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
  const int32 = (value: number) => uint32(value < 0 ? value + 0x100000000 : value);
  const int16 = (value: number) => {
    const v = value < 0 ? value + 0x10000 : value;
    out.push((v >> 8) & 0xff, v & 0xff);
  };
  int32(this.scalarType);
  int16(tableCount);
  int16(searchRange);
  int16(entrySelector);
  int16(rangeShift);
  let offset = out.length + tableCount * 16;
  let headOffset: number | null = null;
  for (const tag of tags) {
    const table = tables[tag];
    for (let i = 0; i < tag.length; i++) out.push(tag.charCodeAt(i));
    int32(checksum(table));
    int32(offset);
    int32(table.length);
    if (tag === 'head') headOffset = offset;
    offset += table.length;
    while (offset % 4) offset++;
  }
  for (const tag of tags) {
    const table = tables[tag];
    for (let i = 0; i < table.length; i++) out.push(table[i]);
    for (let pad = table.length; pad % 4; pad++) out.push(0);
  }
  const adjustment = 0xb1b0afba - checksum(out);
  const at = (headOffset ?? 0) + 8;
  out[at] = (adjustment >>> 24) & 0xff;
  out[at + 1] = (adjustment >> 16) & 0xff;
  out[at + 2] = (adjustment >> 8) & 0xff;
  out[at + 3] = adjustment & 0xff;
  return out;
}
