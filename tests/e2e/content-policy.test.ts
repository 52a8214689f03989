// The content policy in Chromium against the served bundle: sent as a header as well as written in
// the page, nothing of the app trips it, markup typed into a form stays text, and an injected
// inline script or event handler is refused and reported. (The window's check is in
// host-window.test.ts.)
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchChromium, type LaunchedBrowser } from './support/browser';
import { startServe, type ServedBundle } from './support/serve';

let served: ServedBundle;
let browser: LaunchedBrowser;
let page: Page;

interface Violation {
  directive: string;
  blocked: string;
}

beforeAll(async () => {
  served = await startServe();
  browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
  page = browser.page;
  // Listens from the first moment of every page, before any of the app's own code.
  await page.addInitScript(() => {
    const seen: { directive: string; blocked: string }[] = [];
    (window as unknown as { violations: typeof seen }).violations = seen;
    document.addEventListener('securitypolicyviolation', (e) =>
      seen.push({ directive: e.effectiveDirective, blocked: e.blockedURI }),
    );
  });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

const violations = () => page.evaluate(() => (window as unknown as { violations: Violation[] }).violations);
const pwned = () => page.evaluate(() => (window as unknown as { pwned?: string }).pwned ?? null);

describe('content policy', () => {
  test('the served page sends the policy of its meta element as a header, with framing forbidden', async () => {
    const res = await fetch(`${served.url}/register/items`);
    const html = await res.text();
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)"/.exec(html)?.[1].replaceAll('&#39;', "'");
    expect(meta).toContain("script-src 'self'");
    expect(meta).toMatch(/connect-src 'self' http:\/\/127\.0\.0\.1:\d+/);
    expect(res.headers.get('content-security-policy')).toBe(`${meta}; frame-ancestors 'none'`);
    // Scripts and style sheets are not pages: they carry no policy of their own.
    const script = /src="(\/assets\/[^"]+\.js)"/.exec(html)![1];
    expect((await fetch(`${served.url}${script}`)).headers.get('content-security-policy')).toBeNull();
  });

  test('markup typed into a form is shown as text and runs nothing, and the app trips nothing', async () => {
    // A staff member of this machine, so the registers open without the hosted service.
    await page.goto(`${served.url}/robots.txt`);
    await page.evaluate(() =>
      localStorage.setItem(
        'fp.staffSession',
        JSON.stringify({ staffId: 1, username: 'kim', ownerUserId: `owner-policy`, branchId: 1, branchName: 'Main' }),
      ),
    );
    await page.goto(`${served.url}/register/vendors`);
    await page.getByRole('heading', { name: 'Register Vendors', exact: true }).waitFor();

    const name = `<img src=x onerror="window.pwned='img'">`;
    const address = `<script>window.pwned='script'</script>`;
    await page.getByRole('button', { name: 'New Vendor' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.waitFor();
    await dialog.getByLabel('Vendor Name').fill(name);
    await dialog.getByLabel('Address').fill(address);
    // A pick list inside a dialog: both lock the page's scrolling with a style element of their own.
    await dialog.getByRole('combobox', { name: 'Calling code' }).click();
    await page.getByRole('listbox').waitFor();
    await page.screenshot({ path: '/tmp/pondwise-policy-dialog-1280.png' });
    await page.keyboard.press('Escape');
    await dialog.getByLabel('Phone Number').fill('8012345678');
    await dialog.getByLabel('Email').fill('x@example.test');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });

    const row = page.getByRole('row').filter({ hasText: name });
    await row.waitFor();
    expect(await row.getByText(address).count()).toBe(1);
    expect(await page.locator('img[src="x"], script:not([src])').count()).toBe(0);
    expect(await pwned()).toBeNull();
    // Sign-in screen, layout, dialog, pick list and notices all came up without one refusal.
    expect(await violations()).toEqual([]);
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: '/tmp/pondwise-policy-vendors-800.png' });
  });

  test('an inline script or event handler put into the page is refused and reported', async () => {
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = "window.pwned = 'inline script'";
      document.body.append(script);
      document.body.insertAdjacentHTML('beforeend', `<img src="data:," onload="window.pwned='handler'">`);
    });
    await page.waitForFunction(() => (window as unknown as { violations: unknown[] }).violations.length >= 2);
    expect(await violations()).toEqual(
      expect.arrayContaining([
        { directive: 'script-src-elem', blocked: 'inline' },
        { directive: 'script-src-attr', blocked: 'inline' },
      ]),
    );
    expect(await pwned()).toBeNull();
  });
});
