// The invoices of one side (sales, or purchase invoices) with their payments, kept live: what the
// Sales and Purchase lists, the registers' balances and the dashboard read. Under "All branches"
// an invoice is its branch's own, so two branches' invoices of one number stay apart.

import * as React from 'react';
import { useBranchScope } from './branch-scope';
import { dueDays, owedInvoices, owedKey, purchaseOwedLine, saleOwedLine, type OwedInvoice } from './money-owed';
import type { Payment, Purchase, Sale } from './records';
import { useStoreRows } from './rows';

export interface MoneyOwed {
  invoices: readonly OwedInvoice[];
  /** The invoice of a line: its id and number as stored (joined ids under "All branches"). */
  invoiceOf: (lineId: number, number: string) => OwedInvoice | undefined;
  loading: boolean;
}

export function useMoneyOwed(side: Payment['kind']): MoneyOwed {
  const scope = useBranchScope();
  const branchCount = scope.kind === 'all' ? scope.branches.length : 1;
  // A side is fixed where the hook is used, so it always reads the same store.
  const lines = useStoreRows(side === 'received' ? 'sales' : 'purchases');
  const payments = useStoreRows('payments');
  return React.useMemo(() => {
    const owedLines = side === 'received' ? (lines.rows as readonly Sale[]).map(saleOwedLine) : (lines.rows as readonly Purchase[]).map(purchaseOwedLine);
    const invoices = owedInvoices(owedLines, payments.rows.filter((p) => p.kind === side), Date.now(), branchCount);
    const byKey = new Map(invoices.map((invoice) => [invoice.key, invoice]));
    return {
      invoices,
      invoiceOf: (lineId: number, number: string) => (number ? byKey.get(owedKey(lineId, number, branchCount)) : undefined),
      loading: lines.loading || payments.loading,
    };
  }, [side, lines.rows, payments.rows, branchCount, lines.loading, payments.loading]);
}

/** The days to a due date the owner set in Settings (the branch's first Setting record). */
export function useDueDays(): number {
  const { rows } = useStoreRows('settings');
  return dueDays(rows[0]);
}
