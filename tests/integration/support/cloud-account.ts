// An owner of the cloud copy for integration tests: a real pondwise-authd with its gateway in
// front of the test run's PostgreSQL, a signed-up owner, and the copy protocol called with their
// session through the real PostgREST client.
import { GoTrueClient } from '@supabase/auth-js';
import { makeCloudRpc } from '@/cloud/cloud-rpc';
import type { CloudRpc } from '@/cloud/cloud-copy';
import { startAuthd, type RunningAuthd } from '../../../authd/tests/support/authd';
import { cloudConninfo } from '../../../cloud/tests/support/database';

export interface CloudAccount {
  authd: RunningAuthd;
  /** The signed-up owner's id, which `auth.uid()` answers in the database. */
  userId: string;
  token: string;
  rpc: CloudRpc;
}

export async function startCloudAccount(tag: string): Promise<CloudAccount> {
  const authd = await startAuthd({ autoconfirm: true, cloudDb: cloudConninfo() });
  const auth = new GoTrueClient({ url: `${authd.url}/auth/v1`, headers: { apikey: authd.key }, persistSession: false, autoRefreshToken: false });
  const { data, error } = await auth.signUp({ email: `${tag}${Date.now()}@farm.example`, password: 'secret1' });
  if (error || !data.session) throw new Error(`sign-up failed: ${error?.message ?? 'no session'}`);
  const token = data.session.access_token;
  return { authd, userId: data.session.user.id, token, rpc: makeCloudRpc({ url: authd.url, key: authd.key, token: async () => token }) };
}
