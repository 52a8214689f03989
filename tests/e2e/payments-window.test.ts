// Money owed in the desktop window under Xvfb: a sale on credit read from stored records shows its
// balance in the customers register and its state on the sale's header; the last payment is
// recorded through Record payment with the window's own pointer and keyboard, and the sale then
// reads as paid and the customer as owing nothing.
import { expect, test } from 'vitest';
import { byText, labelled, openAsStaff } from './support/window';
import { useWindow } from './support/window-harness';

const ORIGIN = 'pondwise://localhost';
const owner = `pay-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('payments-window');
const until = (expression: string, what: string) => desktop.until(expression, what);
const put = (store: string, records: object[]) => desktop.putRecords(database, store, records);
const heading = (title: string) => `[...document.querySelectorAll('h1')].some((h) => h.textContent === ${JSON.stringify(title)})`;
const stateOf = (group: string) => `document.querySelector('tr[data-group="${group}"] [data-invoice-state]')?.getAttribute('data-invoice-state')`;

async function open(path: string, title: string) {
  await desktop.session.navigate(`${ORIGIN}${path}`);
  await until(heading(title), title);
}

test('a sale on credit is paid off through Record payment in the window', async () => {
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/sales');
  await until(heading('Sales'), 'Sales');

  const day = Date.now() - 3 * 86_400_000;
  await put('customers', [{ id: 1, name: 'Ada Foods', address: '', phone: '080', email: '', createdAt: day }]);
  await put('ponds', [{ id: 1, name: 'North Pond', length: 10, width: 5, unit: 'm', createdAt: day }]);
  await put('products', [{ id: 1, name: 'Tilapia', quantity: 1000, pondId: 1, pondName: 'North Pond', createdAt: day }]);
  await put('sales', [
    { id: 1, salesId: 'SALE-W2', customerId: 1, customerName: 'Ada Foods', pondId: 1, pondName: 'North Pond', productId: 1, productName: 'Tilapia', quantitySold: 4, salesPrice: 2500, currency: 'NGN', createdAt: day, dueDate: day + 14 * 86_400_000 },
  ]);
  await put('payments', [{ id: 1, kind: 'received', salesId: 'SALE-W2', amount: 4000, currency: 'NGN', method: 'Cash', reference: '', note: 'Paid with the invoice', createdAt: day }]);

  await open('/register/customers', 'Register Customer');
  await until(`[...document.querySelectorAll('tbody tr')].some((r) => r.textContent.includes('Ada Foods') && r.textContent.includes('₦6,000'))`, 'the balance of Ada Foods');

  await open('/sales', 'Sales');
  await until(`${stateOf('SALE-W2')} === 'part-paid'`, 'the Part paid badge');
  await session.click(`//tr[@data-group='SALE-W2']//button[@aria-label='Payments']`);
  await until(`document.querySelector('[role=dialog] input[type=number]')?.value === '6000'`, 'the amount still due');
  const dialog = `//*[@role='dialog']`;
  await session.type(labelled('Reference', dialog), 'BT-55');
  await session.click(`${dialog}${byText('button', 'Record payment')}`);
  await until(`document.body.textContent.includes('Payment of ₦6,000 recorded for SALE-W2')`, 'the payment notification');
  await until(`${stateOf('SALE-W2')} === 'paid'`, 'the Paid badge');

  await open('/register/customers', 'Register Customer');
  await until(`document.body.textContent.includes('Nothing is due.')`, 'nothing owed');
  const row = await session.run<string>(`return [...document.querySelectorAll('tbody tr')].find((r) => r.textContent.includes('Ada Foods')).textContent;`);
  expect(row).not.toContain('₦');
}, 240_000);
