// Sign-in screen journeys in Chromium against the served bundle and a real pondwise-authd:
// sign-up with the e-mailed code, the first branch it leads to, password reset, staff sign-in.
import { randomBytes } from 'node:crypto';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { hashPassword } from '../../ui/accounts/password-hash';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { readStore, startTestAuthd } from './support/app';
import { repoRoot, startServe, type ServedBundle } from './support/serve';

const screenshots = join(repoRoot, 'build', 'e2e-screenshots');

// Where the owner service keeps its session in localStorage.
const OWNER_SESSION_KEY = 'sb-owner-auth-token';

const email = `owner-${Date.now()}-${randomBytes(3).toString('hex')}@example.com`;
const firstPassword = 'first-pass-1';
const newPassword = 'second-pass-2';
const company = 'Blue Heron Ponds';

let authd: RunningAuthd;
let served: ServedBundle;
let owner: LaunchedBrowser;
const extraBrowsers: LaunchedBrowser[] = [];

beforeAll(async () => {
  authd = await startTestAuthd();
  served = await startServe();
  owner = await launchChromium();
  await mkdir(screenshots, { recursive: true });
});

afterAll(async () => {
  for (const b of [owner, ...extraBrowsers]) await b?.close();
  await served?.stop();
  await authd?.stop();
});

// Picks an entry of a pick list. On a loaded machine a click can land while the list is still
// opening and be taken for the end of the opening press; the list then stays open, so close it
// and pick again.
async function choose(page: Page, list: string, entry: string): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    await page.getByRole('combobox', { name: list }).click();
    await page.getByRole('option', { name: entry }).click();
    try {
      await page.getByRole('listbox').waitFor({ state: 'hidden', timeout: 3000 });
      break;
    } catch (e) {
      if (attempt === 3) throw e;
      await page.keyboard.press('Escape');
    }
  }
  await page.getByRole('combobox', { name: list }).filter({ hasText: entry }).waitFor();
}
const visible = (page: Page, text: string) => page.getByText(text, { exact: true }).first().waitFor({ state: 'visible' });
const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ state: 'visible' });
/** The notice is on screen now, exactly once, as a success. */
async function shownOnce(page: Page, text: string) {
  // One look at the notification area, so a notice closing meanwhile cannot skew the count.
  const tones = await page.waitForFunction(
    (wanted) => {
      const found = [...document.querySelectorAll('[data-sonner-toast]')].filter((el) => el.textContent?.includes(wanted));
      return found.length > 0 && found.map((el) => el.getAttribute('data-type'));
    },
    text,
    { timeout: 10_000 },
  );
  expect(await tones.jsonValue()).toEqual(['success']);
}
const focusedLabel = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null);
const cellValues = (page: Page) =>
  page.getByRole('group', { name: 'Verification code' }).locator('input').evaluateAll((cells) =>
    cells.map((c) => (c as HTMLInputElement).value).join(''),
  );
const headerTitle = (page: Page) => page.locator('header h2').first();

/** Pastes text into an element the way a clipboard paste arrives in the page. */
async function pasteInto(page: Page, selector: string, text: string) {
  await page.locator(selector).focus();
  await page.locator(selector).evaluate((el, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

/** The first settings record and the branches of the active owner, read straight from IndexedDB. */
async function readOwnerStores(page: Page) {
  const { userId, branchId } = await page.evaluate(() => {
    const userId = localStorage.getItem('fp.activeUserId');
    return { userId, branchId: Number(localStorage.getItem(`fp.currentBranchId.${userId}`)) };
  });
  return {
    userId,
    branchId,
    branches: (await readStore(page, `FishPondRegistry_${userId}`, 'branches')) as { id: number; name: string }[],
    settings: (await readStore(page, `FishPondDB_${userId}_${branchId}`, 'settings')) as Record<string, unknown>[],
  };
}

describe('owner sign-up', () => {
  test('a new owner verifies the mailed code and lands on the dashboard of a first branch named after the company', { timeout: 120_000 }, async () => {
    const { page } = owner;
    const warnings: string[] = [];
    page.on('console', (m) => {
      if (m.type() === 'warning') warnings.push(m.text());
    });
    // Opened at a deep address (a bookmark of the last owner's screen): the new owner still lands on the dashboard.
    await page.goto(`${served.url}/register/items`);
    await page.getByRole('tab', { name: 'Sign Up' }).click();
    await page.getByLabel('Name *', { exact: true }).fill('Ada Marsh');
    await page.getByLabel('Email *', { exact: true }).fill(email);
    await page.getByLabel('Password *', { exact: true }).fill(firstPassword);
    await page.getByLabel('Confirm Password *', { exact: true }).fill(firstPassword);
    await page.getByLabel('Company Name *', { exact: true }).fill(`  ${company}  `);
    await page.getByLabel('Phone Number', { exact: true }).fill(' +254 700 000 000 ');
    const create = page.getByRole('button', { name: 'Create Account' });
    expect(await create.isDisabled()).toBe(true); // no country, role or revenue yet

    await page.getByRole('combobox', { name: 'Country *' }).click();
    await page.getByPlaceholder('Search country...').fill('nga');
    await page.getByRole('option', { name: 'Nigeria' }).click();
    await choose(page, 'Role *', 'Founder / Owner');
    await choose(page, 'Annual Gross Revenue *', '$50,000 - $200,000');
    await create.click();

    await visible(page, 'Verify your email');
    await toast(page, 'Account created. Enter the 6-digit code sent to your email.');
    expect(await page.getByRole('button', { name: 'Resend Code' }).isDisabled()).toBe(true);
    const status = await page.getByText(/^Resend available in 0:\d\d$/).textContent();
    expect(Number(status?.slice(-2))).toBeGreaterThan(40); // counting down from a minute
    expect(await focusedLabel(page)).toBe('Digit 1 of 6');
    // The immediate sign-in failed as unconfirmed, which is expected and not worth a warning.
    expect(warnings.filter((w) => w.includes('[signup]'))).toEqual([]);

    const code = authd.lastCode(email, 'signup');
    const wrong = code.replace(/\d/g, (d) => String((Number(d) + 1) % 10));
    await page.keyboard.type(wrong); // the sixth digit verifies by itself
    await toast(page, 'Token has expired or is invalid');
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Digit 1 of 6');
    expect(await cellValues(page)).toBe('');

    // A code pasted with a dash into the fourth cell spreads over all six and verifies at once.
    await pasteInto(page, '[aria-label="Digit 4 of 6"]', `${code.slice(0, 3)}-${code.slice(3)}`);
    await headerTitle(page).filter({ hasText: company }).waitFor({ timeout: 20_000 });
    expect(new URL(page.url()).pathname).toBe('/');
    // Raised as the page reloaded into the new branch, the notice is shown by the page that follows, once.
    await shownOnce(page, 'Email verified');

    const stores = await readOwnerStores(page);
    expect(stores.branches).toEqual([expect.objectContaining({ id: stores.branchId, name: company })]);
    expect(stores.settings).toEqual([
      expect.objectContaining({ companyName: company, phone: '+254 700 000 000', email }),
    ]);
  });

  test('opening /auth with an owner session goes straight to the application', async () => {
    const { page } = owner;
    await page.goto(`${served.url}/auth`);
    await page.waitForURL((url) => url.pathname === '/');
    await headerTitle(page).filter({ hasText: company }).waitFor();
  });
});

describe('password reset', () => {
  test('a recovery code keeps the reset screen, and the new password signs in afterwards', async () => {
    const fresh = await launchChromium();
    extraBrowsers.push(fresh);
    const { page } = fresh;
    await page.goto(`${served.url}/auth`);
    await page.getByLabel('Email', { exact: true }).fill(email);
    await page.getByRole('button', { name: 'Forgot password?' }).click();
    await visible(page, 'Reset Password');
    expect(await page.getByLabel('Email', { exact: true }).inputValue()).toBe(email);
    await page.getByRole('button', { name: 'Send Code' }).click();
    await toast(page, 'A 6-digit code was sent to your email');

    // Set a mark on this page load: a reload or a switch to the application would lose it.
    await page.evaluate(() => ((window as unknown as { resetMark: number }).resetMark = 1));
    await page.getByLabel('Verification Code', { exact: true }).fill(authd.lastCode(email, 'recovery'));
    await page.getByRole('button', { name: 'Verify Code' }).click();
    await toast(page, 'Code verified');
    await visible(page, 'Choose a new password for your account.');
    await page.waitForTimeout(1500); // give a wrongly triggered reload time to happen
    expect(await page.evaluate(() => (window as unknown as { resetMark?: number }).resetMark)).toBe(1);
    expect(await page.getByText('This software works in offline mode').count()).toBe(0);
    await visible(page, 'Choose a new password for your account.');

    await page.getByLabel('New Password', { exact: true }).fill(newPassword);
    await page.getByLabel('Confirm New Password', { exact: true }).fill(newPassword);
    await page.getByRole('button', { name: 'Update Password' }).click();
    await toast(page, 'Password reset successful');
    await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor();
    expect(await page.getByRole('tab', { name: 'Sign In' }).getAttribute('aria-selected')).toBe('true');
    expect(await page.getByLabel('Email', { exact: true }).inputValue()).toBe(email);
    expect(await page.evaluate((key) => localStorage.getItem(key), OWNER_SESSION_KEY)).toBeNull();

    await page.getByLabel('Password', { exact: true }).fill(firstPassword);
    await page.getByRole('button', { name: 'Sign In as Owner' }).click();
    await toast(page, 'Invalid login credentials');

    await page.getByLabel('Password', { exact: true }).fill(newPassword);
    await page.getByRole('button', { name: 'Sign In as Owner' }).click();
    await headerTitle(page).filter({ hasText: company }).waitFor({ timeout: 20_000 });
  });
});

describe('an account service that never answers', () => {
  test('an expired session waits for one renewal only, then the sign-in screen says why and retries', { timeout: 120_000 }, async () => {
    for (const viewport of [{ width: 800, height: 600 }, { width: 1280, height: 800 }]) {
      const fresh = await launchChromium({ viewport });
      extraBrowsers.push(fresh);
      const { page } = fresh;
      await page.goto(`${served.url}/robots.txt`);
      await page.evaluate((key) => {
        const expired = Math.floor(Date.now() / 1000) - 60;
        const user = { id: 'owner-gone', aud: 'authenticated', app_metadata: {}, user_metadata: {}, created_at: '2026-01-01T00:00:00Z' };
        localStorage.setItem(key, JSON.stringify({ access_token: 'a.b.c', refresh_token: 'not-a-token', expires_in: 3600, expires_at: expired, token_type: 'bearer', user }));
        localStorage.setItem('fp.activeUserId', 'owner-gone');
      }, OWNER_SESSION_KEY);
      // The service takes each renewal and never answers it; the page gives up on it at its limit.
      await page.route('**/auth/v1/token?grant_type=refresh_token', () => undefined);
      let givenUp = 0;
      page.on('requestfailed', (request) => void (request.url().includes('grant_type=refresh_token') && givenUp++));
      await page.goto(`${served.url}/`);
      const notice = page.getByRole('alert').filter({ hasText: 'The account service did not answer' });
      await notice.waitFor({ timeout: 60_000 });
      // The page reloads once the session is lost; the reloaded one shows the sign-in screen
      // without waiting out a renewal of its own.
      expect(givenUp).toBe(1);
      await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor();
      await page.screenshot({ path: join(screenshots, `signin-unanswered-${viewport.width}x${viewport.height}.png`) });

      // Answered at last (the service refuses the old token): the notice goes, and so does the kept session.
      await page.unroute('**/auth/v1/token?grant_type=refresh_token');
      await notice.getByRole('button', { name: 'Try again' }).click();
      await notice.waitFor({ state: 'detached', timeout: 30_000 });
      expect(await page.evaluate((key) => localStorage.getItem(key), OWNER_SESSION_KEY)).toBeNull();
      await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor();
      await fresh.close();
    }
  });
});

describe('staff sign-in', () => {
  test('a staff member of the owner signs in without the hosted service and works in that branch', async () => {
    const { page } = owner;
    await page.goto(`${served.url}/`);
    await headerTitle(page).filter({ hasText: company }).waitFor();
    const { userId, branchId } = await readOwnerStores(page);

    // Staff accounts are made by the owner in Settings; here the record is written as that
    // screen writes it, with the hash of the program's own password hashing.
    const passwordHash = await hashPassword('pond-1234');
    await page.evaluate(
      async (account) => {
        await new Promise<void>((ok, fail) => {
          const open = indexedDB.open('FishPondStaffRegistry', 1);
          open.onupgradeneeded = () => {
            const staff = open.result.createObjectStore('staff', { keyPath: 'id', autoIncrement: true });
            for (const index of ['ownerUserId', 'username', 'branchId', 'createdAt']) staff.createIndex(index, index);
          };
          open.onerror = () => fail(open.error);
          open.onsuccess = () => {
            const tx = open.result.transaction('staff', 'readwrite');
            tx.objectStore('staff').add(account);
            tx.oncomplete = () => {
              open.result.close();
              ok();
            };
            tx.onerror = () => fail(tx.error);
          };
        });
      },
      { ownerUserId: userId, username: 'pond-keeper', passwordHash, branchId, branchName: company, createdAt: Date.now() },
    );
    // The owner leaves this machine; the staff member has no hosted account to reach.
    await page.evaluate((key) => localStorage.removeItem(key), OWNER_SESSION_KEY);
    await page.goto(`${served.url}/auth`);

    await page.getByRole('tab', { name: 'Branch Staff' }).click();
    await visible(page, 'Branch staff accounts are created by the business owner.');
    await page.getByLabel('Username', { exact: true }).fill('  Pond-Keeper ');
    await page.getByLabel('Password', { exact: true }).fill('wrong-one');
    await page.getByRole('button', { name: 'Sign In as Staff' }).click();
    await toast(page, 'Invalid username or password');
    expect(await page.evaluate(() => localStorage.getItem('fp.staffSession'))).toBeNull();

    await page.getByLabel('Password', { exact: true }).fill('pond-1234');
    await page.getByRole('button', { name: 'Sign In as Staff' }).click();
    await page.getByText('Logged in as', { exact: false }).first().waitFor({ timeout: 20_000 });
    await headerTitle(page).filter({ hasText: company }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
    const session = JSON.parse((await page.evaluate(() => localStorage.getItem('fp.staffSession'))) ?? 'null');
    expect(session).toMatchObject({ username: 'pond-keeper', ownerUserId: userId, branchId, branchName: company });
  });
});
