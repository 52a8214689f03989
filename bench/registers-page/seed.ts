// Loaded into a signed-in app page by the register benchmark: fills the branch's business store
// with a generated branch, ids included, replacing what the generated stores held (the company
// details stay). The page is
// loaded again afterwards, so the app reads the new records as it would at start.

import { clearStore, putRecords } from '@/data/commands';
import { openBusinessStore } from '@/data/db';
import { GENERATED_STORES, generateBranch, recordCount, type Scale } from '../generator';

async function seedBranch(database: string, scale: Scale): Promise<number> {
  const store = openBusinessStore(database);
  try {
    const data = generateBranch(scale, 1);
    for (const name of GENERATED_STORES) {
      await clearStore(name, store);
      await putRecords(name, data[name] as never, store);
    }
    return recordCount(data);
  } finally {
    store.close();
  }
}

(globalThis as { pondwiseSeed?: typeof seedBranch }).pondwiseSeed = seedBranch;
