// The first copy of a large branch with the program's own sender, through the real gateway,
// beside the read floor of the branch's stores measured in the same page and run (raw IndexedDB
// getAll of each store); the database's insert floor is measured by the driver. Then one write
// with the copy kept current: the time from its commit until the hosted copy holds it.
// The driver calls window.runCloudCopyBench(settings) and reads the result.

import { makeCloudRpc } from '@/cloud/cloud-rpc';
import { registerRecorder } from '@/data/change-capture';
import { cloudOutboxRecorder, sendFirstCopy, type CopyIdentity } from '@/cloud/cloud-copy';
import { CopySync } from '@/cloud/cloud-sync';
import { openBusinessStore } from '@/data/db';
import { STORE_NAMES } from '@/data/stores';
import { generateBranch, type Scale } from '../generator';
import { deleteDatabase, openRaw, PROGRAM_IDB_VERSION, putAll, request } from '../raw-idb';

localStorage.setItem('fp.activeUserId', 'bench-cloud-copy-owner');
registerRecorder(cloudOutboxRecorder);

export interface CloudCopyBenchSettings {
  url: string;
  key: string;
  token: string;
  machine: string;
  scale: Scale;
  runs: number;
}

export interface CloudCopyBenchResult {
  records: number;
  firstCopy: number[];
  readFloor: number[];
  /** Per run: the branch copied, for the driver to check. */
  branches: string[];
  /** Milliseconds from a write's commit until the copy held it, one per run. */
  writeVisible: number[];
}

async function readFloor(name: string): Promise<number> {
  const db = await openRaw(name, PROGRAM_IDB_VERSION);
  const started = performance.now();
  const tx = db.transaction([...STORE_NAMES]);
  await Promise.all(STORE_NAMES.map((s) => request(tx.objectStore(s).getAll())));
  const elapsed = performance.now() - started;
  db.close();
  return elapsed;
}

async function runCloudCopyBench(settings: CloudCopyBenchSettings): Promise<CloudCopyBenchResult> {
  const rpc = makeCloudRpc({ url: settings.url, key: settings.key, token: async () => settings.token });
  const data = generateBranch(settings.scale, 1) as unknown as Record<string, object[]>;
  const result: CloudCopyBenchResult = { records: 0, firstCopy: [], readFloor: [], branches: [], writeVisible: [] };
  for (let run = 0; run < settings.runs; run++) {
    const name = `bench-cloud-copy-${run}`;
    await deleteDatabase(name);
    const made = openBusinessStore(name);
    await made.open();
    made.close();
    const raw = await openRaw(name, PROGRAM_IDB_VERSION);
    for (const store of STORE_NAMES) if (data[store]?.length) await putAll(raw, store, data[store]!);
    raw.close();
    result.records = STORE_NAMES.reduce((n, s) => n + (data[s]?.length ?? 0), 0);
    result.readFloor.push(await readFloor(name));

    const db = openBusinessStore(name);
    const who: CopyIdentity = { branch: crypto.randomUUID(), machine: settings.machine, machineName: 'Bench PC', name: 'Lakeside' };
    result.branches.push(who.branch);
    let started = performance.now();
    await sendFirstCopy(db, rpc, who);
    result.firstCopy.push(performance.now() - started);

    // One write while the copy is kept current, as the program runs it.
    const sync = new CopySync({ db, rpc, identity: async () => who, online: () => true });
    sync.start();
    await new Promise<void>((ready) => {
      const check = () => {
        if (sync.status.state !== 'up-to-date') return;
        off();
        ready();
      };
      const off = sync.subscribe(check);
      check();
    });
    const id = (await db.table('items').add({ name: `Written in run ${run}`, weight: 25, unit: 'Kg', createdAt: Date.now() })) as number;
    started = performance.now();
    for (;;) {
      const page = (await rpc('pondwise_pull', { branch: who.branch, after: { store: 'items', id: id - 1 }, limit: 1 })) as { records: { store: string; id: number }[] };
      if (page.records[0]?.store === 'items' && page.records[0].id === id) break;
      await new Promise((r) => setTimeout(r, 10));
    }
    result.writeVisible.push(performance.now() - started);
    await sync.stop();
    db.close();
    await deleteDatabase(name);
  }
  return result;
}

(window as unknown as { runCloudCopyBench: typeof runCloudCopyBench }).runCloudCopyBench = runCloudCopyBench;
