// The frame as a staff member sees it, and the narrow-window sidebar, in Chromium.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';
import { countLoads, readStore, startTestAuthd } from './support/app';

let authd: RunningAuthd;
let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;
const staffOwner = `owner-${Date.now()}`;
const session = { staffId: 3, username: 'kim', ownerUserId: staffOwner, branchId: 1, branchName: 'East Gate' };

const heading = (name: string) => page.getByRole('heading', { name, exact: true });

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1366, height: 768 } });
  page = browser.page;
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await authd?.stop();
});

describe('staff session', () => {
  test('opens the owner data of the staff session, without Settings or branch switcher', async () => {
    // A staff member signed in earlier on this machine: only the stored session is there.
    // Seeded from a document of the origin that runs no app, so no screen reacts to it mid-way.
    await page.goto(`${served.url}/robots.txt`);
    await page.evaluate((s) => localStorage.setItem('fp.staffSession', JSON.stringify(s)), session);
    const loads = countLoads(page);
    await page.goto(`${served.url}/feed`);
    await heading('Feed Allocation').waitFor();

    expect(await page.evaluate(() => localStorage.getItem('fp.activeUserId'))).toBe(staffOwner);
    expect(await page.getByText('Logged in as kim · Branch: East Gate').isVisible()).toBe(true);
    expect(await page.getByRole('link', { name: 'Settings' }).count()).toBe(0);
    expect(await page.getByRole('link', { name: 'Report' }).isVisible()).toBe(true);
    expect(await page.getByRole('button', { name: /switch branch/ }).count()).toBe(0);
    // No owner account can be fetched, so the first branch of that owner is the fallback one.
    expect(await heading('Main Branch').isVisible()).toBe(true);
    expect(await readStore(page, `FishPondRegistry_${staffOwner}`, 'branches')).toEqual([
      expect.objectContaining({ id: 1, name: 'Main Branch', isPrimary: true }),
    ]);
    // The goto, the reload for the new active user and the one after creating the branch; the
    // screen can be drawn before the last load event arrives (late on a busy machine), so let it
    // come, and any stray one after it.
    await expect.poll(() => loads.count, { timeout: 15_000 }).toBeGreaterThanOrEqual(3);
    await page.waitForLoadState('load');
    await page.waitForTimeout(500);
    expect(loads.count).toBe(3);
  });

  test('/settings sends a staff member home', async () => {
    await page.goto(`${served.url}/settings`);
    await heading('Dashboard').waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
  });

  test('in a narrow window the sidebar is a sheet that closes after choosing an entry', async () => {
    await page.setViewportSize({ width: 700, height: 600 });
    expect(await page.getByRole('link', { name: 'Sales' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Toggle Sidebar' }).click();
    const sheet = page.getByRole('dialog', { name: 'Sidebar' });
    await sheet.waitFor();
    expect(await sheet.getAttribute('aria-describedby').then((id) => page.locator(`#${id}`).textContent())).toBe(
      'Displays the mobile sidebar.',
    );
    await sheet.getByRole('link', { name: 'Sales' }).click();
    await heading('Sales').waitFor();
    await sheet.waitFor({ state: 'detached' });
    await page.setViewportSize({ width: 1366, height: 768 });
  });

  test('signing out of the staff session returns to the sign-in screen at /auth', async () => {
    await page.getByRole('button', { name: 'Sign out' }).click();
    await page.getByRole('button', { name: 'Sign In as Owner' }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/auth');
    expect(await page.evaluate(() => [localStorage.getItem('fp.staffSession'), localStorage.getItem('fp.activeUserId')])).toEqual([
      null,
      null,
    ]);
  });
});
