// The invoices of one side (sales, or purchase invoices) with their payments, kept live: what the
// Sales and Purchase lists, the registers' balances and the dashboard read. Under "All branches"
// an invoice is its branch's own, so two branches' invoices of one number stay apart. Each use
// keeps its own book, so a write rebuilds only the invoices and parties it touched.

import * as React from 'react';
import { useBranchScope } from './branch-scope';
import type { CurrencyTotal } from './money';
import { dueDays, PURCHASE_FIELDS, SALE_FIELDS, type AgeingRow, type OwedInvoice } from './money-owed';
import { OwedBook } from './owed-book';
import type { Payment, Purchase, Sale } from './records';
import { useStoreRows } from './rows';

export interface MoneyOwed {
  invoices: readonly OwedInvoice[];
  /** The invoice of a line: its id and number as stored (joined ids under "All branches"). */
  invoiceOf: (lineId: number, number: string) => OwedInvoice | undefined;
  /** What each customer (or vendor) still owes per currency; worked out when first read. */
  readonly balances: ReadonlyMap<number, CurrencyTotal[]>;
  /** The ageing rows of every customer (or vendor); worked out when first read. */
  readonly ageing: readonly AgeingRow[];
  loading: boolean;
}

export function useMoneyOwed(side: Payment['kind']): MoneyOwed {
  const scope = useBranchScope();
  const branchCount = scope.kind === 'all' ? scope.branches.length : 1;
  // A side is fixed where the hook is used, so it always reads the same store.
  const lines = useStoreRows(side === 'received' ? 'sales' : 'purchases');
  const payments = useStoreRows('payments');
  const [book] = React.useState(() => (side === 'received' ? new OwedBook<Sale>(SALE_FIELDS) : new OwedBook<Purchase>(PURCHASE_FIELDS)) as OwedBook<Sale | Purchase>);
  return React.useMemo(() => {
    const invoices = book.update(lines.rows, payments.rows, Date.now(), branchCount);
    return {
      invoices,
      invoiceOf: (lineId: number, number: string) => book.invoiceOf(lineId, number),
      get balances() {
        return book.balances;
      },
      get ageing() {
        return book.ageing;
      },
      loading: lines.loading || payments.loading,
    };
  }, [book, lines.rows, payments.rows, branchCount, lines.loading, payments.loading]);
}

/** The days to a due date the owner set in Settings (the branch's first Setting record). */
export function useDueDays(): number {
  const { rows } = useStoreRows('settings');
  return dueDays(rows[0]);
}
