// Importing a register in the desktop window under Xvfb: a staff member brings customers in from
// an .xlsx workbook (read by the workbook library in the window's own engine), and a customer's
// History names the import and the staff member.
import ExcelJS from 'exceljs';
import { expect, test } from 'vitest';
import { openAsStaff, waitForToast } from './support/window';
import { useWindow } from './support/window-harness';

const owner = `import-window-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('import-window');
const until = (expression: string, what: string) => desktop.until(expression, what);

const click = (selector: string, text: string) =>
  desktop.session.run(`[...document.querySelectorAll(args[0])].find((b) => b.textContent.trim() === args[1]).click();`, selector, text);

async function workbook(): Promise<string> {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('Customers');
  sheet.addRow(['Customer name', 'Phone', 'Date']);
  for (const [name, phone] of [['Ada Foods', '0801'], ['Bola Stores', '0802'], ['Chika Fish', '0803']]) sheet.addRow([name, phone, new Date(Date.UTC(2025, 2, 5))]);
  return Buffer.from(await book.xlsx.writeBuffer()).toString('base64');
}

test('a staff member imports customers from an .xlsx workbook and reads one customer’s History', async () => {
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/register/customers');
  await until(`document.body.textContent.includes('No customers registered yet.')`, 'the empty customers register');

  await click('button', 'Import');
  await until(`document.querySelector('#import-file')`, 'the import dialog');
  // The file chooser is the system's; the chosen file is handed to the box as a chooser would.
  await session.run(
    `const bytes = Uint8Array.from(atob(args[0]), (c) => c.charCodeAt(0));
     const box = document.querySelector('#import-file');
     const chosen = new DataTransfer();
     chosen.items.add(new File([bytes], 'customers.xlsx'));
     box.files = chosen.files;
     box.dispatchEvent(new Event('change', { bubbles: true }));`,
    await workbook(),
  );
  await until(`document.querySelector('[role=dialog] [role=status]')?.textContent === '3 customers ready to import.'`, 'the preview');
  await click('[role=dialog] button', 'Import 3 customers');
  expect(await waitForToast(session, 'Imported 3 customers')).toBe('success');
  await until(`document.querySelectorAll('table[aria-label="Customers"] tbody tr[aria-rowindex]').length === 3`, 'the imported rows');

  const stored = await desktop.readStore<{ name: string; createdAt: number }>(database, 'customers');
  expect(stored.map((c) => c.name)).toEqual(['Ada Foods', 'Bola Stores', 'Chika Fish']);
  expect(new Set(stored.map((c) => c.createdAt))).toEqual(new Set([await session.run<number>('return new Date(2025, 2, 5).getTime();')]));

  await session.run(
    `const row = [...document.querySelectorAll('table[aria-label="Customers"] tbody tr')].find((r) => r.textContent.includes('Bola Stores'));
     row.querySelector('button[aria-label="History"]').click();`,
  );
  await until(`document.querySelector('[role=dialog] ol[aria-label="Changes"] li')`, 'the history');
  const lines = await session.run<string[]>(`return [...document.querySelectorAll('[role=dialog] ol[aria-label="Changes"] li')].map((li) => li.textContent);`);
  expect(lines).toEqual([expect.stringMatching(/^[A-Z][a-z]{2} \d{1,2}, \d{4}Customer Bola Stores imported by ola, \d\d:\d\d$/)]);
});
