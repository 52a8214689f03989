// The owner's "Cloud copy" switch and the one CopySync of this page. Off by default: then no
// recorder is registered, the outbox stays empty and nothing leaves the computer. On: every
// business write is recorded in the outbox (whoever is signed in), and while the owner's session
// is at hand the current branch's copy is kept current. Turning it off empties the outbox and
// forgets where the copy stood, so turning it on again starts with a full copy, which also
// removes from the copy what was deleted while it was off.

import * as React from 'react';
import { branchUid, getActiveUserId, getCurrentBranchId, registry } from '@/data/branch-registry';
import { registerRecorder } from '@/data/change-capture';
import { CLOUD_OUTBOX_STORE, cloudOutboxRecorder, forgetCopyState, type CopyIdentity } from '@/data/cloud-copy';
import { CopySync, type CopyStatus } from '@/data/cloud-sync';
import { db } from '@/data/db';
import { readKey, removeKey, writeKey } from '@/data/key-value';
import { thisMachine } from '@/data/machine';
import { makeCloudRpc } from './cloud-rpc';
import { getOwnerSession } from './owner';

const switchKey = (owner: string) => `cloud-copy-on.${owner}`;

export function cloudCopyOn(): boolean {
  const owner = getActiveUserId();
  return owner !== null && readKey(switchKey(owner)) === '1';
}

let unregister: (() => void) | null = null;
let sync: CopySync | null = null;
const listeners = new Set<() => void>();
const notify = () => listeners.forEach((l) => l());

async function identity(): Promise<CopyIdentity> {
  const branchId = getCurrentBranchId();
  if (branchId === null) throw new Error('No branch is open');
  const uid = await branchUid(branchId);
  const branch = await registry().branches.get(branchId);
  const machine = thisMachine();
  return {
    branch: uid,
    machine: machine.id,
    machineName: machine.name,
    name: branch?.name,
    entry: branch ? { ...branch } : undefined,
  };
}

function begin(): void {
  if (sync || getCurrentBranchId() === null) return;
  unregister = registerRecorder(cloudOutboxRecorder);
  const rpc = makeCloudRpc({
    url: (import.meta.env.SUPABASE_URL ?? '').trim(),
    key: (import.meta.env.SUPABASE_PUBLISHABLE_KEY ?? '').trim(),
    token: async () => (await getOwnerSession())?.access_token ?? null,
  });
  sync = new CopySync({ db, rpc, identity, online: () => navigator.onLine !== false });
  sync.subscribe(notify);
  window.addEventListener('online', nudge);
  sync.start();
  notify();
}

const nudge = () => sync?.nudge();

/** Starts keeping the copy when the switch is on; the frame calls it once per page. */
export function startCloudCopyIfOn(): void {
  if (cloudCopyOn()) begin();
}

/** The owner turns the copy on or off on this computer. */
export async function setCloudCopy(on: boolean): Promise<void> {
  const owner = getActiveUserId();
  if (owner === null) throw new Error('Only the owner can change the cloud copy');
  if (on) {
    writeKey(switchKey(owner), '1');
    begin();
    return;
  }
  removeKey(switchKey(owner));
  const stopping = sync;
  sync = null;
  unregister?.();
  unregister = null;
  window.removeEventListener('online', nudge);
  await stopping?.stop();
  await db.table(CLOUD_OUTBOX_STORE).clear();
  const branchId = getCurrentBranchId();
  if (branchId !== null) forgetCopyState(await branchUid(branchId));
  notify();
}

/** The copy's status, or null while the switch is off. */
export function useCloudCopyStatus(): CopyStatus | null {
  return React.useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => sync?.status ?? null,
  );
}
