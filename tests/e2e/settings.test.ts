// The owner's settings screen in Chromium against the served bundle and a real authd: profile,
// password change, branches, branch staff (and a staff member signing in with what was made here),
// language, the narrow tab row, and what happens without a connection.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let ownerId: string;
const email = uniqueEmail('settings');
let password = 'pond-secret-1';
const company = 'Blue Lagoon Farms';
/** Set PONDWISE_SCREENSHOTS to a folder to keep pictures of the screen at two window sizes. */
const shots = process.env.PONDWISE_SCREENSHOTS;

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const tab = (name: string) => page.getByRole('tab', { name, exact: true });
const button = (name: string) => page.getByRole('button', { name, exact: true });
const dialog = (name: string) => page.getByRole('dialog', { name });
const ownerSession = () => page.evaluate(() => localStorage.getItem('sb-owner-auth-token'));

/** Runs `action` and waits for one more live notification with exactly `text`, of the given kind. */
async function expectToast(text: string, type: 'success' | 'error', action: () => Promise<unknown>) {
  const matching = page.locator('[data-sonner-toast]:not([data-removed="true"])').filter({
    has: page.getByText(text, { exact: true }),
  });
  const before = await matching.count();
  await action();
  await expect.poll(() => matching.count(), { timeout: 15_000 }).toBeGreaterThan(before);
  expect(await matching.last().getAttribute('data-type')).toBe(type);
}

/** Whether the service accepts this e-mail and password, asked directly. */
async function serviceAccepts(pass: string): Promise<boolean> {
  const res = await fetch(`${authd.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', apikey: authd.key },
    body: JSON.stringify({ email, password: pass }),
  });
  await res.arrayBuffer();
  return res.ok;
}

/** Requests the page sends to the auth service while `action` runs. */
async function authRequestsDuring(action: () => Promise<unknown>): Promise<number> {
  let count = 0;
  const listener = (request: { url: () => string }) => {
    if (request.url().startsWith(authd.url)) count++;
  };
  page.on('request', listener);
  try {
    await action();
    await page.waitForTimeout(300);
  } finally {
    page.off('request', listener);
  }
  return count;
}

async function profilePairs(): Promise<[string, string][]> {
  return page.locator('dl > div').evaluateAll((pairs) =>
    pairs.map((pair) => [pair.querySelector('dt')!.textContent!, pair.querySelector('dd')!.textContent!.trim()] as [string, string]),
  );
}

/**
 * Picks an entry of a pick list. On a loaded machine a click can land while the list is still
 * opening and be taken for the end of the opening press; the list then stays open, so close it
 * and pick again.
 */
async function choose(list: string, entry: string | RegExp) {
  for (let attempt = 1; ; attempt++) {
    await page.getByLabel(list, { exact: true }).click();
    await page.getByRole('option', { name: entry, exact: typeof entry === 'string' }).click();
    try {
      await page.getByRole('listbox').waitFor({ state: 'hidden', timeout: 3000 });
      return;
    } catch (e) {
      if (attempt === 3) throw e;
      await page.keyboard.press('Escape');
    }
  }
}

async function openSettings(tabName?: string) {
  await page.goto(`${served.url}/settings`);
  await heading('Settings').waitFor();
  if (tabName) await tab(tabName).click();
}

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  ownerId = await createOwner(authd, email, password, {
    representative_name: 'Ada Reed',
    company_name: company,
    contact_phone: '',
    country: 'Kenya',
    role: 'President',
    annual_gross_revenue: '$0 - $50,000',
  });
  await page.goto(`${served.url}/`);
  await signInAsOwner(page, email, password);
  await page.getByRole('heading', { name: company }).first().waitFor();
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('settings screen', () => {
  test('opens on the company profile with the account values and dashes for empty ones', async () => {
    await openSettings();
    expect(await tab('Company Profile').getAttribute('aria-selected')).toBe('true');
    expect(await page.getByRole('tab').allTextContents()).toEqual([
      'Company Profile', 'Change Password', 'Branches', 'Staff Management', 'Water & Feeding', 'Languages', 'Local Backup',
    ]);
    await page.getByText('Kenya', { exact: true }).waitFor();
    expect(await profilePairs()).toEqual([
      ['Representative Name', 'Ada Reed'],
      ['Company Name', company],
      ['Email', email],
      ['Phone Number', '—'],
      ['Country', 'Kenya'],
      ['Role', 'President'],
      ['Annual Gross Revenue', '$0 - $50,000'],
      ['Address', '—'],
    ]);
    if (shots) {
      await mkdir(shots, { recursive: true });
      await page.screenshot({ path: join(shots, 'settings-profile-1280.png') });
    }
  });

  test('a wrong current password is refused and the owner stays signed in with the old password', async () => {
    await openSettings('Change Password');
    const update = button('Update Password');
    expect(await update.isDisabled()).toBe(true);
    await page.getByLabel('Current Password').fill('not-the-password');
    await page.getByLabel('New Password', { exact: true }).fill('fresh-secret-2');
    await page.getByLabel('Confirm New Password').fill('fresh-secret-2');
    const session = await ownerSession();
    await expectToast('Current password is incorrect', 'error', () => update.click());
    await expect.poll(() => update.textContent()).toBe('Update Password');
    expect(await page.getByLabel('Current Password').inputValue()).toBe('not-the-password');
    expect(await ownerSession()).toBe(session);
    expect(await serviceAccepts(password)).toBe(true);
    expect(await serviceAccepts('fresh-secret-2')).toBe(false);
    await page.reload();
    await heading('Settings').waitFor();
  });

  test('a five-character new password is refused before anything is sent', async () => {
    await openSettings('Change Password');
    await page.getByLabel('Current Password').fill(password);
    await page.getByLabel('New Password', { exact: true }).fill('12345');
    await page.getByLabel('Confirm New Password').fill('12345');
    const sent = await authRequestsDuring(() =>
      expectToast('New password must be at least 6 characters', 'error', () => button('Update Password').click()),
    );
    expect(sent).toBe(0);
    await page.getByLabel('Confirm New Password').fill('123456');
    await page.getByLabel('New Password', { exact: true }).fill('654321');
    await expectToast('Passwords do not match', 'error', () => button('Update Password').click());
  });

  test('the right current password changes it, empties the form and keeps the owner signed in', async () => {
    await openSettings('Change Password');
    await page.getByLabel('Current Password').fill(password);
    await page.getByLabel('New Password', { exact: true }).fill('fresh-secret-2');
    await page.getByLabel('Confirm New Password').fill('fresh-secret-2');
    await expectToast('Password changed', 'success', () => button('Update Password').click());
    for (const label of ['Current Password', 'Confirm New Password']) expect(await page.getByLabel(label).inputValue()).toBe('');
    expect(await page.getByLabel('New Password', { exact: true }).inputValue()).toBe('');
    expect(await serviceAccepts('fresh-secret-2')).toBe(true);
    expect(await serviceAccepts(password)).toBe(false);
    password = 'fresh-secret-2';
    await page.reload();
    await heading('Settings').waitFor();
    expect(await ownerSession()).not.toBeNull();
  });

  test('branches: the current primary one is marked, a new one is created trimmed and can be switched to', async () => {
    await openSettings('Branches');
    const rows = page.getByRole('list', { name: 'Branches' }).getByRole('listitem');
    await rows.first().waitFor();
    expect(await rows.allInnerTexts()).toEqual([expect.stringMatching(/^Blue Lagoon Farms\s*Primary\s*Active\s*No address$/)]);
    expect(await rows.first().getByRole('button').count()).toBe(0);

    await button('Create New Branch').click();
    const create = dialog('Create New Branch');
    await create.waitFor();
    await expectToast('Branch name is required', 'error', () => create.getByRole('button', { name: 'Create New Branch' }).click());
    await create.getByLabel('Branch Company Name *').fill('   ');
    await expectToast('Branch name is required', 'error', () => create.getByRole('button', { name: 'Create New Branch' }).click());
    await create.getByLabel('Branch Company Name *').fill('  Harbour Ponds  ');
    await create.getByLabel('Branch Phone Number').fill(' 0100 ');
    await expectToast('Branch "Harbour Ponds" created', 'success', () =>
      create.getByRole('button', { name: 'Create New Branch' }).click(),
    );
    await create.waitFor({ state: 'detached' });
    await expect.poll(() => rows.count()).toBe(2);
    expect(await rows.nth(1).innerText()).toMatch(/^Harbour Ponds\s*No address • 0100\s*Switch$/);
    expect(await readStore(page, `FishPondRegistry_${ownerId}`, 'branches')).toEqual([
      expect.objectContaining({ id: 1, isPrimary: true }),
      expect.objectContaining({ id: 2, name: 'Harbour Ponds', address: '', phone: '0100', email: '', isPrimary: false }),
    ]);
    expect(await page.evaluate((id) => localStorage.getItem(`fp.currentBranchId.${id}`), ownerId)).toBe('1');

    // The dialog opens empty again.
    await button('Create New Branch').click();
    expect(await create.getByLabel('Branch Company Name *').inputValue()).toBe('');
    await create.getByRole('button', { name: 'Cancel' }).click();

    await rows.nth(1).getByRole('button', { name: /^Switch/ }).click();
    await page.getByRole('heading', { name: 'Harbour Ponds' }).first().waitFor();
    await openSettings('Branches');
    await rows.nth(1).waitFor();
    expect(await rows.nth(1).innerText()).toMatch(/Harbour Ponds\s*Active/);
    await rows.first().getByRole('button', { name: /^Switch/ }).click();
    await page.getByRole('heading', { name: company }).first().waitFor();
  });

  test('staff: the username loses its blanks as typed, only free branches are offered, short passwords are refused', async () => {
    await openSettings('Staff Management');
    await heading('Branch Staff Accounts').waitFor();
    await page.getByText('No staff accounts yet.', { exact: true }).waitFor();

    await button('Add Staff').click();
    const add = dialog('Add Branch Staff');
    await add.getByLabel('Username').pressSequentially('North Farm');
    expect(await add.getByLabel('Username').inputValue()).toBe('NorthFarm');
    await add.getByLabel('Password').fill('abc');
    await page.getByRole('combobox', { name: 'Assign to Branch' }).click();
    expect(await page.getByRole('option').allTextContents()).toEqual(['Blue Lagoon Farms (Primary)', 'Harbour Ponds']);
    await page.keyboard.press('Escape');
    await choose('Assign to Branch', 'Harbour Ponds');
    await page.getByRole('combobox', { name: 'Assign to Branch' }).filter({ hasText: 'Harbour Ponds' }).waitFor();
    await expectToast('Password must be at least 4 characters', 'error', () => add.getByRole('button', { name: 'Create Staff' }).click());
    expect(await add.isVisible()).toBe(true);
    await add.getByLabel('Password').fill('pond');
    await expectToast('Staff account created', 'success', () => add.getByRole('button', { name: 'Create Staff' }).click());
    await add.waitFor({ state: 'detached' });

    const rows = page.getByRole('list', { name: 'Staff accounts' }).getByRole('listitem');
    await rows.first().waitFor();
    expect(await rows.first().innerText()).toMatch(/^northfarm\s*Branch: Harbour Ponds\s*Reset password$/);
    const stored = (await readStore(page, 'FishPondStaffRegistry', 'staff')) as Record<string, unknown>[];
    expect(stored).toEqual([
      expect.objectContaining({ ownerUserId: ownerId, username: 'northfarm', branchId: 2, branchName: 'Harbour Ponds' }),
    ]);
    expect(String(stored[0]!.passwordHash)).not.toContain('pond');

    // The only free branch is the primary one; once it is taken nothing is left to offer.
    await button('Add Staff').click();
    expect(await add.getByLabel('Username').inputValue()).toBe('');
    await add.getByLabel('Username').fill('kim');
    await add.getByLabel('Password').fill('kim-pass');
    await page.getByRole('combobox', { name: 'Assign to Branch' }).click();
    expect(await page.getByRole('option').allTextContents()).toEqual(['Blue Lagoon Farms (Primary)']);
    await page.keyboard.press('Escape');
    await choose('Assign to Branch', 'Blue Lagoon Farms (Primary)');
    await expectToast('Staff account created', 'success', () => add.getByRole('button', { name: 'Create Staff' }).click());
    await expect.poll(() => rows.count()).toBe(2);

    await button('Add Staff').click();
    await add.getByText('Every branch already has one staff account.', { exact: true }).waitFor();
    expect(await page.getByRole('combobox', { name: 'Assign to Branch' }).isDisabled()).toBe(true);
    await add.getByLabel('Username').fill('third');
    await add.getByLabel('Password').fill('third-pass');
    await expectToast('Fill in username, password, and branch', 'error', () => add.getByRole('button', { name: 'Create Staff' }).click());
    await add.getByRole('button', { name: 'Cancel' }).click();
  });

  test('staff: a password reset refuses three characters and keeps the dialog open', async () => {
    await openSettings('Staff Management');
    await page.getByRole('button', { name: /^Reset password/ }).first().click();
    const reset = dialog('Reset password for northfarm');
    await reset.waitFor();
    expect(await reset.getByRole('button', { name: 'Update' }).isDisabled()).toBe(true);
    await reset.getByLabel('New Password').fill('abc');
    await expectToast('Password must be at least 4 characters', 'error', () => reset.getByRole('button', { name: 'Update' }).click());
    expect(await reset.isVisible()).toBe(true);
    await reset.getByLabel('New Password').fill('farm-4321');
    await expectToast('Password reset', 'success', () => reset.getByRole('button', { name: 'Update' }).click());
    await reset.waitFor({ state: 'detached' });
  });

  test('the profile is sent as typed and the branch copy written trimmed with the account e-mail', async () => {
    await openSettings();
    await page.getByText('Kenya', { exact: true }).waitFor();
    await button('Edit Profile').click();
    const edit = dialog('Edit Company Profile');
    expect(await edit.getByLabel('Email (read-only)').inputValue()).toBe(email);
    expect(await edit.getByLabel('Email (read-only)').isEditable()).toBe(false);
    expect(await edit.getByLabel('Company Name').inputValue()).toBe(company);
    await edit.getByLabel('Company Name').fill('  North Farm Co  ');
    await edit.getByLabel('Phone Number').fill(' +1 555 0100 ');
    await edit.getByLabel('Country').fill('Atlantis');
    await edit.getByLabel('Address').fill('  7 Lake Rd  ');
    await expectToast('Profile updated', 'success', () => edit.getByRole('button', { name: 'Save Changes' }).click());
    await edit.waitFor({ state: 'detached' });
    expect(await profilePairs()).toEqual([
      ['Representative Name', 'Ada Reed'],
      ['Company Name', 'North Farm Co'],
      ['Email', email],
      ['Phone Number', '+1 555 0100'],
      ['Country', 'Atlantis'],
      ['Role', 'President'],
      ['Annual Gross Revenue', '$0 - $50,000'],
      ['Address', '7 Lake Rd'],
    ]);

    const token = JSON.parse((await ownerSession())!).access_token as string;
    const res = await fetch(`${authd.url}/auth/v1/user`, { headers: { apikey: authd.key, authorization: `Bearer ${token}` } });
    const user = (await res.json()) as { user_metadata: Record<string, string> };
    expect(user.user_metadata).toMatchObject({
      company_name: '  North Farm Co  ',
      contact_phone: ' +1 555 0100 ',
      country: 'Atlantis',
      address: '  7 Lake Rd  ',
      representative_name: 'Ada Reed',
    });
    expect(await readStore(page, `FishPondDB_${ownerId}_1`, 'settings')).toEqual([
      { id: 1, companyName: 'North Farm Co', address: '7 Lake Rd', phone: '+1 555 0100', email },
    ]);
    // Only the current branch's copy is written.
    expect(await readStore(page, `FishPondDB_${ownerId}_2`, 'settings')).toEqual([]);
  });

  test('language: the heading and the translated tab labels follow the choice at once', async () => {
    await openSettings('Languages');
    await page.getByLabel('Display language').click();
    const options = page.getByRole('option');
    expect(await options.count()).toBe(13);
    expect(await options.first().textContent()).toBe('EnglishEnglish');
    await page.keyboard.press('Escape');
    await choose('Display language', /Deutsch/);
    await heading('Einstellungen').waitFor();
    expect(await page.getByRole('tab').allTextContents()).toEqual([
      'Firmenprofil', 'Passwort ändern', 'Filialen', 'Mitarbeiter', 'Wasser & Fütterung', 'Sprachen', 'Lokale Sicherung',
    ]);
    expect(await page.evaluate(() => localStorage.getItem('fp.language'))).toBe('de');
    // On a right-to-left page the tab row and the pick lists run right to left as well.
    // The label follows the language too.
    await choose('Anzeigesprache', /العربية/);
    await heading('الإعدادات').waitFor();
    expect(await page.getByRole('tablist').evaluate((list) => getComputedStyle(list).direction)).toBe('rtl');
    if (shots) await page.screenshot({ path: join(shots, 'settings-language-rtl-1280.png') });
    await choose('لغة العرض', /^English/);
    await heading('Settings').waitFor();
  });

  test('in an 800 px window every tab fits the row beside the sidebar, without scrolling sideways', async () => {
    await page.setViewportSize({ width: 800, height: 600 });
    try {
      await openSettings();
      await page.getByText(email, { exact: true }).waitFor();
      const row = page.getByTestId('settings-tab-row');
      const [scrollWidth, clientWidth] = await row.evaluate((el) => [el.scrollWidth, el.clientWidth]);
      expect(scrollWidth).toBeLessThanOrEqual(clientWidth);
      // Nor does the page itself.
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(800);
      if (shots) await page.screenshot({ path: join(shots, 'settings-profile-800.png') });
      await tab('Local Backup').click();
      expect(await tab('Local Backup').getAttribute('aria-selected')).toBe('true');
      expect(await row.evaluate((el) => el.scrollLeft)).toBe(0);
      if (shots) {
        await tab('Branches').click();
        await page.getByRole('list', { name: 'Branches' }).waitFor();
        await page.screenshot({ path: join(shots, 'settings-branches-800.png') });
        await tab('Staff Management').click();
        await button('Add Staff').click();
        await page.screenshot({ path: join(shots, 'settings-add-staff-800.png') });
        await page.keyboard.press('Escape');
        await tab('Languages').click();
        await page.getByLabel('Display language').click();
        await page.screenshot({ path: join(shots, 'settings-language-800.png') });
        await page.keyboard.press('Escape');
      }
    } finally {
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });

  test('without a connection: dashes, the staff card, and failures that change nothing', async () => {
    const settingBefore = await readStore(page, `FishPondDB_${ownerId}_1`, 'settings');
    await page.route(`${authd.url}/**`, (route) => route.abort('internetdisconnected'));
    try {
      await openSettings();
      await expect.poll(profilePairs).toEqual([
        ['Representative Name', '—'], ['Company Name', '—'], ['Email', '—'], ['Phone Number', '—'],
        ['Country', '—'], ['Role', '—'], ['Annual Gross Revenue', '—'], ['Address', '—'],
      ]);
      await button('Edit Profile').click();
      const edit = dialog('Edit Company Profile');
      await edit.getByLabel('Company Name').fill('Offline Farm');
      const toasts = page.locator('[data-sonner-toast][data-type="error"]');
      const before = await toasts.count();
      await edit.getByRole('button', { name: 'Save Changes' }).click();
      await expect.poll(() => toasts.count()).toBeGreaterThan(before);
      expect((await toasts.last().textContent())?.trim()).not.toBe('');
      expect(await edit.getByLabel('Company Name').inputValue()).toBe('Offline Farm');
      await edit.getByRole('button', { name: 'Cancel' }).click();
      expect(await readStore(page, `FishPondDB_${ownerId}_1`, 'settings')).toEqual(settingBefore);

      await tab('Change Password').click();
      await page.getByLabel('Current Password').fill(password);
      await page.getByLabel('New Password', { exact: true }).fill('offline-pass-3');
      await page.getByLabel('Confirm New Password').fill('offline-pass-3');
      await expectToast('Not signed in', 'error', () => button('Update Password').click());

      await tab('Staff Management').click();
      await page.getByText('Sign in as the business owner to manage branch staff accounts.', { exact: true }).waitFor();
      expect(await button('Add Staff').count()).toBe(0);
    } finally {
      await page.unroute(`${authd.url}/**`);
    }
    expect(await serviceAccepts(password)).toBe(true);
  });

  test('a staff account made here signs in on the sign-in screen after the owner signs out', async () => {
    await openSettings();
    await button('Sign out').click();
    await button('Sign In as Owner').waitFor();
    expect(await ownerSession()).toBeNull();
    await tab('Branch Staff').click();
    await page.getByLabel('Username', { exact: true }).fill('NorthFarm');
    await page.getByLabel('Password', { exact: true }).fill('farm-4321');
    await button('Sign In as Staff').click();
    await page.getByText('Logged in as', { exact: false }).first().waitFor({ timeout: 20_000 });
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('fp.staffSession')))!)).toEqual({
      staffId: 1, username: 'northfarm', ownerUserId: ownerId, branchId: 2, branchName: 'Harbour Ponds',
    });
    await page.getByRole('heading', { name: 'Harbour Ponds' }).first().waitFor();
  });
});
