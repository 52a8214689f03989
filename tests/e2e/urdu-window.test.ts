// The language journey in the real desktop window under Xvfb: the owner signs in, switches to Urdu
// on the Languages tab, and opens every sidebar screen by its Urdu name; the page stays right to
// left and in Urdu throughout.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, signInOwnerInWindow, waitUntil, type WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let session: WindowSession | undefined;
const email = uniqueEmail('urdu-window');
const password = 'window-secret-1';

const win = useWindow('urdu-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  await createOwner(authd, email, password, { company_name: 'Window Ponds' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

/** The sidebar's entries in Urdu, with the address each opens. */
const SCREENS: [string, string][] = [
  ['ڈیش بورڈ', '/'],
  ['اشیاء کا اندراج', '/register/items'],
  ['سپلائرز کا اندراج', '/register/vendors'],
  ['تالاب کا اندراج', '/register/ponds'],
  ['پروڈکٹ کا اندراج', '/register/products'],
  ['گاہک کا اندراج', '/register/customers'],
  ['خریداری', '/purchase'],
  ['خوراک تقسیم', '/feed'],
  ['فروخت', '/sales'],
  ['رپورٹ', '/report'],
  ['روزنامچہ', '/journal'],
  ['ترتیبات', '/settings'],
];

test('the owner switches to Urdu and opens every sidebar screen in the desktop window', { timeout: 240_000 }, async () => {
  session = await win.open();
  await signInOwnerInWindow(session, email, password);
  await session.click(byText('a', 'Settings'), 60_000);
  await session.click(byText('button', 'Languages'));
  await session.click("//*[@id=//label[normalize-space()='Display language']/@for]");
  await session.click("//*[@role='option'][.//*[normalize-space()='اردو']]");
  await waitUntil(() => session!.run<boolean>(`return document.documentElement.dir === 'rtl' && document.documentElement.lang === 'ur';`), 'the Urdu page');

  await session.click(byText('button', 'رجسٹر'));
  for (const [name, path] of SCREENS) {
    await session.click(`//a[normalize-space()='${name}']`);
    await waitUntil(() => session!.run<boolean>(`return location.pathname === args[0];`, path), `${name} at ${path}`);
    const page = await session.run<{ dir: string; lang: string; signOut: boolean }>(
      `return { dir: document.documentElement.dir, lang: document.documentElement.lang, signOut: document.body.innerText.includes('Sign out') };`,
    );
    expect(page, name).toEqual({ dir: 'rtl', lang: 'ur', signOut: false });
  }
  await session.close();
});
