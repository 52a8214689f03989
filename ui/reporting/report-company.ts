// The company name printed at the top of every report: "Pondwise" until the start-up read of the
// company profile finds a name. Read once per running interface; a reload reads it again.
import { db, type BusinessStore } from '@/data/db';
import type { Setting } from '@/data/records';

export const DEFAULT_REPORT_COMPANY = 'Pondwise';

let companyName = DEFAULT_REPORT_COMPANY;
let loading: Promise<void> | null = null;

/** The name for a report made now. */
export function reportCompanyName(): string {
  return companyName;
}

/** The profile's company name when it has one, else the default. */
export function companyNameOf(profile: Pick<Setting, 'companyName'> | undefined): string {
  const name = profile?.companyName;
  return typeof name === 'string' && name !== '' ? name : DEFAULT_REPORT_COMPANY;
}

/** Reads the first company profile record once; later calls wait for that one read. A failed read keeps "Pondwise". */
export function loadReportCompanyName(database: BusinessStore = db): Promise<void> {
  loading ??= (async () => {
    try {
      companyName = companyNameOf(await database.settings.toCollection().first());
    } catch {
      // The default stays.
    }
  })();
  return loading;
}
