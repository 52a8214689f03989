// @vitest-environment jsdom
// The registers opened in the pseudo-language over a small business on fake-indexeddb: each
// register with its rows, and each of its dialogs opened (harness in pseudo-sweep-kit.tsx).
import 'fake-indexeddb/auto';
import { beforeAll, describe } from 'vitest';
import { screen } from '@testing-library/react';
import type userEvent from '@testing-library/user-event';
import { db } from '@/data/db';
import { mediumDate } from '@/data/date-format';
import { PHONE_CODES, phoneCodeOptionLabel } from '@/data/units';
import { accent } from '@/i18n/pseudo';
import { ItemsScreen } from '@/registers/ItemsScreen';
import { PondsScreen } from '@/registers/PondsScreen';
import { ProductsScreen } from '@/registers/ProductsScreen';
import { VendorsScreen } from '@/registers/VendorsScreen';
import { CustomersScreen } from '@/registers/CustomersScreen';
import { sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

type User = ReturnType<typeof userEvent.setup>;

const AT = new Date(2026, 2, 5, 9, 30).getTime();
// What the records put on screen: names, units, currencies, calling codes and addresses typed by the owner.
const RECORDS = ['Tilapia', 'North Pond', 'Catfish Pellets', 'Kg', 'Feet', 'NGN', 'Aqua Supplies', 'Lagos Road', 'sales@aqua.example', 'Ada Obi', 'ada@example.com', 'INV-7'];

// What other parts of the program write into these screens, swept with their own areas: the
// period filter, the export buttons, the owed card above the customers and vendors, the names of
// units and calling codes, and dates.
const OTHER_AREAS = [
  'Inches', 'Cm', 'Liters', 'Km',
  ...PHONE_CODES.map(phoneCodeOptionLabel),
];
const DAY = 86_400_000;
const startOfYear = new Date(new Date(AT).getFullYear(), 0, 1).getTime();
const DATES = Array.from({ length: Math.ceil((Date.now() + 60 * DAY - startOfYear) / DAY) }, (_, i) => mediumDate(startOfYear + i * DAY));
/** What a screen may show besides its own texts. */
const shown = (...extra: string[]) => [...RECORDS, ...OTHER_AREAS, ...DATES, ...extra];

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
/** The control whose name is the pseudo-language form of this English text. */
const named = (role: 'button' | 'dialog', english: string) => screen.findByRole(role, { name: new RegExp(escaped(accent(english))) });
const click = (english: string, nth = 0) => async (user: User) => {
  await screen.findAllByText(RECORDS[0]!).catch(() => undefined);
  const buttons = await screen.findAllByRole('button', { name: new RegExp(escaped(accent(english))) });
  await user.click(buttons[nth]!);
  await screen.findByRole('dialog');
};
const rowsShown = (text: string) => async () => {
  await screen.findAllByText(text);
};

beforeAll(async () => {
  await db.ponds.add({ name: 'North Pond', length: 20, width: 10, unit: 'Feet', createdAt: AT });
  await db.items.add({ name: 'Catfish Pellets', weight: 25, unit: 'Kg', createdAt: AT });
  await db.vendors.add({ name: 'Aqua Supplies', address: 'Lagos Road', phoneCode: '+234', phone: '8012345678', email: 'sales@aqua.example', createdAt: AT });
  await db.customers.add({ name: 'Ada Obi', address: 'Lagos Road', phone: '8012345678', email: 'ada@example.com', createdAt: AT });
  await db.products.bulkAdd([
    { name: 'Tilapia', quantity: 500, pondId: 1, pondName: 'North Pond', stockingWeight: 5, createdAt: AT },
    { name: 'Tilapia', quantity: 100, pondId: 1, pondName: 'North Pond', createdAt: AT, closedAt: AT + 86_400_000 },
  ]);
  await db.purchases.add({
    invoiceNumber: 'INV-7', itemId: 1, itemName: 'Catfish Pellets', vendorId: 1, vendorName: 'Aqua Supplies', unit: 'Kg', weight: 25,
    currency: 'NGN', cost: 1000, quantity: 4, sumCost: 4000, sumWeight: 100, createdAt: AT, dueDate: AT + 30 * 86_400_000,
  });
  await db.waterReadings.add({ pondId: 1, pondName: 'North Pond', oxygen: 2.5, ph: 7.2, temperature: 29, note: '', createdAt: AT });
  await db.samplings.add({ productId: 1, productName: 'Tilapia', fishCount: 30, totalWeight: 4.5, unit: 'Kg', note: '', createdAt: AT });
});

const SCREENS: SweptScreen[] = [
  { name: 'items register', render: () => <ItemsScreen />, records: shown(), before: rowsShown('Catfish Pellets') },
  { name: 'new item dialog', render: () => <ItemsScreen />, records: shown(), before: click('New Item') },
  { name: 'ponds register', render: () => <PondsScreen />, records: shown(), before: rowsShown('North Pond') },
  { name: 'new pond dialog', render: () => <PondsScreen />, records: shown(), before: click('New Pond') },
  {
    name: "a pond's water",
    render: () => <PondsScreen />,
    records: shown('mg/L', '°C'),
    before: async (user) => {
      await click('Water')(user);
      await screen.findAllByText(/2\.5/);
    },
  },
  {
    name: 'water reading dialog',
    render: () => <PondsScreen />,
    records: shown('mg/L', '°C', 'cm', 'ppt'),
    before: async (user) => {
      await click('Water')(user);
      await user.click(await named('button', 'New Reading'));
      await named('dialog', 'Record Water Reading');
    },
  },
  { name: 'products register', render: () => <ProductsScreen />, records: shown(), before: rowsShown('North Pond') },
  { name: 'new product dialog', render: () => <ProductsScreen />, records: shown(), before: click('New Product') },
  { name: 'dead fish dialog', render: () => <ProductsScreen />, records: shown('mg/L', '°C'), before: click('+ Dead') },
  { name: 'harvest dialog', render: () => <ProductsScreen />, records: shown(), before: click('Mark harvested') },
  {
    name: 'samplings and a new sampling',
    render: () => <ProductsScreen />,
    records: shown(' g'),
    before: async (user) => {
      await click('Sample')(user);
      await screen.findByText(/150/);
      await user.click(await named('button', 'New Sampling'));
      await named('dialog', 'Record Sampling');
    },
  },
  { name: 'vendors register', render: () => <VendorsScreen />, records: shown('+234'), before: rowsShown('Aqua Supplies') },
  { name: 'new vendor dialog', render: () => <VendorsScreen />, records: shown('+234', 'sales@vendor.example'), before: click('New Vendor') },
  {
    name: "a vendor's account",
    render: () => <VendorsScreen />,
    records: shown('+234'),
    before: async (user) => {
      await rowsShown('Aqua Supplies')();
      await user.click(await named('button', 'Account'));
      await screen.findByText('INV-7');
    },
  },
  { name: 'customers register', render: () => <CustomersScreen />, records: shown(), before: rowsShown('Ada Obi') },
  { name: 'new customer dialog', render: () => <CustomersScreen />, records: shown('customer@example.com'), before: click('New Customer') },
];

describe('the registers in the pseudo-language', () => {
  usePseudoLanguage();
  sweepEach(SCREENS);
});
