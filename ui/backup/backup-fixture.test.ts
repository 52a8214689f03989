// The archive format is fixed: a backup written today must read the same as one written by any
// earlier version, byte for byte. The committed archive was written from the records below with
// the clock below; writing them again must give the same bytes, apart from the entries' DOS
// times, which are the writing machine's local time. PONDWISE_WRITE_FIXTURE=1 writes it afresh,
// only for a deliberate change of the format.

import { readFileSync, writeFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { buildBackupArchive, openBackupArchive, type ArchiveTail, type BranchDump } from './backup-archive';

const FIXTURE = new URL('./fixtures/backup-two-branches.zip', import.meta.url);
/** The same branches as written before expenses were kept: the archive has no expenses at all. */
const BEFORE_EXPENSES = new URL('./fixtures/backup-before-expenses.zip', import.meta.url);
/** The same branches as written before water readings were kept: expenses, but no water readings. */
const BEFORE_PAYMENTS = new URL('./fixtures/backup-before-payments.zip', import.meta.url);
const WRITTEN_AT = new Date(Date.UTC(2025, 2, 5, 14, 7, 31));
const AT = 1_741_183_651_000;

const business = (branch: number) => ({
  items: [{ id: 1, name: `Feed ${branch}`, weight: 25, unit: 'Kg', createdAt: AT }],
  vendors: [{ id: 1, name: 'Aqua Supply', address: '1 Dock Road', phoneCode: '+234', phone: '8012345678', email: 'a@example.com', createdAt: AT }],
  ponds: [
    { id: 1, name: 'North', length: 20, width: 10, unit: 'm', createdAt: AT },
    { id: 2, name: 'Süd "B"', length: 12.5, width: 8, unit: 'ft', createdAt: AT + 1 },
  ],
  purchases: [
    { id: 1, invoiceNumber: 'INV-1', itemId: 1, itemName: `Feed ${branch}`, vendorId: 1, vendorName: 'Aqua Supply', unit: 'Kg', weight: 25, currency: 'NGN', cost: 1500, quantity: 4, sumCost: 6000, sumWeight: 100, createdAt: AT },
  ],
  feed: [
    { id: 1, itemId: 1, itemName: `Feed ${branch}`, unit: 'Kg', quantityUsed: 2, pondId: 1, pondName: 'North', createdAt: AT },
    { id: 2, quantityUsed: 1, purchaseId: 1, createdAt: AT },
  ],
  settings: [{ id: 1, companyName: 'Lakeside Fish', address: '1 Lake Road', phone: '5550100', email: 'office@example.com' }],
  customers: [{ id: 1, name: 'Ada', address: '', phone: '5550111', email: '', createdAt: AT }],
  products: [{ id: 1, name: 'Catfish', quantity: 1000, pondId: 1, pondName: 'North', stockingWeight: 5, createdAt: AT }],
  sales: [
    { id: 1, salesId: 'S-1', customerId: 1, customerName: 'Ada', pondId: 1, pondName: 'North', productId: 1, productName: 'Catfish', quantitySold: 40, salesPrice: 900, currency: 'NGN', createdAt: AT },
  ],
  deaths: [{ id: 1, productId: 1, productName: 'Catfish', quantity: 3, createdAt: AT }],
  aiChats: [{ id: 1, role: 'user', content: 'How are the ponds?', createdAt: AT, extra: { tokens: 3 } }],
  samplings: [{ id: 1, productId: 1, productName: 'Catfish', fishCount: 10, totalWeight: 1.2, unit: 'Kg', note: '', createdAt: AT }],
  expenses: [{ id: 1, category: 'Labour', amount: 60000, currency: 'NGN', pondId: 1, pondName: 'North', reference: 'W-3', note: '', createdAt: AT }],
  payments: [{ id: 1, kind: 'received', salesId: 'S-1', amount: 12000, currency: 'NGN', method: 'Mobile money', reference: 'MM-77', note: 'First part', createdAt: AT }],
  waterReadings: [{ id: 1, pondId: 1, pondName: 'North', temperature: 28.5, oxygen: 5.2, ph: 7.4, note: 'dawn', createdAt: AT }],
  journal: [
    {
      id: 1,
      at: AT,
      who: 'owner@example.com',
      branch: String(branch),
      store: 'items',
      kind: 'add',
      group: 'g-1',
      refs: ['items:1'],
      changes: [{ id: 1, before: null, after: { id: 1, name: `Feed ${branch}`, weight: 25, unit: 'Kg', createdAt: AT } }],
    },
  ],
});

/** The stores in an order unlike the archive's, so the archive's own order must be imposed. */
function shuffled(tables: Record<string, unknown[]>): BranchDump['tables'] {
  return Object.fromEntries(Object.entries(tables).reverse()) as BranchDump['tables'];
}

const DUMPS: BranchDump[] = [
  { branch: { id: 1, name: 'Lakeside', address: '1 Lake Road', phone: '5550100', email: 'office@example.com', isPrimary: true, createdAt: AT, uid: 'b-1' }, tables: shuffled(business(1)) },
  // A branch whose database lacked the later stores: they go into the archive empty.
  { branch: { id: 2, name: 'Riverside', address: '', phone: '', email: '', isPrimary: false, createdAt: AT + 5 }, tables: { items: business(2).items, sales: business(2).sales } },
];

const TAIL: ArchiveTail = {
  userId: 'owner-1',
  storage: [
    ['fp.language', 'en'],
    ['pondwise.lastLocalBackupAt', String(AT)],
  ],
  staff: [{ id: 1, username: 'mary', ownerUserId: 'owner-1', role: 'staff', branchIds: [1] }],
};

const u16 = (d: Uint8Array, at: number) => d[at]! | (d[at + 1]! << 8);
const u32 = (d: Uint8Array, at: number) => (u16(d, at) | (u16(d, at + 2) << 16)) >>> 0;

/** The archive with every entry's DOS time and date zeroed, in the local headers and the directory. */
function withoutTimes(archive: Uint8Array): Uint8Array {
  const bytes = archive.slice();
  let end = bytes.length - 22;
  while (u32(bytes, end) !== 0x06054b50) end--;
  let at = u32(bytes, end + 16);
  for (let i = 0; i < u16(bytes, end + 10); i++) {
    const local = u32(bytes, at + 42);
    bytes.fill(0, at + 12, at + 16);
    bytes.fill(0, local + 10, local + 14);
    at += 46 + u16(bytes, at + 28) + u16(bytes, at + 30) + u16(bytes, at + 32);
  }
  return bytes;
}

describe('the archive format', () => {
  it('is written byte for byte as the committed archive, apart from the entries’ times', async () => {
    const { bytes, recordCount } = await buildBackupArchive(WRITTEN_AT, DUMPS, TAIL);
    if (process.env.PONDWISE_WRITE_FIXTURE === '1') writeFileSync(FIXTURE, bytes);
    const committed = new Uint8Array(readFileSync(FIXTURE));
    expect(recordCount).toBe(17 + 2 + 1);
    expect(Buffer.from(withoutTimes(bytes)).equals(Buffer.from(withoutTimes(committed)))).toBe(true);
  });

  it('reads the committed archive back to the records it was written from', async () => {
    const opened = await openBackupArchive('backup.zip', new Uint8Array(readFileSync(FIXTURE)));
    if (!opened.ok) throw new Error(opened.message.defaultMessage);
    const { content } = opened;
    expect(content.summary).toEqual({ exportedAt: WRITTEN_AT.getTime(), recordCount: 20, branchCount: 2 });
    expect(content.branches).toEqual(DUMPS.map((d) => d.branch));
    expect(content.branchTables.get(1)).toEqual(business(1));
    const second = content.branchTables.get(2)!;
    expect(second.items).toEqual(business(2).items);
    expect(second.sales).toEqual(business(2).sales);
    expect(second.samplings).toEqual([]);
    expect(second.payments).toEqual([]);
    expect(second.waterReadings).toEqual([]);
    expect(content.storage).toEqual({ userId: 'owner-1', storage: Object.fromEntries(TAIL.storage) });
    expect(content.staff).toEqual(TAIL.staff);
  });

  it('reads an archive written before expenses, payments and water readings were kept, without them, which restoring then empties', async () => {
    const opened = await openBackupArchive('backup.zip', new Uint8Array(readFileSync(BEFORE_EXPENSES)));
    if (!opened.ok) throw new Error(opened.message.defaultMessage);
    const rest: Record<string, unknown> = { ...business(1) };
    delete rest.expenses;
    delete rest.payments;
    delete rest.waterReadings;
    expect(opened.content.summary.recordCount).toBe(17);
    expect(opened.content.branchTables.get(1)).toEqual(rest);
  });

  it('reads an archive written before payments and water readings were kept, without them, which restoring then empties', async () => {
    const opened = await openBackupArchive('backup.zip', new Uint8Array(readFileSync(BEFORE_PAYMENTS)));
    if (!opened.ok) throw new Error(opened.message.defaultMessage);
    const rest: Record<string, unknown> = { ...business(1) };
    delete rest.payments;
    delete rest.waterReadings;
    expect(opened.content.summary.recordCount).toBe(18);
    expect(opened.content.branchTables.get(1)).toEqual(rest);
  });
});
