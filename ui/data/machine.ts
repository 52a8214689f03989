// This data folder's identity for the cloud copy: an id made once and a name the owner may edit.
// Kept in the key-value store under a key outside the backed-up prefixes, so that restoring a
// backup on another computer never makes it pass for this one.

import { readDurableKey, writeDurableKey } from './durable-keys';
import { readKey, writeKey } from './key-value';

export const MACHINE_KEY = 'cloud-machine';
export const MACHINE_NAME_MAX = 200;
/** The name of a machine nothing named yet. */
export const DEFAULT_MACHINE_NAME = 'This computer';

export interface Machine {
  id: string;
  name: string;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

function stored(text = readKey(MACHINE_KEY)): Machine | null {
  try {
    const value = JSON.parse(text ?? 'null') as Partial<Machine> | null;
    if (value && typeof value.id === 'string' && UUID.test(value.id) && typeof value.name === 'string' && value.name.trim()) {
      return { id: value.id, name: value.name };
    }
  } catch {
    // Unreadable: made again below.
  }
  return null;
}

/** This data folder's machine; made on first use, named `defaultName` then. */
export function thisMachine(defaultName = DEFAULT_MACHINE_NAME): Machine {
  const known = stored();
  if (known) return known;
  const made = { id: crypto.randomUUID(), name: defaultName.trim().slice(0, MACHINE_NAME_MAX) || DEFAULT_MACHINE_NAME };
  writeKey(MACHINE_KEY, JSON.stringify(made));
  return made;
}

/**
 * This machine as IndexedDB committed it, which is what the cloud copy sends. The key-value store
 * reaches the disk a while after a write, so after a crash it could hand out a new id while the
 * copy already knows the old one as its branches' home.
 */
export async function committedMachine(defaultName?: string): Promise<Machine> {
  const kept = stored((await readDurableKey(MACHINE_KEY)) ?? null);
  if (kept) return kept;
  const machine = thisMachine(defaultName);
  await writeDurableKey(MACHINE_KEY, JSON.stringify(machine));
  return machine;
}

/** Renames this machine; the name is trimmed and must not be empty or longer than 200 characters. */
export function renameMachine(name: string): Machine {
  const trimmed = name.trim();
  if (!trimmed) throw new Error('Enter a name for this computer');
  if (trimmed.length > MACHINE_NAME_MAX) throw new Error(`A computer's name has at most ${MACHINE_NAME_MAX} characters`);
  const renamed = { ...thisMachine(), name: trimmed };
  writeKey(MACHINE_KEY, JSON.stringify(renamed));
  void writeDurableKey(MACHINE_KEY, JSON.stringify(renamed)).catch(() => undefined);
  return renamed;
}
