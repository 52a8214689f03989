// Reports under "All branches": every table gets a Branch column first, read from each row's
// joined id (see data/all-branches.ts), and the PDF's heading block names the branches shown.

import { branchOfId } from '@/data/all-branches';
import type { ReportDocument } from './report-kit';
import { word, WORDS } from './report-words';

export const BRANCH_HEADER = 'Branch';

export interface BranchColumn {
  /** The names of the joined branches, in the order they were joined. */
  names: readonly string[];
  /** The position of the one branch the filter keeps, or null for all of them. */
  chosen: number | null;
}

/** The branch name of a row by its joined id; a row of no record (an id of null) shows none. */
export function branchNameOf(column: BranchColumn, id: number | null | undefined): string {
  return typeof id === 'number' ? (column.names[branchOfId(id, column.names.length)] ?? '') : '';
}

/** The heading line naming the branches a report covers. */
export function branchesLine(column: BranchColumn): string {
  return column.chosen === null ? word(WORDS.branchesLine, { names: column.names.join(', ') }) : word(WORDS.branchLine, { name: column.names[column.chosen] ?? '' });
}

/**
 * A report document with the Branch column before the others and the branches named first among
 * the heading's lines. `ids` are the joined ids of the document's rows, in their order.
 */
export function withBranchColumn(document: ReportDocument, ids: readonly (number | null | undefined)[], column: BranchColumn): ReportDocument {
  return {
    ...document,
    headers: [BRANCH_HEADER, ...document.headers],
    rows: document.rows.map((cells, i) => [branchNameOf(column, ids[i]), ...cells]),
    totals: document.totals ? ['', ...document.totals] : undefined,
    summary: [branchesLine(column), ...(document.summary ?? [])],
  };
}
