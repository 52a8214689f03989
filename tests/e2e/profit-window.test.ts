// The profit and loss' main journey in the real desktop window under Xvfb, against a real authd: the
// worked harvest (₦1,870,000 earned on 850 kg; fingerlings, feed, labour and a third of the farm's
// power bill: ₦470,000) read on the Profit and Loss tab, and its PDF saved into the Downloads folder
// and read back.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { RunningAuthd } from '../../authd/tests/support/authd';
import { createOwner, startTestAuthd, uniqueEmail } from './support/app';
import { byText, signInOwnerInWindow, waitUntil } from './support/window';
import { useWindow } from './support/window-harness';

let authd: RunningAuthd;
let ownerId: string;
const email = uniqueEmail('profit-window');
const password = 'window-secret-1';
const win = useWindow('profit-window');

beforeAll(async () => {
  authd = await startTestAuthd({ autoconfirm: true });
  ownerId = await createOwner(authd, email, password, { company_name: 'Window Ponds' });
}, 120_000);

afterAll(async () => {
  await authd?.stop();
});

const seed = (store: string, records: Record<string, unknown>[]) => win.putRecords(`FishPondDB_${ownerId}_1`, store, records);

/** The statement lines as "place | line | amount". */
const statement = () =>
  win.session.run<string[]>(
    `return [...document.querySelectorAll('tbody tr')].filter((r) => r.querySelector('td')).map((r) => {
       const cells = [...r.querySelectorAll('td')].map((c) => c.innerText.trim());
       return cells[0] + ' | ' + cells[1] + ' | ' + cells[3];
     });`,
  );

test('the owner reads what the harvest earned on the Profit and Loss tab and saves it as PDF in the desktop window', async () => {
  const session = await win.open();
  await session.navigate('pondwise://localhost/report');
  await signInOwnerInWindow(session, email, password);
  await waitUntil(() => session.run<boolean>(`return document.body.innerText.includes('Filter, total, and export your records as PDF.');`), 'the reports screen', 30_000);

  const start = new Date(new Date().getFullYear(), new Date().getMonth(), 1).getTime();
  const closed = Date.now() - 60_000;
  const expense = { reference: '', note: '', currency: 'NGN', createdAt: closed - 4000 };
  await seed('items', [{ id: 1, name: 'Grower', weight: 1, unit: 'Kg', createdAt: start }]);
  await seed('purchases', [{ id: 1, invoiceNumber: 'INV-1', itemId: 1, itemName: 'Grower', unit: 'Kg', weight: 1, currency: 'NGN', cost: 500, quantity: 600, sumCost: 300_000, sumWeight: 600, createdAt: start }]);
  await seed('ponds', [
    { id: 1, name: 'Pond A', length: 20, width: 10, unit: 'm', createdAt: start },
    { id: 2, name: 'Pond B', length: 20, width: 20, unit: 'm', createdAt: start },
  ]);
  await seed('products', [
    { id: 1, name: 'Tilapia', quantity: 2000, pondId: 1, pondName: 'Pond A', closedAt: closed, createdAt: start },
    { id: 2, name: 'Catfish', quantity: 1000, pondId: 2, pondName: 'Pond B', closedAt: closed, createdAt: start },
  ]);
  await seed('feed', [{ id: 1, itemId: 1, itemName: 'Grower', unit: 'Kg', quantityUsed: 600, pondId: 1, pondName: 'Pond A', createdAt: closed - 2000 }]);
  await seed('expenses', [
    { ...expense, id: 1, category: 'Fingerlings', amount: 80_000, productId: 1, productName: 'Tilapia', createdAt: start },
    { ...expense, id: 2, category: 'Labour', amount: 60_000, pondId: 1, pondName: 'Pond A' },
    { ...expense, id: 3, category: 'Power and fuel', amount: 90_000 },
  ]);
  await seed('sales', [
    { id: 1, salesId: 'S-1', customerId: 1, customerName: 'Market', pondId: 1, pondName: 'Pond A', productId: 1, productName: 'Tilapia', quantitySold: 1700, weightSold: 850, weightUnit: 'Kg', salesPrice: 2200, currency: 'NGN', createdAt: closed - 1000 },
  ]);

  await session.navigate('pondwise://localhost/report');
  await session.click(byText('button', 'Profit and Loss'), 30_000);
  await waitUntil(async () => (await statement()).includes('Farm | Profit | ₦1,340,000'), 'the statements', 30_000);
  const lines = await statement();
  expect(lines.slice(0, 6)).toEqual([
    'Pond A | Revenue | ₦1,870,000',
    'Pond A | Feed | ₦300,000',
    'Pond A | Fingerlings | ₦80,000',
    'Pond A | Labour | ₦60,000',
    expect.stringMatching(/^Pond A \| Share of farm expenses \(33\.33%: 200 m² × \d+ d\) \| ₦30,000$/),
    'Pond A | Profit | ₦1,400,000',
  ]);

  await session.click(byText('button', 'Download PDF'));
  await waitUntil(() => session.run<boolean>(`return document.body.innerText.includes('Download Successful!');`), 'the export to finish', 30_000);
  const downloads = win.downloads;
  // The window writes the file under a passing name first: wait for the finished PDF and keep the name seen.
  let found: string | undefined;
  await waitUntil(() => (found = readdirSync(downloads).find((name) => name.startsWith('Profit_and_Loss_') && name.endsWith('.pdf'))) !== undefined, 'the saved PDF', 30_000);
  const saved = join(downloads, found!);
  const text = execFileSync('pdftotext', ['-layout', saved, '-'], { encoding: 'utf8' });
  expect(text).toContain('Window Ponds');
  expect(text).toMatch(/Pond A\s+Profit\s+NGN\s+₦1,400,000/);
  expect(text).toMatch(/Farm\s+Profit\s+NGN\s+₦1,340,000/);
}, 240_000);
