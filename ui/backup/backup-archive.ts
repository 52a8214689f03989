// Backup archives as bytes: records in, ZIP out; ZIP in, checked content or one refusal out.
//
// Writing streams every entry through fflate's DEFLATE (level 6) in pieces of about a megabyte
// and awaits `pause` between pieces, so a caller can keep the page responsive and show progress
// while a large business is packed; the JSON is composed record by record and comes out exactly
// as one JSON.stringify of the entry would. fflate writes streamed entries with their sizes and
// CRC in a data descriptor after the data (flag bit 3, set here in the central directory too, as
// in the local headers); there are no directory entries, comments or extra fields, and the
// entries' DOS times are the local writing time.
//
// Reading unpacks only the entries a backup uses and checks each against the CRC-32 and size of
// the central directory (fflate does not), so a damaged archive is refused before anything on the
// machine changes. Everything else the content must look like is checked here too: ids that are
// positive whole numbers (they name databases and records), arrays where arrays belong.

import { unzipSync, Zip, ZipDeflate, ZipPassThrough } from 'fflate';
import type { Branch } from '@/data/branch-registry';
import type { StaffAccount } from '@/accounts/staff-db';
import { JOURNAL_STORE } from '@/data/journal-recorder';
import {
  BACKUP_APP,
  BACKUP_KIND,
  backupFileName,
  branchEntryName,
  branchIdOfEntry,
  ENTRY,
  manifestFor,
  README_TEXT,
  type BackupContent,
  type BranchTables,
  BRANCH_STORES,
  type BranchStore,
} from './backup-format';
import { defineMessages, type Message } from '@/i18n/messages';

export const REFUSAL = defineMessages({
  notZip: { id: 'backup.refusal.notZip', defaultMessage: 'That is not an Pondwise backup. Please select a .zip backup file.' },
  damaged: { id: 'backup.refusal.damaged', defaultMessage: 'This zip file is damaged and cannot be opened.' },
  notBackup: { id: 'backup.refusal.notBackup', defaultMessage: 'This is not an Pondwise backup file.' },
});

/** Why an archive was refused, for the screen to say in the language in force. */
export type OpenedArchive = { ok: true; content: BackupContent } | { ok: false; message: Message };

export interface PacingOptions {
  /** Awaited between pieces of work; resolve on the next task to let the page breathe. */
  pause?: () => Promise<void>;
  /** Called with the fraction of the work done, from 0 to 1. */
  onProgress?: (fraction: number) => void;
}

const PIECE_CHARS = 1 << 20;
const DEFLATE_LEVEL = 6;
const noPause = () => Promise.resolve();

export interface WrittenArchive {
  bytes: Uint8Array;
  fileName: string;
  branchCount: number;
  recordCount: number;
}

/** One branch as the backup reads it: its registry record and every store's records. */
export interface BranchDump {
  branch: Branch;
  tables: Partial<Record<BranchStore, readonly unknown[]>>;
}

export interface ArchiveTail {
  /** The active owner's id, or null. */
  userId: string | null;
  /** Carried preference entries, in the key-value store's key order. */
  storage: readonly (readonly [string, string])[];
  staff: readonly unknown[];
}

/**
 * Writes one archive entry by entry, in the order the format fixes: every branch, then
 * `finish` with the registry, preferences, staff, manifest and README.
 */
export class BackupArchiveWriter {
  private readonly chunks: Uint8Array[] = [];
  private readonly zip: Zip;
  private failure: Error | null = null;
  private done = false;
  private readonly branches: Branch[] = [];
  private recordCount = 0;
  private readonly pause: () => Promise<void>;
  private readonly encoder = new TextEncoder();

  constructor(
    private readonly writtenAt: Date,
    pause?: () => Promise<void>,
  ) {
    this.pause = pause ?? noPause;
    this.zip = new Zip((error, chunk, final) => {
      if (error) this.failure = error;
      else {
        this.chunks.push(chunk);
        if (final) this.done = true;
      }
    });
  }

  /** Writes `branches/branch-{id}.json`; `onPiece` hears of every piece of JSON text packed. */
  async addBranch(dump: BranchDump, onPiece?: (records: number) => void): Promise<void> {
    const { branch, tables } = dump;
    const self = this;
    function* pieces(): Generator<string | number> {
      yield `{"branch":${JSON.stringify(branch)},"tables":{`;
      let firstStore = true;
      for (const store of BRANCH_STORES) {
        const records = tables[store] ?? [];
        yield `${firstStore ? '' : ','}${JSON.stringify(store)}:[`;
        firstStore = false;
        for (let i = 0; i < records.length; i++) {
          yield i === 0 ? JSON.stringify(records[i]) : `,${JSON.stringify(records[i])}`;
          // Numbers between the texts count the records packed, for progress.
          if ((i + 1) % 1000 === 0) yield 1000;
        }
        if (records.length % 1000) yield records.length % 1000;
        yield ']';
        // The journal is the trail of the records, not records of the business.
        if (store !== JOURNAL_STORE) self.recordCount += records.length;
      }
      yield '}}';
    }
    await this.entry(branchEntryName(branch.id), pieces(), onPiece);
    this.branches.push(branch);
  }

  async finish(tail: ArchiveTail): Promise<WrittenArchive> {
    await this.entry(ENTRY.registry, [JSON.stringify(this.branches)]);
    const storage: Record<string, string> = {};
    for (const [key, value] of tail.storage) storage[key] = value;
    await this.entry(ENTRY.storage, [JSON.stringify({ userId: tail.userId, storage })]);
    await this.entry(ENTRY.staff, [JSON.stringify(tail.staff)]);
    this.recordCount += tail.staff.length;
    const manifest = manifestFor(this.writtenAt.getTime(), this.branches.length, this.recordCount);
    await this.entry(ENTRY.manifest, [JSON.stringify(manifest, null, 2)]);
    await this.entry(ENTRY.readme, [README_TEXT]);
    this.zip.end();
    this.check();
    if (!this.done) throw new Error('The archive was not completed');
    const bytes = concat(this.chunks);
    agreeOnFlags(bytes);
    return {
      bytes,
      fileName: backupFileName(this.writtenAt),
      branchCount: this.branches.length,
      recordCount: this.recordCount,
    };
  }

  private async entry(name: string, pieces: Iterable<string | number>, onPiece?: (records: number) => void) {
    const file = new ZipDeflate(name, { level: DEFLATE_LEVEL });
    file.mtime = this.writtenAt;
    this.zip.add(file);
    let text = '';
    let records = 0;
    const flush = async (final: boolean) => {
      file.push(this.encoder.encode(text), final);
      text = '';
      this.check();
      if (records) onPiece?.(records);
      records = 0;
      if (!final) await this.pause();
    };
    for (const piece of pieces) {
      if (typeof piece === 'number') records += piece;
      else text += piece;
      if (text.length >= PIECE_CHARS) await flush(false);
    }
    await flush(true);
  }

  private check() {
    if (this.failure) throw this.failure;
  }
}

/** Builds a whole archive at once (tests and small businesses). */
export async function buildBackupArchive(
  writtenAt: Date,
  dumps: readonly BranchDump[],
  tail: ArchiveTail,
  pause?: () => Promise<void>,
): Promise<WrittenArchive> {
  const writer = new BackupArchiveWriter(writtenAt, pause);
  for (const dump of dumps) await writer.addBranch(dump);
  return writer.finish(tail);
}

function concat(chunks: readonly Uint8Array[]): Uint8Array {
  const out = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reading

class NotABackup extends Error {}

interface CentralEntry {
  crc: number;
  size: number;
}

const u16 = (d: Uint8Array, at: number) => d[at] | (d[at + 1] << 8);
const u32 = (d: Uint8Array, at: number) => (d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (d[at + 3] << 24)) >>> 0;

/** Where each central directory entry of `data` starts, in order; throws where there is none. */
function centralEntryOffsets(data: Uint8Array): number[] {
  let end = data.length - 22;
  while (end >= 0 && u32(data, end) !== 0x06054b50) {
    if (data.length - end > 22 + 0xffff) throw new Error('no end of central directory');
    end--;
  }
  if (end < 0) throw new Error('no end of central directory');
  const count = u16(data, end + 10);
  let at = u32(data, end + 16);
  const offsets: number[] = [];
  for (let i = 0; i < count; i++) {
    if (at + 46 > data.length || u32(data, at) !== 0x02014b50) throw new Error('bad central directory');
    const next = at + 46 + u16(data, at + 28) + u16(data, at + 30) + u16(data, at + 32);
    if (next > data.length) throw new Error('bad central directory');
    offsets.push(at);
    at = next;
  }
  return offsets;
}

/**
 * Gives every central directory entry the flags of its local header. fflate streams each entry with
 * its CRC and sizes in a data descriptor after the data, and says so (flag bit 3) in the local header
 * only; a reader that trusts the central directory would look for the sizes in a local header that
 * holds zeros. The local header is the true one, so the central entry takes its flags.
 */
function agreeOnFlags(data: Uint8Array): void {
  for (const at of centralEntryOffsets(data)) {
    const local = u32(data, at + 42);
    if (local + 30 > data.length || u32(data, local) !== 0x04034b50) throw new Error('bad local header');
    data[at + 8] = data[local + 6];
    data[at + 9] = data[local + 7];
  }
}

/**
 * The CRC-32 and uncompressed size of every entry, from the central directory. Archives of more
 * than 65,535 entries or 4 GB (ZIP64) are beyond any backup and count as damaged.
 */
function centralDirectory(data: Uint8Array): Map<string, CentralEntry> {
  const decoder = new TextDecoder('utf-8', { fatal: false });
  const entries = new Map<string, CentralEntry>();
  for (const at of centralEntryOffsets(data)) {
    const nameLength = u16(data, at + 28);
    const utf8 = (u16(data, at + 8) & 0x800) !== 0;
    const nameBytes = data.subarray(at + 46, at + 46 + nameLength);
    const name = utf8 ? decoder.decode(nameBytes) : String.fromCharCode(...nameBytes);
    entries.set(name, { crc: u32(data, at + 16), size: u32(data, at + 24) });
  }
  return entries;
}

/** CRC-32 as fflate computes it for its entries, fed in pieces so a long text leaves room to breathe. */
async function crc32(data: Uint8Array, pause: () => Promise<void>): Promise<number> {
  const crc = new ZipPassThrough('');
  crc.ondata = () => undefined;
  for (let at = 0; at < data.length; at += 4 * PIECE_CHARS) {
    crc.push(data.subarray(at, Math.min(at + 4 * PIECE_CHARS, data.length)));
    await pause();
  }
  crc.push(new Uint8Array(0), true);
  return crc.crc >>> 0;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const finite = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);
const isId = (v: unknown): v is number => typeof v === 'number' && Number.isSafeInteger(v) && v > 0;
const isRecord = (v: unknown): v is Record<string, unknown> & { id: number } => isObject(v) && isId(v.id);

function recordsOf<T>(value: unknown): T[] {
  if (!Array.isArray(value) || !value.every(isRecord)) throw new NotABackup();
  return value as T[];
}

function branchTables(value: unknown): BranchTables {
  if (!isObject(value) || !isObject(value.tables)) throw new NotABackup();
  const tables: BranchTables = {};
  for (const store of BRANCH_STORES) {
    if (Object.hasOwn(value.tables, store)) tables[store] = recordsOf(value.tables[store]);
  }
  return tables;
}

function storageOf(value: unknown): BackupContent['storage'] {
  if (!isObject(value) || !isObject(value.storage)) throw new NotABackup();
  const userId = typeof value.userId === 'string' && value.userId !== '' ? value.userId : null;
  return { userId, storage: value.storage };
}

/**
 * Opens a chosen file for restore: its name must end in ".zip" (any case); the ZIP must unpack
 * and its entries match their checksums; the manifest must name this program's backups. The
 * manifest's schema number is not checked.
 */
export async function openBackupArchive(
  fileName: string,
  /** The file's bytes, or how to read them; read only once the name is accepted. */
  source: Uint8Array | (() => Promise<Uint8Array>),
  { pause = noPause, onProgress }: PacingOptions = {},
): Promise<OpenedArchive> {
  if (!fileName.toLowerCase().endsWith('.zip')) return { ok: false, message: REFUSAL.notZip };

  const wanted = (name: string) =>
    name === ENTRY.manifest || name === ENTRY.registry || name === ENTRY.storage || name === ENTRY.staff || branchIdOfEntry(name) !== null;
  let files: Record<string, Uint8Array>;
  try {
    const data = typeof source === 'function' ? await source() : source;
    const directory = centralDirectory(data);
    files = unzipSync(data, { filter: (file) => wanted(file.name) });
    const names = Object.keys(files);
    for (const [index, name] of names.entries()) {
      const expected = directory.get(name);
      const bytes = files[name];
      if (!expected || bytes.length !== expected.size || (await crc32(bytes, pause)) !== expected.crc) {
        throw new Error(`${name} does not match its checksum`);
      }
      onProgress?.((index + 1) / (names.length * 2));
    }
  } catch {
    return { ok: false, message: REFUSAL.damaged };
  }

  const decoder = new TextDecoder('utf-8', { fatal: true });
  const json = async (name: string): Promise<unknown> => {
    const bytes = files[name];
    if (!bytes) return undefined;
    try {
      return JSON.parse(decoder.decode(bytes));
    } catch {
      return undefined;
    } finally {
      await pause();
    }
  };

  const manifest = await json(ENTRY.manifest);
  if (!isObject(manifest) || manifest.app !== BACKUP_APP || manifest.kind !== BACKUP_KIND) {
    return { ok: false, message: REFUSAL.notBackup };
  }
  try {
    const registry = await json(ENTRY.registry);
    const branches = registry === undefined ? [] : recordsOf<Branch>(registry);
    const branchTablesById = new Map<number, BranchTables>();
    for (const [index, branch] of branches.entries()) {
      const entry = await json(branchEntryName(branch.id));
      if (entry !== undefined) branchTablesById.set(branch.id, branchTables(entry));
      onProgress?.(0.5 + (index + 1) / (branches.length * 2));
    }
    const storage = await json(ENTRY.storage);
    const staff = await json(ENTRY.staff);
    onProgress?.(1);
    return {
      ok: true,
      content: {
        summary: {
          exportedAt: finite(manifest.exportedAt),
          recordCount: finite(manifest.recordCount) ?? 0,
          branchCount: finite(manifest.branchCount) ?? 0,
        },
        branches,
        branchTables: branchTablesById,
        storage: storage === undefined ? null : storageOf(storage),
        staff: staff === undefined ? null : recordsOf<StaffAccount>(staff),
      },
    };
  } catch (error) {
    if (error instanceof NotABackup) return { ok: false, message: REFUSAL.notBackup };
    throw error;
  }
}
