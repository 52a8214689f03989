// What is still due per currency in the ageing columns, with the balance at the end.

import { moneyText } from '@/data/money';
import { AGEING_BUCKETS } from '@/data/money-owed';
import { formatMessage } from '@/i18n/catalogue';
import { OWED_TEXTS } from './owed-texts';

export interface AgeingLine {
  currency: string;
  /** One amount per ageing column. */
  buckets: readonly number[];
  total: number;
}

/** A gap between every two columns, none at the table's edges; amounts never break. */
const CELL = 'px-1.5 py-1 first:ps-0 last:pe-0';

export function AgeingTable({ label, lines, emptyText }: { label: string; lines: readonly AgeingLine[]; emptyText: string }) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-sm" aria-label={label}>
        <thead className="text-muted-foreground">
          <tr>
            <th className={`${CELL} text-start font-medium`}>{formatMessage(OWED_TEXTS.currency)}</th>
            {AGEING_BUCKETS.map((bucket) => (
              <th key={bucket.id} className={`${CELL} text-end font-medium`}>
                {formatMessage(bucket)}
              </th>
            ))}
            <th className={`${CELL} text-end font-medium`}>{formatMessage(OWED_TEXTS.balance)}</th>
          </tr>
        </thead>
        <tbody>
          {lines.length === 0 ? (
            <tr>
              <td colSpan={AGEING_BUCKETS.length + 2} className="py-2 text-muted-foreground">
                {emptyText}
              </td>
            </tr>
          ) : (
            lines.map((line) => (
              <tr key={line.currency} className="border-t">
                <td className={CELL}>{line.currency}</td>
                {line.buckets.map((amount, i) => (
                  <td key={i} className={`${CELL} text-end whitespace-nowrap`}>
                    {amount ? moneyText(line.currency, amount) : '—'}
                  </td>
                ))}
                <td className={`${CELL} text-end font-semibold whitespace-nowrap`}>{moneyText(line.currency, line.total)}</td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    </div>
  );
}
