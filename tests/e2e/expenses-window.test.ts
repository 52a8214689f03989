// The Expenses screen in the desktop window under Xvfb: a staff member records an expense for a
// pond through the dialog with the driver's own pointer and keyboard, edits it, sees the totals,
// deletes it through its confirmation and takes the delete back with the notice's Undo.
import { expect, test } from 'vitest';
import { byText, labelled, openAsStaff, waitForToast } from './support/window';
import { useWindow } from './support/window-harness';

const owner = `expenses-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('expenses-window');
const until = (expression: string, what: string) => desktop.until(expression, what);

const IN_DIALOG = `//*[@role='dialog']`;
const heading = (title: string) => `[...document.querySelectorAll('h1, h2')].some((h) => h.textContent === ${JSON.stringify(title)})`;
const rowsText = `return [...document.querySelectorAll('table[aria-label="Expenses"] tbody tr[aria-rowindex]')].map((r) => r.innerText.replace(/\\s+/g, ' ').trim());`;

test('an expense for a pond is recorded, edited, deleted and brought back in the window', async () => {
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/expenses');
  await until(heading('Expenses'), 'Expenses');
  await until(`document.body.textContent.includes('No expenses recorded yet.')`, 'the empty list');
  const day = new Date(2026, 2, 3).getTime();
  await desktop.putRecords(database, 'ponds', [{ id: 1, name: 'North Pond', length: 20, width: 10, unit: 'm', createdAt: day }]);
  await desktop.putRecords(database, 'vendors', [{ id: 1, name: 'Farmhands Ltd', address: 'x', phoneCode: '+234', phone: '1', email: 'a@b.c', createdAt: day }]);
  // Put behind the app's back: a fresh load reads them.
  await session.navigate('pondwise://localhost/expenses');
  await until(`document.body.textContent.includes('No expenses recorded yet.')`, 'the empty list, read afresh');

  const pick = async (label: string, option: string) => {
    await session.click(labelled(label, IN_DIALOG));
    await session.click(`//*[@role='option'][normalize-space()='${option}']`);
  };
  await session.click(byText('button', 'New Expense'));
  await until(heading('New Expense'), 'the dialog');
  await pick('Category', 'Labour');
  await session.type(labelled('Amount', IN_DIALOG), '60000');
  await pick('Currency', '₦ NGN');
  await pick('Vendor', 'Farmhands Ltd');
  await pick('For', 'A pond');
  await pick('Pond', 'North Pond');
  await session.type(labelled('Reference', IN_DIALOG), 'W-3');
  await session.click(`${IN_DIALOG}//button[normalize-space()='Save']`);
  expect(await waitForToast(session, 'Expense recorded')).toBe('success');
  await until(`document.querySelectorAll('table[aria-label="Expenses"] tbody tr[aria-rowindex]').length === 1`, 'the expense listed');
  // The window's width folds the lesser columns (vendor, currency); the record holds them all.
  expect((await session.run<string[]>(rowsText))[0]).toMatch(/Labour Pond: North Pond (Farmhands Ltd )?₦60,000 (NGN )?W-3/);
  const stored = await session.run<Record<string, unknown>[]>(
    `const db = await new Promise((resolve, reject) => { const open = indexedDB.open(args[0]); open.onsuccess = () => resolve(open.result); open.onerror = () => reject(open.error); });
     return await new Promise((resolve) => { const all = db.transaction('expenses').objectStore('expenses').getAll(); all.onsuccess = () => { db.close(); resolve(all.result); }; });`,
    database,
  );
  expect(stored).toEqual([expect.objectContaining({ category: 'Labour', amount: 60000, currency: 'NGN', vendorName: 'Farmhands Ltd', pondId: 1, pondName: 'North Pond', reference: 'W-3' })]);

  await session.click(`//table[@aria-label='Expenses']//button[@aria-label='Edit']`);
  await until(heading('Edit Expense'), 'the edit dialog');
  // Emptied as React sees typing, then typed into with the driver's keyboard.
  await session.run(
    `const input = document.getElementById([...document.querySelectorAll('[role=dialog] label')].find((l) => l.textContent === 'Amount').htmlFor);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '');
     input.dispatchEvent(new Event('input', { bubbles: true }));`,
  );
  await session.type(labelled('Amount', IN_DIALOG), '65000');
  await session.click(`${IN_DIALOG}//button[normalize-space()='Update']`);
  expect(await waitForToast(session, 'Expense updated')).toBe('success');
  await until(`document.querySelector('[data-testid="expense-totals"]').innerText.includes('₦65,000')`, 'the new total');

  await session.click(`//table[@aria-label='Expenses']//button[@aria-label='Delete']`);
  await until(`document.querySelector('[role=alertdialog]')`, 'the confirmation');
  expect(await session.run<string>(`return document.querySelector('[role=alertdialog] h2').textContent;`)).toBe('Delete this Labour expense of ₦65,000?');
  await session.click(`//*[@role='alertdialog']//button[normalize-space()='Delete']`);
  expect(await waitForToast(session, 'Expense deleted')).toBe('success');
  await until(`document.body.textContent.includes('No expenses recorded yet.')`, 'the empty list again');
  await session.run(`[...document.querySelectorAll('[data-sonner-toast] button')].find((b) => b.textContent === 'Undo').click();`);
  expect(await waitForToast(session, 'Change undone')).toBe('success');
  await until(`document.querySelectorAll('table[aria-label="Expenses"] tbody tr[aria-rowindex]').length === 1`, 'the expense back');
  expect((await session.run<string[]>(rowsText))[0]).toContain('₦65,000');
}, 240_000);
