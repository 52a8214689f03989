// The frame as an owner sees it, in Chromium against the served bundle and a real authd.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { addRecord, countLoads, createOwner, readStore, signInAsOwner, startTestAuthd, uniqueEmail } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
let ownerId: string;
const email = uniqueEmail('owner');
const password = 'pond-secret-1';

const heading = (name: string) => page.getByRole('heading', { name, exact: true });
const sidebarLink = (name: string) => page.getByRole('link', { name, exact: true });

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1366, height: 768 } });
  page = browser.page;
  ownerId = await createOwner(authd, email, password, {
    company_name: '  Blue Lagoon Farms  ',
    address: ' 12 Reed Lane ',
    contact_phone: ' +44 20 7946 0000 ',
    representative_name: 'Ada',
  });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('owner journey', () => {
  test('without a session /register/items shows the sign-in screen and keeps the address', async () => {
    await page.goto(`${served.url}/register/items`);
    // The gate first shows its placeholder while it asks for a session; wait for its decision.
    await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor({ state: 'visible' });
    expect(new URL(page.url()).pathname).toBe('/register/items');
    expect(await page.getByRole('navigation').count()).toBe(0);
  });

  test('a notification raised on the sign-in screen shows at the top right', async () => {
    await signInAsOwner(page, email, 'not-the-password');
    const toast = page.locator('[data-sonner-toast]').first();
    await toast.waitFor();
    expect((await toast.textContent())?.trim()).not.toBe('');
    const box = (await toast.boundingBox())!;
    expect(box.y).toBeLessThan(100);
    expect(box.x + box.width).toBeGreaterThan(1366 - 100);
    expect(await toast.getAttribute('data-type')).toBe('error');
    await page.getByLabel('Password', { exact: true }).fill('');
  });

  test('signing in creates the first branch from the trimmed company name, with its settings record', async () => {
    await signInAsOwner(page, email, password);
    await heading('Blue Lagoon Farms').waitFor();
    await heading('Register Items').waitFor();

    const branches = await readStore(page, `FishPondRegistry_${ownerId}`, 'branches');
    expect(branches).toEqual([
      expect.objectContaining({ id: 1, name: 'Blue Lagoon Farms', address: '12 Reed Lane', phone: '+44 20 7946 0000', email, isPrimary: true }),
    ]);
    expect(await readStore(page, `FishPondDB_${ownerId}_1`, 'settings')).toEqual([
      { id: 1, companyName: 'Blue Lagoon Farms', address: '12 Reed Lane', phone: '+44 20 7946 0000', email },
    ]);
    expect(await page.evaluate(() => [localStorage.getItem('fp.activeUserId'), document.title])).toEqual([ownerId, 'PONDWISE']);
    // One branch: no switcher; an owner: Settings is offered.
    expect(await page.getByRole('button', { name: /switch branch/ }).count()).toBe(0);
    expect(await sidebarLink('Settings').isVisible()).toBe(true);
    expect(await page.getByText('This software works in offline mode').isVisible()).toBe(true);
  });

  test('/register redirects to /register/items without a new history entry', async () => {
    await page.goto(`${served.url}/`);
    await heading('Dashboard').waitFor();
    const before = await page.evaluate(() => history.length);
    await sidebarLink('Report').click();
    await heading('Report').waitFor();
    await page.evaluate(() => {
      history.pushState(null, '', '/register');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    await heading('Register Items').waitFor();
    expect(new URL(page.url()).pathname).toBe('/register/items');
    // Report and /register (replaced by /register/items): two entries, not three.
    expect(await page.evaluate(() => history.length)).toBe(before + 2);
    // The group was closed when the sidebar was first shown, and navigating does not open it.
    await page.getByRole('button', { name: 'Register', exact: true }).click();
    expect(await sidebarLink('Register Items').getAttribute('aria-current')).toBe('page');
  });

  test('an unknown path shows the 404 page inside the layout', async () => {
    await page.goto(`${served.url}/purchases`);
    await heading('Page not found').waitFor();
    expect(await page.getByText("The page you're looking for doesn't exist.").isVisible()).toBe(true);
    expect(await sidebarLink('Purchase').isVisible()).toBe(true);
    expect(await heading('Blue Lagoon Farms').isVisible()).toBe(true);
    await page.getByRole('link', { name: 'Go home' }).click();
    await heading('Dashboard').waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
  });

  test('the branch switcher appears with a second branch and switching reloads into it', async () => {
    await addRecord(page, `FishPondRegistry_${ownerId}`, 'branches', {
      name: 'Harbour Ponds', address: '', phone: '', email: '', isPrimary: false, createdAt: Date.now(),
    });
    await page.reload();
    const switcher = page.getByRole('button', { name: /switch branch/ });
    await switcher.waitFor();
    expect(await switcher.textContent()).toContain('Blue Lagoon Farms');
    await switcher.click();
    const rows = page.getByRole('option');
    // The owner's list ends with the view over every branch.
    expect(await rows.allTextContents()).toEqual(['Blue Lagoon FarmsPrimary', 'Harbour Ponds', 'All branches']);
    expect(await rows.first().getAttribute('aria-selected')).toBe('true');

    const loads = countLoads(page);
    await rows.nth(1).click();
    await heading('Harbour Ponds').waitFor();
    await page.waitForLoadState('load');
    expect(loads.count).toBe(1);
    expect(await page.evaluate((id) => localStorage.getItem(`fp.currentBranchId.${id}`), ownerId)).toBe('2');
  });

  test('a current branch that names no branch is cleared and the oldest one chosen within two reloads', async () => {
    await page.evaluate((id) => localStorage.setItem(`fp.currentBranchId.${id}`, '99'), ownerId);
    const loads = countLoads(page);
    await page.reload();
    await heading('Blue Lagoon Farms').waitFor();
    await page.waitForLoadState('load');
    await page.waitForTimeout(500);
    expect(loads.count).toBe(3); // the reload of the test, then at most two of the program
    expect(await page.evaluate((id) => localStorage.getItem(`fp.currentBranchId.${id}`), ownerId)).toBe('1');
  });

  test('the language choice translates the sidebar, sets the direction and survives a reload', async () => {
    await page.goto(`${served.url}/settings`);
    await page.getByRole('tab', { name: 'Languages' }).click();
    await page.getByLabel('Display language').click();
    await page.getByRole('option', { name: /Deutsch/ }).click();
    await heading('Einstellungen').waitFor();
    for (const name of ['Übersicht', 'Einkauf', 'Futterzuteilung', 'Verkauf', 'Bericht', 'Einstellungen']) {
      expect(await sidebarLink(name).isVisible(), name).toBe(true);
    }
    await page.reload();
    await sidebarLink('Futterzuteilung').waitFor();
    await page.getByRole('button', { name: /Register|Registrieren/ }).first().click();
    expect(await sidebarLink('Artikel erfassen').isVisible()).toBe(true);

    // The settings are German now too.
    await page.getByRole('tab', { name: 'Sprachen' }).click();
    await page.getByLabel('Anzeigesprache').click();
    await page.getByRole('option', { name: /العربية/ }).click();
    await heading('الإعدادات').waitFor();
    expect(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir])).toEqual(['ar', 'rtl']);
    await page.reload();
    await heading('الإعدادات').waitFor();
    expect(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir])).toEqual(['ar', 'rtl']);
    // Back to English for the remaining cases.
    await page.evaluate(() => localStorage.setItem('fp.language', 'en'));
  });

  test('with a stored staff session beside the owner, the owner stays active but Settings is closed', async () => {
    await page.evaluate(() =>
      localStorage.setItem(
        'fp.staffSession',
        JSON.stringify({ staffId: 7, username: 'kim', ownerUserId: 'someone-else', branchId: 1, branchName: 'East Gate' }),
      ),
    );
    await page.goto(`${served.url}/settings`);
    await heading('Dashboard').waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
    expect(await page.evaluate(() => localStorage.getItem('fp.activeUserId'))).toBe(ownerId);
    expect(await page.getByText('Logged in as kim · Branch: East Gate').isVisible()).toBe(true);
    expect(await sidebarLink('Settings').count()).toBe(0);
    expect(await page.getByRole('button', { name: /switch branch/ }).count()).toBe(0);
    await page.evaluate(() => localStorage.removeItem('fp.staffSession'));
  });

  test('the owner signing out ends in the sign-in screen with no active user', async () => {
    await page.goto(`${served.url}/settings`);
    await page.getByRole('button', { name: 'Sign out' }).click();
    await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('fp.activeUserId'))).toBeNull();
    expect(await page.getByRole('link', { name: 'Dashboard' }).count()).toBe(0);
  });
});
