// The settings screen's main journey in the real desktop window under Xvfb, against a real authd:
// sign in at /settings, read the profile, create a branch, change the password, edit the profile,
// add a branch staff account, sign out.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, labelled, signInOwnerInWindow, waitUntil, type WindowSession } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let session: WindowSession | undefined;
let ownerId: string;
const email = uniqueEmail('settings-window');
const password = 'window-secret-1';

const win = useWindow('settings-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, {
    representative_name: 'Ada Reed',
    company_name: 'Window Ponds',
    contact_phone: '+44 20 7946 0000',
    country: 'Kenya',
    role: 'President',
    annual_gross_revenue: '$0 - $50,000',
  });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

// XPath 1.0 has no string escaping; the texts used here hold no apostrophes.
const inDialog = "//*[@role='dialog']";

async function waitForText(text: string, what = text) {
  await waitUntil(
    () => session!.run<boolean>(`return document.body.innerText.includes(args[0]);`, text),
    what,
    30_000,
  );
}

/** Waits for a notification with exactly this text and returns its kind. */
async function toast(text: string): Promise<string | null> {
  let kind: string | null = null;
  await waitUntil(async () => {
    kind = await session!.run<string | null>(
      `const t = [...document.querySelectorAll('[data-sonner-toast]')].find((n) => n.querySelector('[data-title]')?.textContent === args[0]);
       return t ? t.getAttribute('data-type') : null;`,
      text,
    );
    return kind !== null;
  }, `the notification "${text}"`, 30_000);
  return kind;
}

test('the owner works through the settings tabs in the desktop window', async () => {
  session = await win.open();
  await session.navigate('pondwise://localhost/settings');

  // Signed out, /settings shows the sign-in screen and keeps its address.
  await signInOwnerInWindow(session, email, password);
  await waitForText('Details captured at signup. Email cannot be changed.', 'the settings screen');
  expect(await session.run<string>(`return location.pathname;`)).toBe('/settings');
  await waitForText('Kenya');
  const pairs = await session.run<string[][]>(
    `return [...document.querySelectorAll('dl > div')].map((d) => [d.querySelector('dt').textContent, d.querySelector('dd').textContent.trim()]);`,
  );
  expect(pairs).toEqual([
    ['Representative Name', 'Ada Reed'],
    ['Company Name', 'Window Ponds'],
    ['Email', email],
    ['Phone Number', '+44 20 7946 0000'],
    ['Country', 'Kenya'],
    ['Role', 'President'],
    ['Annual Gross Revenue', '$0 - $50,000'],
    ['Address', '—'],
  ]);

  // Branches: the primary one is current; a new one joins the list.
  await session.click(byText('button', 'Branches'));
  await waitForText('Each branch has its own isolated data.');
  await session.click(byText('button', 'Create New Branch'));
  await session.type(labelled('Branch Company Name *', inDialog), '  River Bend ');
  await session.click(`${inDialog}${byText('button', 'Create New Branch')}`);
  expect(await toast('Branch "River Bend" created')).toBe('success');
  await waitUntil(
    () => session!.run<boolean>(`return document.querySelectorAll('ul[aria-label="Branches"] > li').length === 2;`),
    'the second branch in the list',
  );
  expect(
    await session.run<string[]>(`return [...document.querySelectorAll('ul[aria-label="Branches"] > li')].map((li) => li.innerText.replace(/\\s+/g, ' ').trim());`),
  ).toEqual(['Window Ponds Primary Active No address • +44 20 7946 0000', 'River Bend No address Switch']);

  // Password: proven with the current one, then changed on the service.
  await session.click(byText('button', 'Change Password'));
  await session.type(labelled('Current Password'), password);
  await session.type(labelled('New Password'), 'window-secret-2');
  await session.type(labelled('Confirm New Password'), 'window-secret-2');
  await session.click(byText('button', 'Update Password'));
  expect(await toast('Password changed')).toBe('success');
  const signIn = await fetch(`${authd.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', apikey: authd.key },
    body: JSON.stringify({ email, password: 'window-secret-2' }),
  });
  expect(signIn.status).toBe(200);

  // Profile: the address is written trimmed into the branch's Setting record.
  await session.click(byText('button', 'Company Profile'));
  await waitForText('Kenya');
  await session.click(byText('button', 'Edit Profile'));
  await session.type(labelled('Address', inDialog), '  9 Mill Rd ');
  await session.click(byText('button', 'Save Changes'));
  expect(await toast('Profile updated')).toBe('success');
  const setting = await session.run<unknown[]>(
    `return await new Promise((resolve, reject) => {
       const open = indexedDB.open(args[0]);
       open.onerror = () => reject(open.error);
       open.onsuccess = () => {
         const all = open.result.transaction('settings').objectStore('settings').getAll();
         all.onsuccess = () => { open.result.close(); resolve(all.result); };
         all.onerror = () => reject(all.error);
       };
     });`,
    `FishPondDB_${ownerId}_1`,
  );
  expect(setting).toEqual([{ id: 1, companyName: 'Window Ponds', address: '9 Mill Rd', phone: '+44 20 7946 0000', email }]);

  // Staff: the username loses its blank as it is typed; the free branch is picked from the list.
  await session.click(byText('button', 'Staff Management'));
  await session.click(byText('button', 'Add Staff'));
  await session.type(labelled('Username', inDialog), 'River Keeper');
  expect(await session.run<string>(`return document.getElementById('staff-username').value;`)).toBe('RiverKeeper');
  await session.type(labelled('Password', inDialog), 'pond');
  await session.click(`${inDialog}//button[@role='combobox']`);
  await session.click(`//*[@role='option'][normalize-space()='River Bend']`);
  await session.click(byText('button', 'Create Staff'));
  expect(await toast('Staff account created')).toBe('success');
  await waitForText('Branch: River Bend');

  await session.click("//button[normalize-space()='Sign out']");
  await waitForText('Sign In as Owner', 'the sign-in screen');
  expect(await session.run<string | null>(`return localStorage.getItem('fp.activeUserId');`)).toBeNull();
}, 240_000);
