// Undo in the desktop window under Xvfb: a staff member deletes a sale, takes it back with the
// notice's "Undo", and the journal names the staff member for both changes.
import { expect, test } from 'vitest';
import { openAsStaff, waitForToast } from './support/window';
import { useWindow } from './support/window-harness';

const owner = `journal-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('journal-window');
const until = (expression: string, what: string) => desktop.until(expression, what);
const readStore = (store: string) => desktop.readStore(database, store);

test('a deleted sale comes back with Undo in the window, journalled under the staff member', async () => {
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/sales');
  await until(`document.body.textContent.includes('No sales recorded yet.')`, 'the empty sales list');
  const sale = { salesId: 'SALE-U', customerId: 1, customerName: 'Ada Foods', pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia', currency: 'USD', createdAt: Date.now() };
  await desktop.putRecords(database, 'sales', [
    { ...sale, id: 4, quantitySold: 3, salesPrice: 12.5 },
    { ...sale, id: 9, quantitySold: 2, salesPrice: 10 },
  ]);
  await session.navigate('pondwise://localhost/sales');
  await until(`document.querySelector('tr[data-group="SALE-U"]')`, 'the sale');
  const stored = await readStore('sales');

  await session.run(`document.querySelector('tr[data-group="SALE-U"] button[aria-label="Delete"]').click();`);
  await until(`document.querySelector('[role=alertdialog]')`, 'the delete question');
  await session.run(`[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Delete').click();`);
  expect(await waitForToast(session, 'Sale removed')).toBe('success');
  await until(`!document.querySelector('tr[data-group="SALE-U"]')`, 'the sale to go');
  expect(await readStore('sales')).toEqual([]);

  await session.run(
    `const notice = [...document.querySelectorAll('[data-sonner-toast]')].find((n) => n.textContent.includes('Sale removed'));
     [...notice.querySelectorAll('button')].find((b) => b.textContent === 'Undo').click();`,
  );
  expect(await waitForToast(session, 'Change undone')).toBe('success');
  await until(`document.querySelector('tr[data-group="SALE-U"]')`, 'the sale to come back');
  expect(await readStore('sales')).toEqual(stored);
  const journal = (await readStore('journal')).filter((e) => e.store === 'sales');
  expect(journal.map((e) => [e.kind, e.who])).toEqual([
    ['delete', 'ola'],
    ['undo', 'ola'],
  ]);
});
