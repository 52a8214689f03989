// Calls to the copy protocol's functions through the hosted service's REST gateway, with the
// owner's session token, by the official PostgREST client (loaded on first use). Adds to the
// client: every failure, including an answer that is not the gateway's JSON (an HTML page, a
// cut-off body) and a network failure, becomes a CloudError with the reason in words, never a
// result that could pass for success.

import { CloudError, type CloudRpc } from './cloud-copy';

export interface CloudRpcSettings {
  /** The project address, as for sign-in (SUPABASE_URL). */
  url: string;
  /** The project key (SUPABASE_PUBLISHABLE_KEY). */
  key: string;
  /** The owner's current access token, or null when nobody is signed in. */
  token: () => Promise<string | null>;
  fetch?: typeof fetch;
}

export const CLOUD_UNREACHABLE_TEXT = 'The cloud copy cannot be reached';

export function makeCloudRpc(settings: CloudRpcSettings): CloudRpc {
  const base = settings.url.endsWith('/') ? settings.url : `${settings.url}/`;
  const restUrl = new URL('rest/v1', base).toString();
  return async (fn, body) => {
    const token = await settings.token();
    if (!token) throw new CloudError('Sign in as the owner to keep the cloud copy', 401);
    const { PostgrestClient } = await import('@supabase/postgrest-js');
    const client = new PostgrestClient(restUrl, {
      headers: { apikey: settings.key, Authorization: `Bearer ${token}` },
      fetch: settings.fetch,
    });
    let answer;
    try {
      answer = await client.rpc(fn, body);
    } catch (error) {
      throw new CloudError(`${CLOUD_UNREACHABLE_TEXT}: ${error instanceof Error ? error.message : String(error)}`, 0);
    }
    if (answer.error) {
      const e = answer.error as { message?: unknown; code?: unknown; hint?: unknown };
      const status = answer.status;
      const text = typeof e.message === 'string' && e.message.trim() ? e.message.trim() : `HTTP ${status}`;
      // An answer that is not JSON comes back with the whole body as its message.
      const readable = typeof e.code === 'string' || typeof e.hint === 'string';
      const message = status === 0 ? `${CLOUD_UNREACHABLE_TEXT}` : readable ? text : `The cloud copy answered with an unreadable reply (HTTP ${status})`;
      throw new CloudError(message, status, typeof e.code === 'string' ? e.code : undefined, typeof e.hint === 'string' ? e.hint : undefined);
    }
    return answer.data;
  };
}
