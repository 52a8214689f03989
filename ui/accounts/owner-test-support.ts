// Shared by the owner service's test files: each case loads the service as a fresh page would.
import { vi } from 'vitest';

export type OwnerService = typeof import('./owner');

/** A fresh page load: a new module instance, so a new client, built from these settings. */
export async function loadOwnerService(url: string, key: string): Promise<OwnerService> {
  vi.resetModules();
  vi.stubEnv('SUPABASE_URL', url);
  vi.stubEnv('SUPABASE_PUBLISHABLE_KEY', key);
  return import('./owner');
}

/** Lets queued notifications and the client's background work run. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 50));
