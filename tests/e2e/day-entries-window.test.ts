// The day's entries journey in the real desktop window under Xvfb, against a real authd: a pond's
// feed, dead fish and water typed with keys alone (Enter moving on from box to box), saved as one
// write, and taken back whole by the notification's Undo.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, signInOwnerInWindow, waitForToast, waitUntil } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let ownerId: string;
const email = uniqueEmail('day-window');
const password = 'window-secret-1';
const win = useWindow('day-entries-window');
const ENTER = '\uE007';

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, { company_name: 'Window Ponds' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

const database = () => `FishPondDB_${ownerId}_1`;
const box = (label: string) => `//*[@aria-label='${label}']`;
const focused = () => win.session.run<string | null>(`return document.activeElement?.getAttribute('aria-label') ?? null;`);
const counts = async () => Promise.all(['feed', 'deaths', 'waterReadings'].map(async (store) => (await win.readStore(database(), store)).length));

test("a farm hand types a pond's day with the keyboard and one Undo takes it back", async () => {
  const session = await win.open();
  await session.navigate('pondwise://localhost/feed');
  await signInOwnerInWindow(session, email, password);
  await win.until(`document.body.innerText.includes('Track feed used.')`, 'the feed screen');

  const t = Date.now() - 60_000;
  await win.putRecords(database(), 'items', [{ name: 'Pellets', weight: 25, unit: 'Kg', createdAt: t }]);
  await win.putRecords(database(), 'purchases', [
    { invoiceNumber: 'INV-1', itemId: 1, itemName: 'Pellets', unit: 'Kg', weight: 25, currency: 'USD', cost: 20, quantity: 4, sumCost: 80, sumWeight: 100, createdAt: t },
  ]);
  await win.putRecords(database(), 'ponds', [{ name: 'North', length: 20, width: 10, unit: 'm', createdAt: t }]);
  await win.putRecords(database(), 'products', [{ name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North', stockingWeight: 50, createdAt: t }]);

  await session.navigate('pondwise://localhost/day');
  await win.until(`!!document.querySelector("[aria-label='North feed item'] option[value='1']")`, 'the day sheet with its item');
  await session.type(box('North feed item'), 'P');
  await waitUntil(async () => (await session.run<string>(`return document.querySelector("[aria-label='North feed item']").value;`)) === '1', 'the item picked by its letter', 10_000);
  await session.type(box('North feed quantity'), `6${ENTER}`);
  // The pond's one stock was chosen ahead; Enter went on to it.
  expect(await focused()).toBe('North stock');
  await session.type(box('North dead fish'), `2${ENTER}`);
  expect(await focused()).toBe('North cause of death');
  await session.type(box('North dissolved oxygen'), `3.1${ENTER}`);
  expect(await focused()).toBe('North ph');
  await session.click(byText('button', 'Save day'));
  expect(await waitForToast(session, "Saved the day's entries of 1 pond: 1 feed allocation, 1 death record, 1 water reading.")).toBe('success');
  expect(await counts()).toEqual([1, 1, 1]);

  await session.click(`//*[@data-sonner-toast]//button[normalize-space()='Undo']`);
  await waitUntil(async () => (await counts()).every((n) => n === 0), 'the day taken back', 30_000);
});
