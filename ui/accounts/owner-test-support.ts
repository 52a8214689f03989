// Shared by the owner service's test files: each case loads the service as a fresh page would.
import { vi } from 'vitest';
import type { MemoryStorage } from '@/data/test-support';
import type { OwnerSession } from './owner';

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

/** Stores a session as the client does, its access token expiring in `expiresInSeconds`; returns the stored text. */
export function storeOwnerSession(storage: MemoryStorage, expiresInSeconds: number): string {
  const session: OwnerSession = {
    access_token: 'header.payload.signature',
    refresh_token: 'refresh-1',
    expires_in: 3600,
    expires_at: Math.floor(Date.now() / 1000) + expiresInSeconds,
    token_type: 'bearer',
    user: { id: 'owner-1', aud: 'authenticated', app_metadata: {}, user_metadata: {}, created_at: '2026-01-01T00:00:00Z' },
  };
  const text = JSON.stringify(session);
  storage.setItem('sb-owner-auth-token', text);
  return text;
}
