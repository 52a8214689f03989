// Backup and restore against fake-indexeddb: a two-branch business goes into an archive and
// comes back exactly, also into another owner's account; archives that are not sound change
// nothing; a store that fails while being restored keeps what it had.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import Dexie from 'dexie';
import { IDBObjectStore } from 'fake-indexeddb';
import { strToU8, unzipSync, zipSync } from 'fflate';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { generateBranch, fillBranch, type BranchData } from '../../bench/generator';
import { createBranch, createPrimaryBranch, getCurrentBranchId, registryNameForUser, resetRegistryBindingForTests } from '@/data/branch-registry';
import { openBusinessStore } from '@/data/db';
import { BRANCH_STORES } from '@/backup/backup-format';
import { recordingNavigation, setNavigationHandler } from '@/data/navigation';
import { freshEnvironment, type MemoryStorage } from '@/data/test-support';
import { resetStaffRegistryForTests, STAFF_REGISTRY_NAME, staffRegistry, type StaffAccount } from '@/accounts/staff-db';
import { openBackupArchive, REFUSAL } from '@/backup/backup-archive';
import type { Message } from '@/i18n/messages';
import { restoreBackup, runBackup } from '@/backup/backup-commands';

const A = '7f3c1e9a-0000-4000-8000-00000000000a';
const B = '7f3c1e9a-0000-4000-8000-00000000000b';
const C = '7f3c1e9a-0000-4000-8000-00000000000c';
const WRITTEN_AT = new Date(2025, 2, 5, 14, 7, 31);

let storage: MemoryStorage;
let restoreNavigation: () => void;

function freshMachine(owner: string | null): void {
  resetRegistryBindingForTests();
  resetStaffRegistryForTests();
  storage = freshEnvironment();
  if (owner) storage.setItem('fp.activeUserId', owner);
}

beforeEach(() => {
  // The backup announces itself on the window; Node has none, so an event target stands in.
  Object.defineProperty(globalThis, 'window', { value: new EventTarget(), configurable: true, writable: true });
  restoreNavigation = setNavigationHandler(recordingNavigation());
  freshMachine(A);
});
afterEach(() => {
  restoreNavigation();
  vi.restoreAllMocks();
});

/** A small cut of a generated branch that still has every store and allocations naming only their purchase line. */
function smallBranch(seed: number): BranchData {
  const data = generateBranch('typical', seed);
  const cut = <T>(records: T[], n = 60) => records.slice(0, n);
  return {
    ...data,
    items: cut(data.items),
    vendors: cut(data.vendors),
    ponds: cut(data.ponds),
    customers: cut(data.customers),
    products: cut(data.products),
    purchases: cut(data.purchases, 200),
    feed: [...cut(data.feed.filter((f) => f.itemId !== undefined), 150), ...cut(data.feed.filter((f) => f.purchaseId !== undefined), 50)],
    sales: cut(data.sales, 200),
    deaths: cut(data.deaths, 80),
    samplings: cut(data.samplings, 80),
  };
}

async function fillBusiness(owner: string): Promise<void> {
  const primary = await createPrimaryBranch('Lakeside', '1 Lake Road', '5550100', 'office@example.com');
  const second = await createBranch('Riverside', '9 River Road', '5550199', 'river@example.com');
  for (const [branch, seed] of [
    [primary, 11],
    [second, 12],
  ] as const) {
    const store = openBusinessStore(`FishPondDB_${owner}_${branch.id}`);
    await fillBranch(store, smallBranch(seed));
    await store.table('aiChats').bulkAdd([
      { role: 'user', content: `How are the ponds of ${branch.name}?`, createdAt: 1_700_000_000_000 },
      { role: 'assistant', content: 'Growing.', createdAt: 1_700_000_000_500, extra: { tokens: 3 } },
    ]);
    store.close();
  }
}

const staff = (id: number, ownerUserId: string, username: string, branchId: number): StaffAccount => ({
  id,
  ownerUserId,
  username,
  passwordHash: 'a'.repeat(64),
  branchId,
  branchName: `Branch ${branchId}`,
  createdAt: 1_700_000_000_000 + id,
});

function setPreferences(owner: string): void {
  storage.setItem('fp.language', 'de');
  storage.setItem('pondwise.lastLocalBackupAt', '1700000000000');
  storage.setItem(`fp.sidebar.${owner}`, 'collapsed');
  storage.setItem('fp.staffSession', '{"staffId":1}');
  storage.setItem(`fp.currentBranchId.${owner}`, '2');
  storage.setItem('fp.currentBranchId', '2');
  storage.setItem('sb-owner-auth-token', '{"access_token":"secret"}');
  storage.setItem('other.key', 'not ours');
}

async function readDatabase(name: string): Promise<Record<string, unknown[]>> {
  const db = new Dexie(name);
  await db.open();
  const out: Record<string, unknown[]> = {};
  for (const table of db.tables) out[table.name] = await table.toArray();
  // A restore adds its own journal line; the lines that came from the archive are compared.
  if (out.journal) out.journal = (out.journal as { kind: string }[]).filter((e) => e.kind !== 'restore');
  db.close();
  return out;
}

/** Every database and key of the machine, for before/after comparisons. */
async function machine(): Promise<Record<string, unknown>> {
  const names = (await indexedDB.databases()).map((d) => d.name!).sort();
  const databases: Record<string, unknown> = {};
  for (const name of names) databases[name] = await readDatabase(name);
  const keys: Record<string, string> = {};
  for (let i = 0; i < storage.length; i++) keys[storage.key(i)!] = storage.getItem(storage.key(i)!)!;
  return { databases, keys };
}

async function backUp(): Promise<{ bytes: Uint8Array; fileName: string; recordCount: number; branchCount: number }> {
  let saved: { bytes: Uint8Array; fileName: string } | null = null;
  const archive = await runBackup({ save: (bytes, fileName) => (saved = { bytes, fileName }), now: () => WRITTEN_AT });
  expect(saved).not.toBeNull();
  return { ...saved!, recordCount: archive.recordCount, branchCount: archive.branchCount };
}

async function open(name: string, bytes: Uint8Array) {
  const opened = await openBackupArchive(name, bytes);
  if (!opened.ok) throw new Error(opened.message.defaultMessage);
  return opened.content;
}

describe('round trip', () => {
  it('gives back every record, branch, staff account and carried key with its id, and records the backup', async () => {
    await fillBusiness(A);
    await staffRegistry().staff.bulkAdd([staff(1, A, 'ada', 1), staff(2, A, 'bo', 2), staff(3, B, 'cy', 1)]);
    setPreferences(A);
    const before = await machine();
    const events: Event[] = [];
    window.addEventListener('pondwise:localBackup', (e) => events.push(e));

    const archive = await backUp();
    expect(archive.fileName).toBe('Pondwise Backup - 03-05-2025.zip');
    expect(Number(storage.getItem('pondwise.lastLocalBackupAt'))).toBeGreaterThan(1_700_000_000_000);
    expect(events).toHaveLength(1);
    const dbs = before.databases as Record<string, Record<string, unknown[]>>;
    // The journal travels in the archive but is not counted among the records.
    const counted = BRANCH_STORES.filter((s) => s !== 'journal');
    const records = [1, 2].reduce((n, id) => n + counted.reduce((m, s) => m + dbs[`FishPondDB_${A}_${id}`][s].length, 0), 0);
    expect([archive.branchCount, archive.recordCount]).toEqual([2, records + 2]);

    freshMachine(A);
    const content = await open(archive.fileName, archive.bytes);
    expect(content.summary).toEqual({ exportedAt: WRITTEN_AT.getTime(), recordCount: records + 2, branchCount: 2 });
    await restoreBackup(content);

    const after = await machine();
    const beforeDbs = before.databases as Record<string, unknown>;
    expect(after.databases).toEqual({
      [`FishPondDB_${A}_1`]: beforeDbs[`FishPondDB_${A}_1`],
      [`FishPondDB_${A}_2`]: beforeDbs[`FishPondDB_${A}_2`],
      [registryNameForUser(A)]: beforeDbs[registryNameForUser(A)],
      // Only this owner's accounts travel.
      [STAFF_REGISTRY_NAME]: { staff: [staff(1, A, 'ada', 1), staff(2, A, 'bo', 2)] },
    });
    // Carried keys come back as they were before the backup; who is signed in and where never travels.
    expect(after.keys).toEqual({
      'fp.activeUserId': A,
      'fp.language': 'de',
      'pondwise.lastLocalBackupAt': '1700000000000',
      [`fp.sidebar.${A}`]: 'collapsed',
      [`fp.currentBranchId.${A}`]: '1',
    });
    expect(getCurrentBranchId()).toBe(1);
    const feed = (after.databases as Record<string, Record<string, { itemId?: number; purchaseId?: number }[]>>)[`FishPondDB_${A}_1`].feed;
    expect(feed.some((f) => f.itemId === undefined && f.purchaseId !== undefined)).toBe(true);
  });

  it('puts another owner’s archive into the current owner’s databases, staff and keys', async () => {
    await fillBusiness(A);
    await staffRegistry().staff.bulkAdd([staff(1, A, 'ada', 1), staff(2, A, 'bo', 2)]);
    setPreferences(A);
    const before = (await machine()).databases as Record<string, unknown>;
    const archive = await backUp();

    // Another machine: owner B has a branch and an account of their own, owner C's account holds id 2.
    freshMachine(B);
    await createPrimaryBranch('B old', '', '', '');
    const old = openBusinessStore(`FishPondDB_${B}_1`);
    await old.table('items').add({ name: 'Old feed', weight: 1, unit: 'Kg', createdAt: 1 });
    old.close();
    await staffRegistry().staff.bulkPut([staff(1, B, 'old', 1), staff(2, C, 'cy', 1)]);
    storage.setItem(`fp.currentBranchId.${B}`, '1');

    await restoreBackup(await open(archive.fileName, archive.bytes));
    const after = await machine();
    const dbs = after.databases as Record<string, unknown>;
    expect(Object.keys(dbs).sort()).toEqual([`FishPondDB_${B}_1`, `FishPondDB_${B}_2`, registryNameForUser(B), STAFF_REGISTRY_NAME].sort());
    expect(dbs[`FishPondDB_${B}_1`]).toEqual(before[`FishPondDB_${A}_1`]);
    expect(dbs[`FishPondDB_${B}_2`]).toEqual(before[`FishPondDB_${A}_2`]);
    expect(dbs[registryNameForUser(B)]).toEqual(before[registryNameForUser(A)]);
    // B's old account is replaced; C keeps id 2, and the archived account with that id gets a new one.
    expect((dbs[STAFF_REGISTRY_NAME] as { staff: StaffAccount[] }).staff).toEqual([
      staff(1, B, 'ada', 1),
      staff(2, C, 'cy', 1),
      { ...staff(2, B, 'bo', 2), id: 3 },
    ]);
    expect(after.keys).toEqual({
      'fp.activeUserId': B,
      'fp.language': 'de',
      'pondwise.lastLocalBackupAt': '1700000000000',
      [`fp.sidebar.${B}`]: 'collapsed',
      [`fp.currentBranchId.${B}`]: '1',
    });
  });
});

describe('archives written before the samplings store', () => {
  it('restores every older store and leaves the samplings empty', async () => {
    await fillBusiness(A);
    const archive = await backUp();
    const before = (await machine()).databases as Record<string, Record<string, unknown[]>>;
    expect(before[`FishPondDB_${A}_1`].samplings.length).toBeGreaterThan(0);
    // The same archive as an older version wrote it: branch entries without the samplings member.
    const entries = unzipSync(archive.bytes);
    for (const name of Object.keys(entries).filter((n) => n.startsWith('branches/'))) {
      const entry = JSON.parse(new TextDecoder().decode(entries[name]));
      delete entry.tables.samplings;
      entries[name] = strToU8(JSON.stringify(entry));
    }
    const old = zipSync(entries);

    // The device moved on: another sampling, a changed item.
    const live = openBusinessStore(`FishPondDB_${A}_1`);
    await live.table('samplings').add({ productId: 1, productName: 'x', fishCount: 5, totalWeight: 1, unit: 'Kg', note: '', createdAt: 5 });
    await live.table('items').put({ id: 1, name: 'Renamed', weight: 1, unit: 'Kg', createdAt: 5 });
    live.close();

    await restoreBackup(await open('old.zip', old));
    for (const id of [1, 2]) {
      const after = await readDatabase(`FishPondDB_${A}_${id}`);
      expect(after.samplings).toEqual([]);
      expect({ ...after, samplings: undefined }).toEqual({ ...before[`FishPondDB_${A}_${id}`], samplings: undefined });
    }
  });
});

/** Each entry's general-purpose flags as its central directory entry and its local header give them, read straight from the bytes. */
function entryFlags(bytes: Uint8Array): { name: string; central: number; local: number; localSizes: number[] }[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = bytes.length - 22;
  while (view.getUint32(end, true) !== 0x06054b50) end--;
  let at = view.getUint32(end + 16, true);
  return Array.from({ length: view.getUint16(end + 10, true) }, () => {
    const nameLength = view.getUint16(at + 28, true);
    const local = view.getUint32(at + 42, true);
    const entry = {
      name: new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      central: view.getUint16(at + 8, true),
      local: view.getUint16(local + 6, true),
      localSizes: [view.getUint32(local + 14, true), view.getUint32(local + 18, true), view.getUint32(local + 22, true)],
    };
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    return entry;
  });
}

describe('archive layout', () => {
  it('says in both headers of every entry that its sizes follow the data, and restores archives that said it in one', async () => {
    await fillBusiness(A);
    const archive = await backUp();
    const entries = entryFlags(archive.bytes);
    expect(entries).toHaveLength(7);
    for (const entry of entries) {
      // Bit 3: CRC and sizes in a data descriptor, the local header holding zeros in their place.
      expect({ name: entry.name, central: entry.central }).toEqual({ name: entry.name, central: entry.local });
      expect(entry.local & 8).toBe(8);
      expect(entry.localSizes).toEqual([0, 0, 0]);
    }

    // Archives written before carried bit 3 in the local headers only; they restore as they did.
    const old = archive.bytes.slice();
    const view = new DataView(old.buffer);
    let end = old.length - 22;
    while (view.getUint32(end, true) !== 0x06054b50) end--;
    let at = view.getUint32(end + 16, true);
    for (let i = 0; i < entries.length; i++) {
      view.setUint16(at + 8, view.getUint16(at + 8, true) & ~8, true);
      at += 46 + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    }
    expect(entryFlags(old).every((entry) => (entry.central & 8) === 0 && (entry.local & 8) === 8)).toBe(true);
    const before = [await readDatabase(`FishPondDB_${A}_1`), await readDatabase(`FishPondDB_${A}_2`)];
    freshMachine(A);
    await restoreBackup(await open('old.zip', old));
    expect([await readDatabase(`FishPondDB_${A}_1`), await readDatabase(`FishPondDB_${A}_2`)]).toEqual(before);
  });

  it('is a plain ZIP that other readers take: entries in order, deflated, no extras, local DOS time', async () => {
    await fillBusiness(A);
    setPreferences(A);
    const archive = await backUp();
    const dir = mkdtempSync(join(tmpdir(), 'pondwise-backup-'));
    try {
      const file = join(dir, archive.fileName);
      writeFileSync(file, archive.bytes);
      const names = [
        'branches/branch-1.json',
        'branches/branch-2.json',
        'registry/branches.json',
        'storage/storage.json',
        'staff/staff.json',
        'manifest.json',
        'README.txt',
      ];
      const info = execFileSync('zipinfo', ['-v', file], { encoding: 'utf8' });
      const entries = info.split(/\nCentral directory entry #\d+:\n/).slice(1);
      expect(entries).toHaveLength(names.length);
      for (const [i, entry] of entries.entries()) {
        expect(entry).toContain(`  ${names[i]}\n`);
        expect(entry).toMatch(/compression method:\s+deflated/);
        expect(entry).toMatch(/compression sub-type \(deflation\):\s+normal/);
        expect(entry).toMatch(/length of extra field:\s+0 bytes/);
        expect(entry).toMatch(/length of file comment:\s+0 characters/);
        expect(entry).toMatch(/file last modified on \(DOS date\/time\):\s+2025 Mar 5 14:07:30/);
        expect(entry).toMatch(/file security status:\s+not encrypted/);
        expect(entry).toMatch(/extended local header:\s+yes/);
      }
      expect(info).toMatch(/The zipfile comment is zero bytes long|There is no zipfile comment/);
      expect(execFileSync('unzip', ['-tq', file], { encoding: 'utf8' })).toMatch(/No errors detected/);

      // Python's zipfile as the second, independent reader: names, order, CRCs and contents.
      const read = execFileSync(
        'python3',
        [
          '-c',
          `import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps({"names": z.namelist(), "dirs": [i.is_dir() for i in z.infolist()], "extra": [len(i.extra) for i in z.infolist()],
  "flags": [i.flag_bits for i in z.infolist()],
  "manifest": z.read("manifest.json").decode(), "readme": z.read("README.txt").decode(),
  "storage": z.read("storage/storage.json").decode(), "branch": json.loads(z.read("branches/branch-2.json"))}))`,
          file,
        ],
        { encoding: 'utf8', maxBuffer: 64 << 20 },
      );
      const py = JSON.parse(read) as { names: string[]; dirs: boolean[]; extra: number[]; flags: number[]; manifest: string; readme: string; storage: string; branch: { branch: unknown; tables: Record<string, unknown[]> } };
      expect(py.names).toEqual(names);
      expect(py.dirs.every((d) => !d) && py.extra.every((n) => n === 0)).toBe(true);
      // Its entries' flags come from the central directory: the data descriptor's bit 3 is set there too.
      expect(py.flags.every((flags) => (flags & 8) === 8)).toBe(true);
      expect(py.manifest).toBe(
        `{\n  "app": "pondwise",\n  "kind": "pondwise-local-backup",\n  "schema": 3,\n  "exportedAt": ${WRITTEN_AT.getTime()},\n  "branchCount": 2,\n  "recordCount": ${archive.recordCount}\n}`,
      );
      expect(py.readme).toBe(
        'Pondwise local backup\n\nThis archive contains a complete copy of your Pondwise data:\n' +
          'inventory, purchases, feed allocations, sales, customers, products,\n' +
          'ponds, mortality records, reports data, company settings, staff\naccounts.\n\n' +
          'Restore it from Settings -> Local Backup -> Restore Files.\nDo not edit the files inside this archive.',
      );
      expect(py.storage).toBe(
        `{"userId":"${A}","storage":{"fp.language":"de","pondwise.lastLocalBackupAt":"1700000000000","fp.sidebar.${A}":"collapsed"}}`,
      );
      expect(Object.keys(py.branch)).toEqual(['branch', 'tables']);
      expect(Object.keys(py.branch.tables)).toEqual([...BRANCH_STORES]);
      // Compact JSON, exactly what one JSON.stringify of the entry gives.
      const raw = unzipSync(archive.bytes)['branches/branch-2.json'];
      expect(new TextDecoder().decode(raw)).toBe(JSON.stringify(py.branch));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('archives that are refused change nothing', () => {
  const json = (value: unknown) => strToU8(JSON.stringify(value));
  const manifest = json({ app: 'pondwise', kind: 'pondwise-local-backup', schema: 3, exportedAt: 1, branchCount: 1, recordCount: 1 });

  it('refuses each bad archive with its message', async () => {
    await fillBusiness(A);
    setPreferences(A);
    const good = (await backUp()).bytes;
    const flipped = good.slice();
    // A bit inside the first entry's compressed data.
    flipped[200] ^= 0x10;
    const cases: [string, string, Uint8Array, Message][] = [
      ['not a .zip name', 'backup.json', good, REFUSAL.notZip],
      ['a .zip.txt name', 'backup.zip.txt', good, REFUSAL.notZip],
      ['truncated', 'b.zip', good.slice(0, good.length - 40), REFUSAL.damaged],
      ['cut in half', 'b.zip', good.slice(0, good.length >> 1), REFUSAL.damaged],
      ['random bytes', 'b.zip', Uint8Array.from({ length: 4096 }, (_, i) => (i * 2654435761) >>> 24), REFUSAL.damaged],
      ['empty file', 'b.zip', new Uint8Array(0), REFUSAL.damaged],
      ['a bit flipped inside an entry', 'b.zip', flipped, REFUSAL.damaged],
      ['no manifest', 'b.zip', zipSync({ 'registry/branches.json': json([]) }), REFUSAL.notBackup],
      ['another app', 'b.zip', zipSync({ 'manifest.json': json({ app: 'other', kind: 'pondwise-local-backup' }) }), REFUSAL.notBackup],
      ['another kind', 'b.zip', zipSync({ 'manifest.json': json({ app: 'pondwise', kind: 'export' }) }), REFUSAL.notBackup],
      ['manifest not JSON', 'b.zip', zipSync({ 'manifest.json': strToU8('{"app": "pondwise",') }), REFUSAL.notBackup],
      ['branch list not an array', 'b.zip', zipSync({ 'manifest.json': manifest, 'registry/branches.json': json({ id: 1 }) }), REFUSAL.notBackup],
      ['staff not an array', 'b.zip', zipSync({ 'manifest.json': manifest, 'staff/staff.json': json({}) }), REFUSAL.notBackup],
      [
        'a store that is not an array',
        'b.zip',
        zipSync({
          'manifest.json': manifest,
          'registry/branches.json': json([{ id: 1, name: 'x', isPrimary: true, createdAt: 1 }]),
          'branches/branch-1.json': json({ branch: {}, tables: { items: { 1: {} } } }),
        }),
        REFUSAL.notBackup,
      ],
      [
        'a branch id that is not a whole number (it names a database)',
        'b.zip',
        zipSync({ 'manifest.json': manifest, 'registry/branches.json': json([{ id: `1_x`, name: 'x', isPrimary: true, createdAt: 1 }]) }),
        REFUSAL.notBackup,
      ],
      [
        'records without ids',
        'b.zip',
        zipSync({
          'manifest.json': manifest,
          'registry/branches.json': json([{ id: 1, name: 'x', isPrimary: true, createdAt: 1 }]),
          'branches/branch-1.json': json({ branch: {}, tables: { items: [{ name: 'x' }] } }),
        }),
        REFUSAL.notBackup,
      ],
    ];
    const before = await machine();
    for (const [what, name, bytes, message] of cases) {
      const opened = await openBackupArchive(name, bytes);
      expect(opened, what).toEqual({ ok: false, message });
    }
    expect(await machine()).toEqual(before);
  });

  it('accepts an upper-case .ZIP ending, stored entries and any schema number', async () => {
    const opened = await openBackupArchive(
      'OLD BACKUP.ZIP',
      zipSync({ 'manifest.json': json({ app: 'pondwise', kind: 'pondwise-local-backup', schema: 2 }) }, { level: 0 }),
    );
    expect(opened).toEqual({
      ok: true,
      content: {
        summary: { exportedAt: null, recordCount: 0, branchCount: 0 },
        branches: [],
        branchTables: new Map(),
        storage: null,
        staff: null,
      },
    });
  });
});

describe('restore failures', () => {
  it('keeps a store that fails as it was and restores the others', async () => {
    await fillBusiness(A);
    setPreferences(A);
    const archive = await backUp();
    const before = (await machine()).databases as Record<string, Record<string, unknown[]>>;
    // The machine moves on after the backup: a sale is added in branch 2.
    const live = openBusinessStore(`FishPondDB_${A}_2`);
    await live.table('sales').add({ salesId: 'LATE', customerId: 1, createdAt: 5 });
    await live.table('items').add({ name: 'Late item', createdAt: 5 });
    live.close();
    const withLateSale = await readDatabase(`FishPondDB_${A}_2`);

    // Writing branch 2's sales fails after the store was emptied, inside its transaction.
    const put = IDBObjectStore.prototype.put;
    let calls = 0;
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, ...args) {
      if (this.name === 'sales' && this.transaction.db.name === `FishPondDB_${A}_2` && ++calls > 50) {
        throw new DOMException('disk full', 'QuotaExceededError');
      }
      return put.apply(this, args);
    });
    await restoreBackup(await open(archive.fileName, archive.bytes));
    vi.restoreAllMocks();

    const after = await readDatabase(`FishPondDB_${A}_2`);
    expect(after.sales).toEqual(withLateSale.sales);
    expect(after.items).toEqual(before[`FishPondDB_${A}_2`].items);
    expect(await readDatabase(`FishPondDB_${A}_1`)).toEqual(before[`FishPondDB_${A}_1`]);
  });

  it('an archive without a branch list empties it and leaves the current branch alone', async () => {
    await fillBusiness(A);
    storage.setItem(`fp.currentBranchId.${A}`, '2');
    const bytes = zipSync({
      'manifest.json': strToU8(JSON.stringify({ app: 'pondwise', kind: 'pondwise-local-backup', schema: 4 })),
    });
    await restoreBackup(await open('b.zip', bytes));
    expect(await readDatabase(registryNameForUser(A))).toEqual({ branches: [] });
    expect(getCurrentBranchId()).toBe(2);
    // The branch stores are not deleted.
    expect((await readDatabase(`FishPondDB_${A}_1`)).items.length).toBeGreaterThan(0);
  });
});

describe('the journal in the backup', () => {
  async function journalOf(name: string): Promise<{ kind: string; summary?: string }[]> {
    const db = new Dexie(name);
    await db.open();
    const entries = await db.table('journal').toArray();
    db.close();
    return entries;
  }

  it('comes back from the archive with a line for the restore; an older archive leaves it empty', async () => {
    await fillBusiness(A);
    const name = `FishPondDB_${A}_1`;
    const kept = await journalOf(name);
    expect(kept.length).toBeGreaterThan(0);
    const archive = await backUp();
    // Changes after the backup are journalled, and the restore takes the journal back to the archive's.
    const live = openBusinessStore(name);
    await live.ponds.add({ name: 'Late', length: 1, width: 1, unit: 'Feet', createdAt: 1 });
    live.close();

    await restoreBackup(await open(archive.fileName, archive.bytes));
    const restored = await journalOf(name);
    expect(restored.slice(0, -1)).toEqual(kept);
    expect(restored.at(-1)).toMatchObject({ kind: 'restore', summary: expect.stringMatching(/^Restored from a backup: \d+ records$/) });

    // The same archive as written before the journal existed: branch entries without it.
    const entries = unzipSync(archive.bytes);
    for (const entry of Object.keys(entries)) {
      if (!entry.startsWith('branches/')) continue;
      const branch = JSON.parse(new TextDecoder().decode(entries[entry]));
      delete branch.tables.journal;
      entries[entry] = strToU8(JSON.stringify(branch));
    }
    await restoreBackup(await open('old.zip', zipSync(entries)));
    expect((await journalOf(name)).map((e) => e.kind)).toEqual(['restore']);
    expect((await readDatabase(name)).items.length).toBeGreaterThan(0);
  });
});
