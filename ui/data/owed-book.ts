// The invoices of one side kept up to date by their lines and payments as the row cache hands
// them over. The row cache replaces a store's array on every write but keeps each unchanged record
// (the same object), so a walk over the old and new arrays in id order finds the few records a
// write changed; only their invoices are built again, and only their customers' (or vendors')
// balances and ageing rows. A write that changes much (an import, a restore, a branch switch),
// another day, another set of branches, or rows out of id order build everything again, which is
// also how the first read is built. The result always equals owedInvoices, partyBalances and
// ageingRows over the same records, which money-owed's tests check after every kind of write.

import type { CurrencyTotal } from './money';
import { branchOfId } from './all-branches';
import {
  ageingOrder,
  ageingRows,
  buildInvoice,
  lineInvoiceKey,
  localDay,
  newestFirst,
  partyBalances,
  paymentNumber,
  type AgeingRow,
  type OwedFields,
  type OwedInvoice,
  type OwedLineBase,
} from './money-owed';
import type { Payment } from './records';

type Party = number | undefined;

interface Group<L> {
  key: string;
  branch: number;
  number: string;
  lines: L[];
  invoice: OwedInvoice | null;
  /** Its place in `invoices`, kept while no invoice comes, goes or changes its date. */
  at: number;
}

/** A write changing more records than this builds everything again. */
const REBUILD_ABOVE = 256;

/** Inserts `item` into `list` (in id order) after every item with a smaller id. */
function insertById<T extends { id: number }>(list: T[], item: T): void {
  let at = list.length;
  while (at > 0 && list[at - 1]!.id > item.id) at--;
  list.splice(at, 0, item);
}

function removeItem<T>(list: T[], item: T): void {
  const at = list.indexOf(item);
  if (at >= 0) list.splice(at, 1);
}

/**
 * The changed records of two id-ordered arrays: each pair of the record before and after (either
 * undefined when added or deleted). False when there are too many or the rows are out of order.
 */
function changedRecords<T extends { id: number }>(before: readonly T[], after: readonly T[]): [T | undefined, T | undefined][] | false {
  const changes: [T | undefined, T | undefined][] = [];
  let i = 0;
  let j = 0;
  let last = -Infinity;
  while (i < before.length || j < after.length) {
    const a = before[i];
    const b = after[j];
    if (a === b) {
      i++;
      j++;
      continue;
    }
    const id = Math.min(a?.id ?? Infinity, b?.id ?? Infinity);
    if (id <= last) return false;
    last = id;
    if (a?.id === id && b?.id === id) changes.push([before[i++], after[j++]]);
    else if (a?.id === id) changes.push([before[i++], undefined]);
    else changes.push([undefined, after[j++]]);
    if (changes.length > REBUILD_ABOVE) return false;
  }
  return changes;
}

export class OwedBook<L extends OwedLineBase> {
  private lines: readonly L[] = [];
  private payments: readonly Payment[] = [];
  private day = NaN;
  private branchCount = 0;
  // Invoices by branch position and number, and those of lines without a number by line id, so
  // finding a line's invoice makes no key text.
  private numbered: Map<string, Group<L>>[] = [];
  private loose = new Map<number, Group<L>>();
  /** The payments of this side by branch position and the number they are against, found or not. */
  private paid: Map<string, Payment[]>[] = [];
  private sorted: Group<L>[] = [];
  private current: readonly OwedInvoice[] = [];
  private balanceMap: Map<number, CurrencyTotal[]> | null = null;
  private ageingList: readonly AgeingRow[] | null = null;
  /** Parties whose balance and ageing are out of date; null when all of them are. */
  private staleParties: Set<Party> | null = null;

  constructor(private readonly fields: OwedFields<L>) {}

  /** The invoices newest first, brought up to the given records and day. */
  update(lines: readonly L[], payments: readonly Payment[], today: number, branchCount = 1): readonly OwedInvoice[] {
    const day = localDay(today);
    if (lines === this.lines && payments === this.payments && day === this.day && branchCount === this.branchCount) return this.current;
    const lineChanges = day === this.day && branchCount === this.branchCount ? changedRecords(this.lines, lines) : false;
    const paymentChanges = lineChanges && changedRecords(this.payments, payments);
    this.lines = lines;
    this.payments = payments;
    this.day = day;
    this.branchCount = branchCount;
    if (lineChanges && paymentChanges) this.apply(lineChanges, paymentChanges);
    else this.rebuild();
    return this.current;
  }

  get invoices(): readonly OwedInvoice[] {
    return this.current;
  }

  /** The invoice of a line, by its id and number as stored (joined ids under "All branches"). */
  invoiceOf(lineId: number, number: string): OwedInvoice | undefined {
    return number ? (this.numbered[branchOfId(lineId, this.branchCount)]?.get(number)?.invoice ?? undefined) : undefined;
  }

  /** What each party still owes per currency, as partyBalances gives it. */
  get balances(): ReadonlyMap<number, CurrencyTotal[]> {
    this.refreshParties();
    return this.balanceMap!;
  }

  /** The ageing rows of every party, as ageingRows gives them. */
  get ageing(): readonly AgeingRow[] {
    this.refreshParties();
    return this.ageingList!;
  }

  /** The payments against the number a payment is against, created when `create`; null for the other side's. */
  private paidList(payment: Payment, create: boolean): Payment[] | undefined {
    if (this.fields.side !== null && payment.kind !== this.fields.side) return undefined;
    const number = paymentNumber(payment);
    if (!number) return undefined;
    const perBranch = this.paid[branchOfId(payment.id, this.branchCount)]!;
    let list = perBranch.get(number);
    if (!list && create) perBranch.set(number, (list = []));
    return list;
  }

  /** The invoice of a line, created (without its invoice built) when `create`. */
  private groupOf(line: L, create: boolean): Group<L> | undefined {
    const number = this.fields.number(line);
    const branch = branchOfId(line.id, this.branchCount);
    const found = number ? this.numbered[branch]!.get(number) : this.loose.get(line.id);
    if (found || !create) return found;
    const group: Group<L> = { key: lineInvoiceKey(line.id, number, this.branchCount), branch, number, lines: [], invoice: null, at: -1 };
    if (number) this.numbered[branch]!.set(number, group);
    else this.loose.set(line.id, group);
    return group;
  }

  private groupOfPayment(payment: Payment): Group<L> | undefined {
    return this.numbered[branchOfId(payment.id, this.branchCount)]!.get(paymentNumber(payment));
  }

  private dropGroup(group: Group<L>): void {
    if (group.number) this.numbered[group.branch]!.delete(group.number);
    // A loose invoice's key is \u0001 and the id of its one line.
    else this.loose.delete(Number(group.key.slice(1)));
  }

  private build(group: Group<L>): OwedInvoice {
    const payments = group.number ? this.paid[group.branch]!.get(group.number) : undefined;
    return buildInvoice(this.fields, group.key, group.lines, payments ?? [], this.day);
  }

  private rebuild(): void {
    this.numbered = Array.from({ length: this.branchCount }, () => new Map());
    this.paid = Array.from({ length: this.branchCount }, () => new Map());
    this.loose = new Map();
    const groups: Group<L>[] = [];
    for (const line of this.lines) {
      const group = this.groupOf(line, true)!;
      if (group.lines.length === 0) groups.push(group);
      group.lines.push(line);
    }
    for (const payment of this.payments) this.paidList(payment, true)?.push(payment);
    for (const group of groups) group.invoice = this.build(group);
    this.sort(groups);
    this.staleParties = null;
  }

  private allGroups(): Group<L>[] {
    const groups = [...this.loose.values()];
    for (const perBranch of this.numbered) for (const group of perBranch.values()) groups.push(group);
    return groups;
  }

  /** Orders the groups newest first (ties in order of their first line) and lists their invoices. */
  private sort(groups: Group<L>[]): void {
    groups.sort((a, b) => newestFirst(a.invoice!, b.invoice!) || a.lines[0]!.id - b.lines[0]!.id);
    const invoices = new Array<OwedInvoice>(groups.length);
    groups.forEach((group, at) => {
      group.at = at;
      invoices[at] = group.invoice!;
    });
    this.sorted = groups;
    this.current = invoices;
  }

  private apply(lineChanges: [L | undefined, L | undefined][], paymentChanges: [Payment | undefined, Payment | undefined][]): void {
    const touched = new Set<Group<L>>();
    let moved = false;
    for (const [before, after] of lineChanges) {
      if (before) {
        const group = this.groupOf(before, false)!;
        removeItem(group.lines, before);
        touched.add(group);
      }
      if (after) {
        const group = this.groupOf(after, true)!;
        if (group.invoice === null && group.lines.length === 0) moved = true;
        insertById(group.lines, after);
        touched.add(group);
      }
    }
    for (const [before, after] of paymentChanges) {
      const beforeList = before && this.paidList(before, false);
      if (beforeList) {
        removeItem(beforeList, before);
        if (beforeList.length === 0) this.paid[branchOfId(before.id, this.branchCount)]!.delete(paymentNumber(before));
        const group = this.groupOfPayment(before);
        if (group) touched.add(group);
      }
      const afterList = after && this.paidList(after, true);
      if (afterList) {
        insertById(afterList, after);
        const group = this.groupOfPayment(after);
        if (group) touched.add(group);
      }
    }
    const stale = this.staleParties;
    const changed: Group<L>[] = [];
    for (const group of touched) {
      const old = group.invoice;
      if (old) stale?.add(old.partyId);
      if (group.lines.length === 0) {
        this.dropGroup(group);
        moved = true;
        continue;
      }
      const invoice = this.build(group);
      group.invoice = invoice;
      stale?.add(invoice.partyId);
      if (!old || old.date !== invoice.date) moved = true;
      changed.push(group);
    }
    if (moved) {
      this.sort(this.allGroups());
      return;
    }
    if (changed.length === 0) return;
    const invoices = [...this.current];
    for (const group of changed) invoices[group.at] = group.invoice!;
    this.current = invoices;
  }

  /** Brings the balances and ageing rows of the stale parties up to date. */
  private refreshParties(): void {
    const stale = this.staleParties;
    if (this.balanceMap && stale?.size === 0) return;
    if (!this.balanceMap || !this.ageingList || !stale) {
      this.balanceMap = partyBalances(this.current);
      this.ageingList = ageingRows(this.current);
      this.staleParties = new Set();
      return;
    }
    // Their invoices in the order of all invoices, as partyBalances and ageingRows meet them.
    const theirs = this.sorted.filter((group) => stale.has(group.invoice!.partyId)).map((group) => group.invoice!);
    const balances = new Map(this.balanceMap);
    for (const party of stale) if (party !== undefined) balances.delete(party);
    for (const [party, totals] of partyBalances(theirs)) balances.set(party, totals);
    const ageing = this.ageingList.filter((row) => !stale.has(row.partyId));
    for (const row of ageingRows(theirs)) {
      let low = 0;
      let high = ageing.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (ageingOrder(ageing[middle]!, row) <= 0) low = middle + 1;
        else high = middle;
      }
      ageing.splice(low, 0, row);
    }
    this.balanceMap = balances;
    this.ageingList = ageing;
    this.staleParties = new Set();
  }
}
